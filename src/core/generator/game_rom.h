#pragma once

#include "core/rom/game_layout.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

// What the program knows of the English Gold, Silver and Crystal ROMs: how to recognise one, how
// their banked addresses map to file offsets, their compressed graphics and their text.
namespace tarnwick::gamerom {

constexpr std::int64_t kRomSize = 0x200000;
constexpr int kBankSize = 0x4000;

struct Identity {
    Game game = Game::Gold;
    int version = 0; // Crystal: 0 for 1.0, 1 for 1.1
    // The bytes no longer add up to the header's checksum: the ROM has been changed since it was
    // made. Its tables are still where the game keeps them, unless someone moved them.
    bool edited = false;
    // "Gold", "Silver", "Crystal 1.1".
    QString name() const;
    const GameLayout& layout() const { return layoutOf(game); }
};

// Recognises an English Gold, Silver or Crystal (1.0 or 1.1) ROM by its size, header title,
// destination, version and stored checksum. Any other file gives a text that says what was
// found.
std::variant<Identity, QString> identify(const QByteArray& rom);

// The sum of every byte but the two of the stored checksum, as the header keeps it.
std::uint16_t computedChecksum(const QByteArray& rom);

// The file offset of `address` (0x0000–0x7FFF) seen with `bank` switched in; -1 for an address
// outside the ROM's view, or bank 0 shown at 0x4000–0x7FFF.
std::int64_t romOffset(int bank, int address);

// A little-endian word at `offset`, or nullopt when it does not lie in `rom`.
std::optional<int> wordAt(const QByteArray& rom, std::int64_t offset);
std::optional<int> byteAt(const QByteArray& rom, std::int64_t offset);

// Expands the game's compressed data starting at `offset` of `data` into `out` (replaced), up
// to `limit` bytes. Returns a text saying what is wrong when the data runs past the end of
// `data`, expands to more than `limit` bytes, copies from outside what it has written, or uses
// a command that does not exist.
std::optional<QString> expand(const QByteArray& data, std::int64_t offset, int limit,
                              QByteArray& out);

// The game's text at `offset`, up to its end mark (0x50) and at most `maxLength` characters.
// Characters the program has no letter for become spaces; runs of spaces shrink to one and the
// ends are trimmed.
QString decodeText(const QByteArray& rom, std::int64_t offset, int maxLength = 40);

} // namespace tarnwick::gamerom
