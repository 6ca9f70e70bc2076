/*
 * Tests that EventTables reads the warp, signpost and person records from a RomImage, edits them
 * and writes them back, and that EventRebuild and EventPicture work from those tables. Each test
 * builds a small zeroed image, writes hex records at known offsets and calls load() with the six
 * location values: warp count and offset, signpost count and offset, person count and offset. A
 * load() that returns no value means the tables fitted. Later calls such as x(), hit(), cellText()
 * and save() then work on what load() took in. Record sizes follow from the data: warps and
 * signposts take 5 bytes each, people 13.
 */
#include "core/pictures/event_picture.h"
#include "core/pictures/map_picture.h"
#include "core/rom/event_tables.h"
#include "rom_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// A ROM image of `size` zero bytes with `records` written at `offset`.
RomImage romWith(int size, int offset, const QByteArray& records) {
    QByteArray bytes(size, '\0');
    bytes.replace(offset, records.size(), records);
    return RomImage(bytes);
}

// QByteArray::fromHex skips characters that are not hex digits, so record bytes may be grouped
// with spaces, as in the rebuild layout below.
QByteArray hexBytes(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

TEST(EventTables, PeopleAreHeldWithoutTheirPlusFourAndWrittenBackWithIt) {
    // Person 1 stands at ROM bytes y 10, x 8; person 2 at y 2, x 3 (254 and 255 in memory).
    const QByteArray people = hexBytes("290a0803010000000000000000"
                                       "2902030301000000000000ff06");
    // The two 13-byte person records sit back to back at 0x100 and 0x10D in a 1 KiB image of
    // zeros.
    RomImage rom = romWith(0x400, 0x100, people);
    EventTables tables;
    ASSERT_FALSE(tables.load(rom, {0, 0, 0, 0, 2, 0x100}).has_value());
    ASSERT_EQ(tables.count(EventKind::Person), 2);
    // The ROM bytes y 10 and x 8 of person 1 are held as 6 and 4, four less each.
    EXPECT_EQ(tables.x({EventKind::Person, 1}), 4);
    EXPECT_EQ(tables.y({EventKind::Person, 1}), 6);
    // 2 − 4 wraps as a byte to 254, and 3 − 4 wraps to 255, so people above or left of the map
    // keep their bytes.
    EXPECT_EQ(tables.y({EventKind::Person, 2}), 254);
    EXPECT_EQ(tables.x({EventKind::Person, 2}), 255);
    // byte() returns a raw record byte by index; index 12 is the last of the 13 and is not
    // shifted.
    EXPECT_EQ(tables.byte({EventKind::Person, 2}, 12), 6);

    const QByteArray before = rom.bytes();
    tables.save(rom);
    // Saving unchanged tables must leave every byte as it was; the four is added back exactly.
    EXPECT_TRUE(rom.bytes() == before);
    tables.moveTo({EventKind::Person, 1}, 2, 7);
    tables.save(rom);
    // moveTo(x 2, y 7) changes only the y and x bytes of record 1: y 7 + 4 = 11 at 0x101 and x 2 +
    // 4 = 6 at 0x102.
    EXPECT_EQ(changedOffsets(before, rom.bytes()), (QList<int>{0x101, 0x102}));
    EXPECT_EQ(rom.byteAt(0x101), 11);
    EXPECT_EQ(rom.byteAt(0x102), 6);
}

TEST(EventTables, HitTestPrefersPeopleThenSignpostsThenHigherNumbers) {
    // Two warps, a signpost and a person, all on the cell x 5, y 3.
    QByteArray bytes(0x200, '\0');
    // Each warp record starts with y 3, x 5, and the signpost at 0x20 does the same.
    bytes.replace(0x10, 10,
                  hexBytes("0305000000"
                           "0305000000"));
    bytes.replace(0x20, 5, hexBytes("0305000000"));
    // The person's stored y 7 and x 9 become y 3 and x 5 once the four is taken off, the same cell
    // as the others.
    bytes.replace(0x30, 13,
                  hexBytes("00"
                           "0709"
                           "00000000000000000000"));
    RomImage rom(bytes);
    EventTables tables;
    tables.load(rom, {2, 0x10, 1, 0x20, 1, 0x30});
    EXPECT_EQ(tables.hit(5, 3), (EventRef{EventKind::Person, 1}));
    tables.moveTo({EventKind::Person, 1}, 0, 0);
    // With the person moved off the cell, the signpost wins over both warps.
    EXPECT_EQ(tables.hit(5, 3), (EventRef{EventKind::Signpost, 1}));
    tables.moveTo({EventKind::Signpost, 1}, 0, 0);
    // Of the two warps, the higher-numbered one is returned.
    EXPECT_EQ(tables.hit(5, 3), (EventRef{EventKind::Warp, 2}));
    EXPECT_EQ(tables.hit(4, 3).kind, EventKind::None);
    // The moved person is found at its new cell.
    EXPECT_EQ(tables.hit(0, 0), (EventRef{EventKind::Person, 1}));
}

TEST(EventTables, CellTextsNameTheEventAndItsOffset) {
    struct Case {
        EventLocation location;
        const char* text;
    };
    // Tables at offset 100 whose record 2 lies on the cell x 5, y 3.
    const Case cases[] = {
        {{2, 100, 0, 0, 0, 0}, "Y: 3 X: 5 Warp2 Offset: 69"},
        {{0, 0, 2, 100, 0, 0}, "Y: 3 X: 5 Singpost 2 Offset: 69"},
        {{0, 0, 0, 0, 2, 100}, "Y: 3 X: 5 People 2 Offset: 71"},
        {{0, 0, 0, 0, 0, 0}, "Y: 3 X: 5 No event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray bytes(0x200, '\0');
        // Person record 2 starts at 100 + 13 = 113 and holds y 7, x 9 at 114 and 115, which become
        // y 3, x 5; for 5-byte records, record 2 starts at 105.
        if (c.location.personCount > 0)
            bytes.replace(100 + 13, 3, hexBytes("000709"));
        else
            bytes.replace(105, 2, hexBytes("0305"));
        RomImage rom(bytes);
        EventTables tables;
        tables.load(rom, c.location);
        // The offset is printed in hex without a prefix: 105 is 0x69 and 113 is 0x71. The expected
        // strings are matched exactly, spacing included.
        EXPECT_EQ(tables.cellText(5, 3), c.text);
    }
}

TEST(EventTables, TablesAreCutToTheImageAndToTwoHundredFiftyFiveRecords) {
    RomImage rom(QByteArray(2000, '\x01'));
    EventTables tables;
    // 5 warps from 1990: two whole records lie inside the 2,000 bytes; people from 0: 153.
    auto problem = tables.load(rom, {5, 1990, 60, 0, 300, 0});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(tables.count(EventKind::Warp), 2);
    EXPECT_EQ(tables.count(EventKind::Signpost), 60);
    EXPECT_EQ(tables.count(EventKind::Person), 153); // 2000 / 13
    EXPECT_TRUE(problem->contains("only 2 of its 5 warps from offset 1990"))
        << problem->toStdString();
    EXPECT_TRUE(problem->contains("only 153 of its 300 people")) << problem->toStdString();

    RomImage large(QByteArray(10000, '\x01'));
    // A count above 255 is cut to 255. A negative signpost count gives no signposts, and the
    // problem text is still checked only for the warp message.
    problem = tables.load(large, {300, 0, -4, 100, 0, 0});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(tables.count(EventKind::Warp), 255);
    EXPECT_EQ(tables.count(EventKind::Signpost), 0);
    EXPECT_TRUE(problem->contains("only 255 of its 300 warps, as a table holds at most 255"))
        << problem->toStdString();
    // A zero count with a negative offset loads nothing and reports no problem.
    EXPECT_FALSE(tables.load(large, {0, -100, 0, 0, 0, 0}).has_value());

    // Saved into a shorter image, only the bytes inside it are written.
    ASSERT_FALSE(tables.load(large, {2, 90, 0, 0, 0, 0}).has_value());
    RomImage shorter(QByteArray(95, '\0'));
    // The two warps loaded from 90 span 90–99; only 90–94 lie in the 95-byte image, and the image
    // keeps its size.
    tables.save(shorter);
    EXPECT_EQ(shorter.size(), 95);
    EXPECT_EQ(shorter.bytes().mid(90), QByteArray(5, '\x01'));
}

TEST(EventTables, BytesWrittenStraightIntoTheImageReachTheRecords) {
    RomImage rom = romWith(0x200, 0x100, hexBytes("290a0803010000000000000000"));
    EventTables tables;
    tables.load(rom, {0, 0, 0, 0, 1, 0x100});
    const std::uint8_t patch[] = {0x0C, 0x0D};
    rom.setPosition(0x101);
    rom.write(patch, 2);
    // takeRomBytes re-reads the given range (0x100, 3 bytes) from the image, so y 0x0C = 12 and x
    // 0x0D = 13 become 8 and 9.
    tables.takeRomBytes(rom, 0x100, 3);
    EXPECT_EQ(tables.y({EventKind::Person, 1}), 8);
    EXPECT_EQ(tables.x({EventKind::Person, 1}), 9);
    const QByteArray before = rom.bytes();
    tables.save(rom);
    // After the re-read, the tables match the image, so saving writes the same bytes.
    EXPECT_TRUE(rom.bytes() == before);
}

TEST(EventRebuild, WritesTheStatedLayout) {
    // One count byte sits just before the warps, so the plan starts at 99. The two 5-byte warps
    // fill 100–109. Bytes 110 and 111 come next, then the signpost from 112 to 116, then the
    // person count at 117 and the person at 118.
    const EventRebuild rebuild = EventRebuild::plan(100, {2, 1, 1});
    EXPECT_EQ(rebuild.start, 99);
    EXPECT_EQ(rebuild.bytes.toHex(' '), hexBytes("02"
                                                 "0000011805"
                                                 "0100011805"
                                                 "00"
                                                 "01"
                                                 "000100c840"
                                                 "01"
                                                 "29040603 01ffff00006f40ffff")
                                            .toHex(' '));
    EXPECT_EQ(rebuild.location.warpOffset, 100);
    EXPECT_EQ(rebuild.location.signpostOffset, 112);
    EXPECT_EQ(rebuild.location.personOffset, 118);
    EXPECT_EQ(rebuild.location.personCount, 1);

    const EventRebuild empty = EventRebuild::plan(100, {0, 0, 0});
    // With no records, the four bytes are the warp count (99), the byte at 100, the signpost count
    // (101) and the person count (102), so signposts start at 102 and people at 103.
    EXPECT_EQ(empty.bytes, QByteArray(4, '\0'));
    EXPECT_EQ(empty.location.signpostOffset, 102);
    EXPECT_EQ(empty.location.personOffset, 103);

    // 3 × 5 + 2 × 5 + 4 × 13 = 77 bytes; the offsets do not enter the sum.
    EXPECT_EQ(EventRebuild::bytesAvailable({3, 1, 2, 1, 4, 1}), 77);
    // 3 × 5 + 2 × 5 + 5 × 13 = 90.
    EXPECT_EQ(EventRebuild::bytesNeeded({3, 2, 5}), 90);
    // The negative count counts as zero, and (5 + 13) × 2147483647 is expected as a 64-bit sum,
    // past the range of int.
    EXPECT_EQ(EventRebuild::bytesAvailable({-3, 1, 2147483647, 1, 2147483647, 1}),
              std::int64_t{18} * 2147483647);
}

TEST(EventPicture, IconsLieOverTheMapInDrawingOrderAndLetItShowThrough) {
    // A map of 3 × 1 cells: two show one plain block, the third a block past the tileset's slots.
    auto look = std::make_shared<EventPicture::MapLook>();
    look->width = 3;
    look->height = 1;
    look->cells.setCell(0, 1);
    look->cells.setCell(1, 1);
    // Block 200 has no image, so cell 2 (pixels 128–191) shows kEmptySquareColour.
    look->cells.setCell(2, 200);
    look->blocks[0] = QImage(64, 64, QImage::Format_RGB32);
    look->blocks[0].fill(qRgb(10, 200, 30));
    // A warp and a person on the cell x 1, y 0; a person off the picture (y 254).
    QByteArray bytes(0x100, '\0');
    // The warp holds y 0, x 1. The first person's stored y 4 and x 5 give the same cell, and the
    // second's stored y 2 gives y 254.
    bytes.replace(0x10, 5, hexBytes("0001000000"));
    bytes.replace(0x20, 26,
                  hexBytes("00"
                           "0405"
                           "00000000000000000000"
                           "00"
                           "0205"
                           "00000000000000000000"));
    RomImage rom(bytes);
    EventTables tables;
    tables.load(rom, {1, 0x10, 0, 0, 2, 0x20});
    EventPicture picture;
    picture.update(look, tables);
    EXPECT_EQ(picture.size(), QSize(192, 64));
    ASSERT_EQ(picture.picture().size(), QSize(192, 64));

    const QRgb person = picture.icon(EventKind::Person).pixel(2, 2);
    // Each icon pixel is mixed 150/255 over what lies beneath it, rounded to nearest.
    const auto blend = [](int icon, int under) { return (icon * 150 + under * 105 + 127) / 255; };
    // Event x 1 starts at pixel 32. The warp is mixed over the map's green first and the person
    // over that, so drawing order is warp then person.
    EXPECT_EQ(
        picture.picture().pixel(32 + 2, 2),
        qRgb(blend(qRed(person), blend(qRed(picture.icon(EventKind::Warp).pixel(2, 2)), 10)),
             blend(qGreen(person), blend(qGreen(picture.icon(EventKind::Warp).pixel(2, 2)), 200)),
             blend(qBlue(person), blend(qBlue(picture.icon(EventKind::Warp).pixel(2, 2)), 30))));
    EXPECT_EQ(picture.picture().pixel(2, 2), qRgb(10, 200, 30));
    // Pixels with no event over them keep the block's colour unchanged, here at the last pixel of
    // cell 1.
    EXPECT_EQ(picture.picture().pixel(127, 63), qRgb(10, 200, 30));
    EXPECT_EQ(picture.picture().pixel(150, 10), kEmptySquareColour);
    EXPECT_NE(picture.icon(EventKind::Warp), picture.icon(EventKind::Signpost));
    EXPECT_EQ(picture.icon(EventKind::Signpost).size(), QSize(32, 32));
}
