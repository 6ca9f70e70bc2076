// Where the ROM has room: whatever the tables, the reserved ranges and the ROM's bytes, a free
// range never covers a table, a byte that is not padding, bank 0 or the checksums, and never
// crosses a bank; the place found for a table is the lowest free one that fits.
//
// Input: a flags byte (bit 0: a game whose banks end in tails), a count of tables (low 4 bits)
// and of reserved ranges (high 3 bits), then 4 bytes each (start as 3 bytes, length / 4 as 1),
// then pairs of a 2-byte offset / 4 and a byte written into the ROM there. The ROM is 4 banks:
// each bank's first half data, its second half padding.
#include "core/rom/rom_room.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace tarnwick;

namespace {

constexpr int kBanks = 4;
constexpr std::int64_t kBank = RomRoom::kBankSize;

RomRange readRange(const std::uint8_t* at) {
    const std::int64_t start = at[0] | at[1] << 8 | (at[2] & 0x03) << 16;
    return {start, std::int64_t{at[3]} * 4};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const bool knownGame = data[0] & 1;
    const size_t tableCount = data[1] & 0x0F;
    const size_t reservedCount = data[1] >> 5;
    size_t at = 2;
    std::vector<KnownTable> tables;
    std::vector<RomRange> reserved;
    for (size_t i = 0; i < tableCount && at + 4 <= size; ++i, at += 4)
        tables.push_back({QStringLiteral("table"), readRange(data + at), false});
    for (size_t i = 0; i < reservedCount && at + 4 <= size; ++i, at += 4)
        reserved.push_back(readRange(data + at));
    QByteArray rom(kBanks * kBank, '\0');
    for (int bank = 0; bank < kBanks; ++bank)
        rom.replace(bank * kBank, kBank / 2, QByteArray(kBank / 2, '\x5A'));
    for (; at + 3 <= size; at += 3)
        rom[(data[at] | data[at + 1] << 8) * 4 % rom.size()] = static_cast<char>(data[at + 2]);

    const RomRoom room(rom, knownGame, reserved, tables);
    for (int bank = -1; bank <= kBanks; ++bank) {
        const std::vector<RomRange> free = room.freeRanges(bank);
        if ((bank <= 0 || bank >= kBanks) && !free.empty())
            std::abort();
        std::int64_t last = -1;
        for (const RomRange& range : free) {
            if (range.isEmpty() || range.start < last || RomRoom::bankOf(range.start) != bank ||
                RomRoom::bankOf(range.end() - 1) != bank || range.end() > rom.size())
                std::abort();
            last = range.end();
            for (std::int64_t b = range.start; b < range.end(); ++b)
                if (rom[static_cast<qsizetype>(b)] != RomRoom::kPadding)
                    std::abort();
            for (const KnownTable& table : tables)
                if (table.range.overlaps(range))
                    std::abort();
            // Without tails, every byte lies in a reserved range (one range may span two).
            if (!knownGame)
                for (std::int64_t b = range.start; b < range.end(); ++b)
                    if (std::none_of(reserved.begin(), reserved.end(), [b](const RomRange& mine) {
                            return mine.contains({b, 1});
                        }))
                        std::abort();
            if (!room.isFree(range))
                std::abort();
        }
        // The place found is the first free range long enough.
        for (const std::int64_t length : {std::int64_t{1}, std::int64_t{40}, kBank / 4}) {
            const std::optional<std::int64_t> found = room.find(bank, length);
            std::optional<std::int64_t> expected;
            for (const RomRange& range : free)
                if (range.length >= length) {
                    expected = range.start;
                    break;
                }
            if (found != expected || (found && !room.isFree({*found, length})))
                std::abort();
        }
    }
    for (const auto& [a, b] : room.overlaps())
        if (a >= b || b >= tables.size() || !tables[a].range.overlaps(tables[b].range))
            std::abort();
    return 0;
}
