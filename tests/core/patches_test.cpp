#include "core/rom/patches.h"
#include "rom_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// A 2 MiB image with a header title and each game's calls where that game keeps them.
QByteArray crystalImage() {
    QByteArray bytes = patternedRom(0x200000);
    bytes.replace(0x134, 11, QByteArray("PM_CRYSTAL\0", 11));
    bytes.replace(0x15FFC, 3, QByteArray("\xCD\x35\x60", 3));
    for (int offset : {0x12839, 0x12844, 0x12862, 0x12856, 0x12867, 0x1287B, 0x12880, 0x12885})
        bytes.replace(offset, 3, QByteArray("\xCD\xA0\x68", 3));
    return bytes;
}

} // namespace

TEST(Patches, FreeMartsZeroesExactlyThreeBytesAndIsIdempotent) {
    RomImage rom(patchableRom(100000));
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

    QByteArray tinyBytes = patternedRom(76830); // PACK at 76829 and those after do not fit
    tinyBytes.replace(76800, 3, QByteArray("\xCD\x67\x6C", 3));
    tinyBytes.replace(76811, 3, QByteArray("\xCD\x67\x6C", 3));
    RomImage tiny(tinyBytes);
    const auto menuProblem = writeStartMenuOption(tiny, 0, false);
    ASSERT_TRUE(menuProblem.has_value());
    // The first in menu order that does not fit: POKéGEAR at 76841.
    EXPECT_TRUE(menuProblem->contains(QStringLiteral("76841"))) << menuProblem->toStdString();
    EXPECT_EQ(tiny.bytes(), tinyBytes);
    for (bool shown : readStartMenuOptions(tiny))
        EXPECT_FALSE(shown);
}

// Each place holds the game's call or three zeros; anything else is other code, and the patch
// names the offset and what it found there.
TEST(Patches, APlaceMustHoldTheGamesCallOrZeros) {
    struct Case {
        const char* name;
        QByteArray bytes; // at the free marts place of Gold (90705)
        bool fits;
    };
    const Case cases[] = {
        {"the call", QByteArray("\xCD\x8A\x62", 3), true},
        {"zeros", QByteArray(3, '\0'), true},
        {"a call elsewhere", QByteArray("\xCD\x52\x62", 3), false},
        {"two zeros", QByteArray("\x00\x00\x62", 3), false},
        {"Crystal's call", QByteArray("\xCD\x35\x60", 3), false},
    };
    for (const Case& c : cases) {
        QByteArray bytes = patchableRom(100000);
        bytes.replace(90705, 3, c.bytes);
        RomImage rom(bytes);
        const auto problem = applyFreeMarts(rom);
        EXPECT_EQ(!problem, c.fits) << c.name;
        if (c.fits) {
            EXPECT_EQ(rom.bytes().mid(90705, 3), QByteArray(3, '\0')) << c.name;
            continue;
        }
        EXPECT_EQ(rom.bytes(), bytes) << c.name;
        const QString found = QString::fromLatin1(c.bytes.toHex(' ').toUpper());
        EXPECT_TRUE(problem->contains("offset 90705 (16251 hexadecimal) it holds " + found))
            << problem->toStdString();
        EXPECT_TRUE(problem->endsWith("Nothing was changed.")) << c.name;
    }
}

TEST(Patches, StartMenuMarksFollowTheCalls) {
    RomImage rom(patchableRom(100000));
    for (bool shown : readStartMenuOptions(rom))
        EXPECT_TRUE(shown);

    QByteArray bytes = rom.bytes();
    bytes.replace(76876, 3, QByteArray(3, '\0'));
    const auto marks = readStartMenuOptions(RomImage(bytes));
    EXPECT_TRUE(marks[3]);
    EXPECT_FALSE(marks[7]);

    // One entry calling another routine: none can be trusted, none is shown.
    bytes[76829 + 1] = 1;
    RomImage moved(bytes);
    ASSERT_TRUE(startMenuProblem(moved).has_value());
    EXPECT_TRUE(startMenuProblem(moved)->contains("PACK"));
    for (bool shown : readStartMenuOptions(moved))
        EXPECT_FALSE(shown);
    EXPECT_TRUE(writeStartMenuOption(moved, 0, false).has_value());
    EXPECT_EQ(moved.bytes(), bytes);
}

TEST(Patches, StartMenuWriteTouchesOnlyItsThreeBytes) {
    RomImage rom(patchableRom(100000));
    const QByteArray original = rom.bytes();
    ASSERT_FALSE(writeStartMenuOption(rom, 3, false).has_value()); // PACK
    EXPECT_EQ(changedOffsets(original, rom.bytes()), (QList<int>{76829, 76830, 76831}));
    EXPECT_EQ(rom.bytes().mid(76829, 3), QByteArray(3, '\0'));
    ASSERT_FALSE(writeStartMenuOption(rom, 3, true).has_value());
    EXPECT_EQ(rom.bytes(), original);
}

// Crystal keeps the same routines elsewhere; Gold's places in a Crystal ROM are other code.
TEST(Patches, CrystalIsPatchedAtItsOwnPlaces) {
    RomImage rom(crystalImage());
    const QByteArray original = rom.bytes();
    EXPECT_FALSE(freeMartsProblem(rom).has_value());
    EXPECT_FALSE(startMenuProblem(rom).has_value());
    for (bool shown : readStartMenuOptions(rom))
        EXPECT_TRUE(shown);

    ASSERT_FALSE(applyFreeMarts(rom).has_value());
    EXPECT_EQ(changedOffsets(original, rom.bytes()), (QList<int>{0x15FFC, 0x15FFD, 0x15FFE}));
    const QByteArray free = rom.bytes();
    ASSERT_FALSE(writeStartMenuOption(rom, 3, false).has_value()); // PACK
    EXPECT_EQ(changedOffsets(free, rom.bytes()), (QList<int>{0x12856, 0x12857, 0x12858}));
    EXPECT_FALSE(readStartMenuOptions(rom)[3]);
    ASSERT_FALSE(writeStartMenuOption(rom, 3, true).has_value());
    EXPECT_EQ(rom.bytes().mid(0x12856, 3), QByteArray("\xCD\xA0\x68", 3));

    // Gold's calls in a ROM titled Crystal are not Crystal's: refused.
    QByteArray goldCalls = crystalImage();
    putPatchCalls(goldCalls);
    goldCalls.replace(0x15FFC, 3, QByteArray("\xCD\x8A\x62", 3));
    RomImage mixed(goldCalls);
    const auto problem = applyFreeMarts(mixed);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("offset 90108 (15FFC hexadecimal) it holds CD 8A 62"))
        << problem->toStdString();
    EXPECT_TRUE(problem->contains("Pokémon Crystal holds the call CD 35 60"));
    EXPECT_EQ(mixed.bytes(), goldCalls);
}
