#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// A run of bytes of the ROM image: [start, start + length).
struct RomRange {
    std::int64_t start = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return start + length; }
    bool isEmpty() const { return length <= 0; }
    bool overlaps(const RomRange& other) const {
        return !isEmpty() && !other.isEmpty() && start < other.end() && other.start < end();
    }
    bool contains(const RomRange& other) const {
        return other.start >= start && other.end() <= end();
    }
    friend bool operator==(const RomRange&, const RomRange&) = default;
};

// A table of the ROM that the configuration describes (a map's blocks, its event tables, a wild
// Pokémon table, a tileset's block table), and whether this program placed it in room itself.
struct KnownTable {
    enum class Kind { MapBlocks, Events, EventScript, Encounters, TilesetBlocks, Other };
    QString what; // "New Bark Town events"
    RomRange range;
    bool placed = false;
    Kind kind = Kind::Other;
};

// Which bytes of the loaded ROM are free for a table to grow into or move to. A byte is free when
// it lies in the unused tail of a bank of a game the program knows (from one byte after the start
// of the bank's final run of padding, or from the end of the last known table there when that
// lies within the run) or in a range the user reserved, when it still holds the padding byte, and
// when no known table covers it. Bank 0 and the checksums at the end of bank 0x7F are never free.
class RomRoom {
public:
    static constexpr int kBankSize = 0x4000;
    static constexpr char kPadding = 0x00;
    // The checksums of the whole ROM that another game reads, at the end of bank 0x7F (from
    // 7F:7DF8 in Gold and Silver, 7F:7DE0 in Crystal).
    static constexpr std::int64_t kChecksumsStart = 0x7F * std::int64_t{kBankSize} + 0x3DE0;

    // `knownGame`: the ROM is one whose banks end in unused tails (Gold, Silver, Crystal);
    // otherwise only the reserved ranges can be free.
    RomRoom(const QByteArray& rom, bool knownGame, std::vector<RomRange> reserved,
            std::vector<KnownTable> tables);

    static int bankOf(std::int64_t offset) { return static_cast<int>(offset / kBankSize); }
    int bankCount() const;
    std::int64_t romSize() const { return rom_.size(); }

    // The free ranges of a bank, lowest first.
    std::vector<RomRange> freeRanges(int bank) const;
    // The lowest free place of `length` bytes in `bank`, or nullopt.
    std::optional<std::int64_t> find(int bank, std::int64_t length) const;
    // Whether every byte of `range` is free.
    bool isFree(const RomRange& range) const;

    const std::vector<KnownTable>& tables() const { return tables_; }
    // Every two tables that share bytes, by index into tables().
    std::vector<std::pair<size_t, size_t>> overlaps() const;

private:
    // The free tail of a bank by the rule above, empty when it has none.
    RomRange tail(int bank) const;

    const QByteArray& rom_;
    bool knownGame_;
    std::vector<RomRange> reserved_;
    std::vector<KnownTable> tables_;
};

// "START-END", two hexadecimal offsets (END included), as a reserved range of the configuration;
// nullopt for anything else or a range that ends before it starts.
std::optional<RomRange> parseRoomRange(const QString& text);

} // namespace tarnwick
