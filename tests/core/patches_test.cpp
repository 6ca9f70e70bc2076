#include "core/rom/patches.h"
#include "rom_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// A ROM image with all eight start menu calls in place.
RomImage romWithStartMenu() {
    QByteArray bytes = patternedRom(100000);
    for (const StartMenuEntry& entry : kStartMenuEntries)
        for (int i = 0; i < 3; ++i)
            bytes[entry.offset + i] = static_cast<char>(kStartMenuCall[static_cast<size_t>(i)]);
    return RomImage(bytes);
}

} // namespace

TEST(Patches, FreeMartsZeroesExactlyThreeBytesAndIsIdempotent) {
    RomImage rom(patternedRom(100000));
    const QByteArray before = rom.bytes();
    ASSERT_FALSE(applyFreeMarts(rom).has_value());
    EXPECT_EQ(changedOffsets(before, rom.bytes()), (QList<int>{90705, 90706, 90707}));
    const QByteArray once = rom.bytes();
    ASSERT_FALSE(applyFreeMarts(rom).has_value());
    EXPECT_EQ(rom.bytes(), once);
}

TEST(Patches, RefuseARomImageThatEndsBeforeTheirBytes) {
    RomImage shortRom(patternedRom(90707)); // one byte short
    const QByteArray before = shortRom.bytes();
    const auto problem = applyFreeMarts(shortRom);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(QStringLiteral("90705")));
    EXPECT_EQ(shortRom.bytes(), before);

    RomImage tiny(patternedRom(76830)); // PACK at 76829 does not fit
    const auto packProblem = writeStartMenuOption(tiny, 3, true);
    ASSERT_TRUE(packProblem.has_value());
    EXPECT_TRUE(packProblem->contains(QStringLiteral("76829")));
    EXPECT_EQ(tiny.size(), 76830);
}

TEST(Patches, StartMenuMarksFollowTheOpcodeByteOnly) {
    RomImage rom = romWithStartMenu();
    for (bool shown : readStartMenuOptions(rom))
        EXPECT_TRUE(shown);

    QByteArray bytes = rom.bytes();
    bytes[76829 + 1] = 1; // a call opcode with another target still counts as shown
    bytes[76876] = 0;
    RomImage changed(bytes);
    const auto marks = readStartMenuOptions(changed);
    EXPECT_TRUE(marks[3]);
    EXPECT_FALSE(marks[7]);

    // Entries beyond the end of a short image read as hidden.
    RomImage tiny(QByteArray(76812, '\xCD'));
    const auto tinyMarks = readStartMenuOptions(tiny);
    EXPECT_TRUE(tinyMarks[0]);
    EXPECT_TRUE(tinyMarks[1]);
    EXPECT_FALSE(tinyMarks[2]);
}

TEST(Patches, StartMenuWriteTouchesOnlyItsThreeBytes) {
    RomImage rom = romWithStartMenu();
    const QByteArray original = rom.bytes();
    ASSERT_FALSE(writeStartMenuOption(rom, 3, false).has_value()); // PACK
    EXPECT_EQ(changedOffsets(original, rom.bytes()), (QList<int>{76829, 76830, 76831}));
    EXPECT_EQ(rom.bytes().mid(76829, 3), QByteArray(3, '\0'));
    ASSERT_FALSE(writeStartMenuOption(rom, 3, true).has_value());
    EXPECT_EQ(rom.bytes(), original);
}
