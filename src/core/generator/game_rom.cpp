/*
 * Recognises an English Gold, Silver or Crystal ROM and reads data out of it. identify checks the
 * length, header title, destination byte, exact file size and stored checksum in that order. Only
 * then does it sum the whole file with computedChecksum, to mark an edited ROM. romOffset turns a
 * bank and address into a file offset, which byteAt and wordAt read with bounds checks. expand
 * inflates the game's compressed data and decodeText turns its character codes into text; no
 * function keeps state between calls.
 */
#include "core/generator/game_rom.h"

#include "core/untraced.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarnwick::gamerom {

namespace {

constexpr qsizetype kTitleOffset = 0x134;
constexpr int kTitleLength = 11;
constexpr qsizetype kDestinationOffset = 0x14A;
constexpr qsizetype kChecksumOffset = 0x14E;
constexpr std::uint16_t kGoldChecksum = 0x682D;
constexpr std::uint16_t kSilverChecksum = 0x0DAE;
constexpr qsizetype kVersionOffset = 0x14C;
// Crystal's checksum by version byte: 1.0, 1.1.
constexpr std::array<std::uint16_t, 2> kCrystalChecksums = {0x129F, 0x18D2};

// Reads at most kTitleLength bytes, stopping at a zero byte or the file's end; any byte outside
// printable ASCII becomes '?', so an odd title still fits in a message.
QString headerTitle(const QByteArray& rom) {
    QString title;
    for (int i = 0; i < kTitleLength && kTitleOffset + i < rom.size(); ++i) {
        const auto c = static_cast<unsigned char>(rom[kTitleOffset + i]);
        if (c == 0)
            break;
        title += c >= 0x20 && c < 0x7F ? QChar(c) : QChar('?');
    }
    return title;
}

// A value for messages as "$" and four upper-case hex digits: 0x0DAE gives "$0DAE".
QString hex4(int value) {
    return QStringLiteral("$%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Mirrors the order of the eight bits: 0x01 gives 0x80 and 0x06 gives 0x60. expand uses it for its
// command 5.
std::uint8_t reversedBits(std::uint8_t value) {
    std::uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit))
            result |= static_cast<std::uint8_t>(0x80 >> bit);
    return result;
}

} // namespace

TARNWICK_UNTRACED_READS std::uint16_t computedChecksum(const QByteArray& rom) {
    // Every identification sums the whole ROM: eight bytes at a time, in four 16-bit lanes
    // folded into the sum before one can overflow (128 words add at most 128 × 510 to a lane).
    const auto* bytes = reinterpret_cast<const unsigned char*>(rom.constData());
    const qsizetype size = rom.size();
    constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFULL;
    constexpr qsizetype kChunk = 64; // eight words a step
    constexpr qsizetype kChunksPerFold = 16;
    std::uint32_t sum = 0;
    qsizetype i = 0;
    while (size - i >= kChunk) {
        const qsizetype end = i + kChunk * std::min(kChunksPerFold, (size - i) / kChunk);
        std::uint64_t lanes = 0;
        for (; i < end; i += kChunk) {
            std::uint64_t words[kChunk / 8];
            std::memcpy(words, bytes + i, sizeof words);
            // The mask keeps the even-placed bytes of the word in the four lanes and the shift
            // brings the odd-placed ones into the same lanes, so one step adds all eight bytes;
            // their order does not matter to a sum.
            for (const std::uint64_t word : words)
                lanes += (word & kLanes) + ((word >> 8) & kLanes);
        }
        // Wrapping of `sum` is harmless: only its low 16 bits are returned.
        for (int lane = 0; lane < 4; ++lane)
            sum += static_cast<std::uint32_t>((lanes >> (16 * lane)) & 0xFFFF);
    }
    for (; i < size; ++i)
        sum += bytes[i];
    // The checksum's own two bytes are not summed.
    for (const qsizetype at : {kChecksumOffset, kChecksumOffset + 1})
        if (at < size)
            sum -= bytes[at];
    return static_cast<std::uint16_t>(sum);
}

// The length test comes first, so every header read below lies inside the file. The whole-file sum
// is taken last, only for a ROM already matched by title, destination, size and stored checksum. A
// mismatch there marks the ROM as edited instead of refusing it.
std::variant<Identity, QString> identify(const QByteArray& rom) {
    if (rom.size() < 0x150)
        return QStringLiteral("The file is only %1 bytes long: it is not a Game Boy ROM.")
            .arg(rom.size());
    const QString title = headerTitle(rom);
    Identity identity;
    if (title == QLatin1String("POKEMON_GLD")) {
        identity.game = Game::Gold;
    } else if (title == QLatin1String("POKEMON_SLV")) {
        identity.game = Game::Silver;
    } else if (title == QLatin1String("PM_CRYSTAL")) {
        identity.game = Game::Crystal;
        // Only Crystal reads the version byte; Gold and Silver keep version 0.
        identity.version = static_cast<std::uint8_t>(rom[kVersionOffset]);
    } else {
        return QStringLiteral("The ROM's header title is \"%1\": it is not Pokémon Gold, Silver or "
                              "Crystal.")
            .arg(title);
    }
    const QString game = QStringLiteral("Pokémon ") + identity.name();
    if (rom[kDestinationOffset] == 0)
        return QStringLiteral("The ROM \"%1\" is a Japanese release of %2: only the English "
                              "release is known.")
            .arg(title, game);
    if (rom.size() != kRomSize)
        return QStringLiteral("The ROM \"%1\" is %2 bytes long, but the English %3 is %4 bytes: "
                              "the file is truncated or padded.")
            .arg(title)
            .arg(rom.size())
            .arg(game)
            .arg(kRomSize);
    const int stored = (static_cast<std::uint8_t>(rom[kChecksumOffset]) << 8) |
                       static_cast<std::uint8_t>(rom[kChecksumOffset + 1]);
    // Example: a Crystal ROM with version byte 1 is checked against the second entry of
    // kCrystalChecksums. A version byte of 2 or more is refused before the array is indexed.
    int expected = identity.game == Game::Gold ? kGoldChecksum : kSilverChecksum;
    if (identity.game == Game::Crystal) {
        if (identity.version >= int(kCrystalChecksums.size()))
            return QStringLiteral("The ROM \"%1\" carries the version number %2, but only Pokémon "
                                  "Crystal 1.0 (0) and 1.1 (1) are known.")
                .arg(title)
                .arg(identity.version);
        expected = kCrystalChecksums[static_cast<size_t>(identity.version)];
    }
    if (stored != expected)
        return QStringLiteral("The ROM \"%1\" carries the checksum %2, but the English %3 carries "
                              "%4: it is another language or version.")
            .arg(title, hex4(stored), game, hex4(expected));
    // The stored checksum already matches the release, so a different recomputed sum means bytes
    // changed without the header; the ROM is still accepted.
    identity.edited = computedChecksum(rom) != stored;
    return identity;
}

QString Identity::name() const {
    switch (game) {
    case Game::Gold:
        return QStringLiteral("Gold");
    case Game::Silver:
        return QStringLiteral("Silver");
    case Game::Crystal:
        break;
    }
    return QStringLiteral("Crystal 1.%1").arg(version);
}

// An address below kBankSize is the fixed bank and maps to itself whatever `bank` is. Example:
// bank 3 at 0x5000 gives 3 × 0x4000 + 0x1000 = 0xD000. A negative address, one of 0x8000 or more,
// or bank 0 or less with a switched address gives -1.
std::int64_t romOffset(int bank, int address) {
    if (address >= 0 && address < kBankSize)
        return address;
    if (bank <= 0 || address < kBankSize || address >= 2 * kBankSize)
        return -1;
    return std::int64_t{bank} * kBankSize + (address - kBankSize);
}

std::optional<int> byteAt(const QByteArray& rom, std::int64_t offset) {
    if (offset < 0 || offset >= rom.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(rom[qsizetype{offset}]);
}

// Example: bytes 0x34 then 0x12 give 0x1234; if either byte lies outside the ROM, the result is
// nullopt.
std::optional<int> wordAt(const QByteArray& rom, std::int64_t offset) {
    const auto low = byteAt(rom, offset);
    const auto high = byteAt(rom, offset + 1);
    if (!low || !high)
        return std::nullopt;
    return *low | (*high << 8);
}

// One head byte per command, until the end mark 0xFF. Its top three bits are the command and its
// low five the length minus one. With all three top bits set it is a long head: the next three
// bits are the command and ten bits across the head and the next byte give the length minus one.
// Example: head 0x23 is command 1 with length 4.
std::optional<QString> expand(const QByteArray& data, std::int64_t offset, int limit,
                              QByteArray& out) {
    out.clear();
    std::int64_t at = offset;
    const auto next = [&](int& value) {
        const auto byte = byteAt(data, at);
        if (!byte)
            return false;
        value = *byte;
        ++at;
        return true;
    };
    const auto pastTheEnd = [] {
        return QStringLiteral("its compressed data runs past the end of the ROM");
    };
    for (;;) {
        int head = 0;
        if (!next(head))
            return pastTheEnd();
        if (head == 0xFF)
            return std::nullopt;
        int command = head >> 5;
        int length = (head & 0x1F) + 1;
        if (command == 7) {
            command = (head >> 2) & 7;
            int low = 0;
            if (!next(low))
                return pastTheEnd();
            length = (((head & 3) << 8) | low) + 1;
            // A long head whose inner command is also 7 has no meaning; at - 2 points back at its
            // head byte.
            if (command == 7)
                return QStringLiteral("its compressed data holds an unknown command at offset %1")
                    .arg(at - 2);
        }
        // The limit is tested before any byte of the command is written, so `out` never grows past
        // `limit`.
        if (out.size() + length > limit)
            return QStringLiteral("its compressed data expands to more than %1 bytes").arg(limit);
        switch (command) {
        case 0:
            for (int i = 0; i < length; ++i) {
                int value = 0;
                if (!next(value))
                    return pastTheEnd();
                out.append(static_cast<char>(value));
            }
            break;
        // Command 1 repeats one byte; command 2 alternates two, starting with the first: bytes A
        // and B with length 5 give ABABA.
        case 1:
        case 2: {
            int first = 0;
            int second = 0;
            if (!next(first) || (command == 2 && !next(second)))
                return pastTheEnd();
            for (int i = 0; i < length; ++i)
                out.append(static_cast<char>(command == 2 && (i & 1) ? second : first));
            break;
        }
        case 3:
            out.append(length, '\0');
            break;
        // Commands 4 to 6 copy from what is already written: 4 forwards, 5 forwards with each
        // byte's bits reversed, 6 backwards. A source byte with its top bit set counts back from
        // the end of `out`: with 10 bytes written, 0x83 starts at 10 - 4 = 6. Otherwise it and the
        // next byte form an absolute position.
        default: {
            int source = 0;
            if (!next(source))
                return pastTheEnd();
            std::int64_t from = 0;
            if (source & 0x80) {
                from = out.size() - ((source & 0x7F) + 1);
            } else {
                int low = 0;
                if (!next(low))
                    return pastTheEnd();
                from = (source << 8) | low;
            }
            // Byte by byte, so a forward copy may overlap what it writes and repeat a pattern;
            // each index is checked against the bytes written so far.
            for (int i = 0; i < length; ++i) {
                const std::int64_t index = command == 6 ? from - i : from + i;
                if (index < 0 || index >= out.size())
                    return QStringLiteral("its compressed data copies from position %1, outside "
                                          "the %2 bytes written so far")
                        .arg(index)
                        .arg(out.size());
                const auto value = static_cast<std::uint8_t>(out[qsizetype{index}]);
                out.append(static_cast<char>(command == 5 ? reversedBits(value) : value));
            }
            break;
        }
        }
    }
}

// Stops at the end mark 0x50, at `maxLength` characters or at the ROM's end. Capitals, small
// letters and digits each sit in a run of consecutive codes: 0x80, 0xA1, 0xF7 give "Ab1". Any code
// with no mapping becomes a space, and simplified() then trims the ends and merges runs of spaces.
QString decodeText(const QByteArray& rom, std::int64_t offset, int maxLength) {
    QString text;
    for (int i = 0; i < maxLength; ++i) {
        const auto byte = byteAt(rom, offset + i);
        if (!byte || *byte == 0x50)
            break;
        const int c = *byte;
        if (c >= 0x80 && c <= 0x99)
            text += QChar('A' + (c - 0x80));
        else if (c >= 0xA0 && c <= 0xB9)
            text += QChar('a' + (c - 0xA0));
        else if (c >= 0xF6)
            text += QChar('0' + (c - 0xF6));
        else if (c == 0xE3)
            text += QLatin1Char('-');
        else if (c == 0xE8)
            text += QLatin1Char('.');
        else if (c == 0xE0)
            text += QLatin1Char('\'');
        else if (c == 0xF3)
            text += QLatin1Char('/');
        else if (c == 0xF4)
            text += QLatin1Char(',');
        else if (c == 0x54)
            text += QStringLiteral("POKé");
        else
            text += QLatin1Char(' ');
    }
    return text.simplified();
}

} // namespace tarnwick::gamerom
