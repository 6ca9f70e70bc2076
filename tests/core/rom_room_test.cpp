// Where the ROM has room: the banks' unused tails, the user's reserved ranges, the padding byte
// and the tables of the configuration.
#include "core/rom/rom_room.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

constexpr std::int64_t kBank = RomRoom::kBankSize;

// Eight banks of data (0xAA) whose last `tail` bytes are padding.
QByteArray bankedRom(int banks, std::int64_t tail) {
    QByteArray rom(banks * kBank, '\xAA');
    for (int bank = 0; bank < banks; ++bank)
        for (std::int64_t at = (bank + 1) * kBank - tail; at < (bank + 1) * kBank; ++at)
            rom[static_cast<qsizetype>(at)] = '\0';
    return rom;
}

} // namespace

TEST(RomRoom, ABanksTailIsFreeFromOneByteAfterItsPaddingStarts) {
    const QByteArray rom = bankedRom(8, 0x100);
    const RomRoom room(rom, true, {}, {});
    // Bank 0 never; the others from the guard byte to their end.
    EXPECT_TRUE(room.freeRanges(0).empty());
    for (int bank = 1; bank < 8; ++bank) {
        const std::vector<RomRange> free = room.freeRanges(bank);
        ASSERT_EQ(free.size(), 1u) << bank;
        EXPECT_EQ(free[0], (RomRange{(bank + 1) * kBank - 0xFF, 0xFF})) << bank;
    }
    EXPECT_EQ(room.find(3, 0xFF), 4 * kBank - 0xFF);
    EXPECT_FALSE(room.find(3, 0x100));
    EXPECT_FALSE(room.find(0, 1));
    EXPECT_FALSE(room.find(8, 1)); // past the image
    EXPECT_FALSE(room.find(3, 0));
    // A ROM the program does not know has no tails.
    EXPECT_TRUE(RomRoom(rom, false, {}, {}).freeRanges(3).empty());
}

TEST(RomRoom, TablesAndBytesThatAreNotPaddingAreNeverFree) {
    QByteArray rom = bankedRom(8, 0x100);
    const std::int64_t tailStart = 2 * kBank - 0x100;
    // A table of zeros known to lie in the padding (its counts all zero) pushes the tail back.
    const KnownTable table{"Town events", {tailStart + 8, 8}, false};
    const RomRoom room(rom, true, {}, {table});
    EXPECT_EQ(room.freeRanges(1), (std::vector<RomRange>{{tailStart + 0x10, 0xF0}}));
    EXPECT_EQ(room.find(1, 0x10), tailStart + 0x10);
    EXPECT_TRUE(room.isFree({tailStart + 0x10, 0xF0}));
    EXPECT_FALSE(room.isFree({tailStart + 0x0F, 2})); // the table's last byte
    EXPECT_FALSE(room.isFree({2 * kBank - 1, 2}));    // across two banks
    EXPECT_FALSE(room.isFree({-5, 2}));

    // A byte of data in the padding ends the tail's run there; in a reserved range it splits it.
    rom[static_cast<qsizetype>(tailStart + 0x80)] = 0x12;
    const RomRoom data(rom, true, {}, {});
    EXPECT_EQ(data.freeRanges(1), (std::vector<RomRange>{{tailStart + 0x82, 0x7E}}));
    const RomRoom reserved(rom, true, {{tailStart, 0x100}}, {table});
    EXPECT_EQ(reserved.freeRanges(1),
              (std::vector<RomRange>{
                  {tailStart, 8}, {tailStart + 0x10, 0x70}, {tailStart + 0x81, 0x7F}}));
    EXPECT_EQ(reserved.find(1, 0x71), tailStart + 0x81); // the lowest range that fits
}

TEST(RomRoom, ReservedRangesAreRoomWhereTheyHoldPaddingAndNoTable) {
    QByteArray rom(4 * kBank, '\0');
    rom[static_cast<qsizetype>(kBank + 0x10)] = 1;
    const std::vector<RomRange> reserved = {{0x100, 0x100},           // bank 0: never
                                            {kBank, 0x40},            // a byte of data inside
                                            {2 * kBank - 0x20, 0x40}, // across two banks
                                            {3 * kBank, 0x30}};
    const RomRoom room(rom, false, reserved, {{"Cave blocks", {3 * kBank + 0x20, 4}, false}});
    EXPECT_TRUE(room.freeRanges(0).empty());
    EXPECT_EQ(
        room.freeRanges(1),
        (std::vector<RomRange>{{kBank, 0x10}, {kBank + 0x11, 0x2F}, {2 * kBank - 0x20, 0x20}}));
    EXPECT_EQ(room.freeRanges(2), (std::vector<RomRange>{{2 * kBank, 0x20}}));
    EXPECT_EQ(room.freeRanges(3),
              (std::vector<RomRange>{{3 * kBank, 0x20}, {3 * kBank + 0x24, 0x0C}}));
}

TEST(RomRoom, TheChecksumsAtTheEndOfTheLastBankAreNeverRoom) {
    // A 2 MiB ROM whose last bank is padding from its middle on.
    QByteArray rom(0x80 * kBank, '\xAA');
    rom.replace(0x7F * kBank + 0x2000, 0x2000, QByteArray(0x2000, '\0'));
    const RomRoom room(rom, true, {{0x7F * kBank, kBank}}, {});
    const std::vector<RomRange> free = room.freeRanges(0x7F);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].start, 0x7F * kBank + 0x2000);
    EXPECT_EQ(free[0].end(), RomRoom::kChecksumsStart);
}

TEST(RomRoom, OverlappingTablesAreNamedInPairs) {
    const QByteArray rom(2 * kBank, '\0');
    const RomRoom room(rom, true, {},
                       {{"A", {100, 50}, false},
                        {"B", {10, 20}, false},
                        {"C", {140, 5}, false},
                        {"D", {0, 500}, false},
                        {"E", {600, 0}, false}});
    auto overlaps = room.overlaps();
    std::sort(overlaps.begin(), overlaps.end());
    EXPECT_EQ(overlaps, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {0, 3}, {1, 3}, {2, 3}}));
}

TEST(RomRoom, ReservedRangeTexts) {
    struct Case {
        const char* text;
        std::optional<RomRange> range;
    };
    const Case cases[] = {
        {"1F0000-1F3FFF", RomRange{0x1F0000, 0x4000}},
        {" $1f0000 - $1f0000 ", RomRange{0x1F0000, 1}},
        {"10-F", std::nullopt},
        {"1F0000", std::nullopt},
        {"-5-10", std::nullopt},
        {"G0-H0", std::nullopt},
        {"123456789-1234567890", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRoomRange(QString::fromLatin1(c.text)), c.range) << c.text;
}
