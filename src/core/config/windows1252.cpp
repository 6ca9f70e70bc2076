/*
 * Converts between Windows-1252 bytes and Qt text with a fixed table for the bytes 0x80 to 0x9F;
 * every other byte maps to the character of the same number. Decoding yields one character per
 * byte. Encoding writes one byte per character or surrogate pair, and windows1252Length counts
 * bytes the same way.
 */
#include "core/config/windows1252.h"

#include <array>

namespace tarnwick {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr std::array<char16_t, 32> kHighCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

char encodeCharacter(char16_t c) {
    // ASCII and 0xA0 to 0xFF have the same number in both, so only the 32-entry table needs a
    // search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighCharacters.size(); ++i) {
        if (kHighCharacters[i] == c)
            return static_cast<char>(0x80 + i);
    }
    // A character found in neither range nor the table is written as "?".
    return '?';
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(value >= 0x80 && value < 0xA0 ? kHighCharacters[value - 0x80]
                                                     : static_cast<char16_t>(value));
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is one character and becomes a single "?"; a lone surrogate goes through
        // encodeCharacter and also becomes "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(encodeCharacter(c.unicode()));
    }
    return bytes;
}

qsizetype windows1252Length(QStringView text) {
    qsizetype length = text.size();
    // Subtracts one per valid pair, matching the single byte encodeWindows1252 writes for it: "a",
    // a pair, "b" is 4 units and 3 bytes.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --length;
            ++i;
        }
    }
    return length;
}

} // namespace tarnwick
