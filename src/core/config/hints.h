#pragma once

#include <QString>

namespace tarnwick {

// A hint may hold a short and a long part separated by "|"; the status bar shows the long part.
inline QString longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace tarnwick
