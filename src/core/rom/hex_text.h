#pragma once

#include <QString>
#include <cstdint>

namespace tarnwick {

// A number as the status texts show it: upper-case hexadecimal without prefix, at least
// `minimumDigits` digits; negative values show their 32-bit two's complement.
inline QString hexText(std::int64_t value, int minimumDigits) {
    return QStringLiteral("%1")
        .arg(static_cast<std::uint32_t>(value), minimumDigits, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace tarnwick
