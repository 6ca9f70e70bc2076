#include "core/rom_image.h"
#include "rom_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

TEST(RomImage, ShortReadLeavesTheRestOfTheDestination) {
    RomImage rom(QByteArray("\x01\x02\x03", 3));
    std::uint8_t destination[5] = {9, 9, 9, 9, 9};
    rom.setPosition(1);
    EXPECT_EQ(rom.read(destination, 5), 2);
    EXPECT_EQ(destination[0], 2);
    EXPECT_EQ(destination[1], 3);
    EXPECT_EQ(destination[2], 9);
    EXPECT_EQ(rom.position(), 3);
    EXPECT_EQ(rom.read(destination, 1), 0);
    rom.setPosition(-4);
    EXPECT_EQ(rom.read(destination, 1), 0);
    EXPECT_EQ(destination[0], 2);
}

TEST(RomImage, WritePastTheEndGrowsToTheEndOfTheWrite) {
    RomImage rom(QByteArray("\x01\x02", 2));
    const std::uint8_t bytes[] = {7, 8};
    rom.setPosition(4);
    rom.write(bytes, 2);
    EXPECT_EQ(rom.bytes(), QByteArray("\x01\x02\x00\x00\x07\x08", 6));
    EXPECT_EQ(rom.position(), 6);
    EXPECT_EQ(rom.byteAt(5), 8);
    EXPECT_FALSE(rom.byteAt(6).has_value());
}

TEST(RomImage, LoadAndSaveRoundTripAnySize) {
    QTemporaryDir folder;
    for (int size : {0, 1, 64 * 1024 * 1024}) {
        SCOPED_TRACE(size);
        const QByteArray content = patternedRom(size);
        const QString path = writeFile(QDir(folder.path()), QStringLiteral("in.gbc"), content);
        RomImage rom;
        ASSERT_FALSE(rom.loadFromFile(path).has_value());
        EXPECT_EQ(rom.size(), size);
        const QString out = QDir(folder.path()).filePath(QStringLiteral("out.gbc"));
        ASSERT_FALSE(rom.saveToFile(out).has_value());
        EXPECT_TRUE(readFile(out) == content);
    }
}

TEST(RomImage, FailedLoadKeepsTheImageAndFailedSaveKeepsTheFile) {
    QTemporaryDir folder;
    RomImage rom(QByteArray("abc"));
    const auto loadError = rom.loadFromFile(folder.filePath(QStringLiteral("missing.gbc")));
    ASSERT_TRUE(loadError.has_value());
    EXPECT_TRUE(loadError->contains(QStringLiteral("missing.gbc")));
    EXPECT_EQ(rom.bytes(), QByteArray("abc"));

    // A directory cannot be read as a ROM either.
    EXPECT_TRUE(rom.loadFromFile(folder.path()).has_value());
    EXPECT_EQ(rom.bytes(), QByteArray("abc"));

    const QString target = folder.filePath(QStringLiteral("no/such/folder/rom.gbc"));
    const auto saveError = rom.saveToFile(target);
    ASSERT_TRUE(saveError.has_value());
    EXPECT_TRUE(saveError->contains(target));
}
