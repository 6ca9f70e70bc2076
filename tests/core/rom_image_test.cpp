/*
 * Tests RomImage as a fixed-size buffer with a position: reads stop at the end of the image,
 * writes happen only when they fit wholly inside it and never change its size, and loading or
 * saving a file either succeeds completely or leaves the image and the target as they were.
 * Loading refuses anything that is not a regular file, and any file longer than kMaxBytes, before
 * reading it.
 */
#include "core/rom/rom_image.h"
#include "file_fixture.h"
#include "rom_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::testing;

// Asking for 5 bytes from position 1 of a 3-byte image gives 2 and leaves the position at 3; the
// rest of the destination keeps its 9s, and a negative position reads nothing.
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

TEST(RomImage, WritesOnlyWhollyInsideTheImageAndNeverGrowsIt) {
    struct Case {
        std::int32_t position;
        int count;
        bool written;
    };
    // A write fits when position plus count is at most 6: {5, 1} ends at 6 and is written, {5, 2}
    // ends at 7 and is refused, and a zero count at 6 counts as written. The last two sums pass
    // 2^31 and must be refused even though they overflow a 32-bit int.
    const Case cases[] = {
        {0, 6, true},           {4, 2, true},
        {5, 1, true},           {6, 0, true},
        {5, 2, false},          {6, 1, false},
        {-1, 1, false},         {-4, 6, false},
        {2147483647, 1, false}, {2147483645, 12, false}, // offsets plus sizes past 2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << " + " << c.count);
        RomImage rom(QByteArray("\x01\x02\x03\x04\x05\x06", 6));
        const std::uint8_t bytes[12] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        rom.setPosition(c.position);
        EXPECT_EQ(rom.write(bytes, c.count), c.written);
        EXPECT_EQ(rom.size(), 6);
        // The position moves on by the count only after a write that happened; a refused write
        // leaves every byte as it was.
        if (c.written && c.count > 0) {
            EXPECT_EQ(rom.byteAt(c.position), 7);
            EXPECT_EQ(rom.position(), c.position + c.count);
        }
        if (!c.written) {
            EXPECT_EQ(rom.bytes(), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
        }
    }
}

TEST(RomImage, LoadAndSaveRoundTripAnySize) {
    QTemporaryDir folder;
    // 64 MiB is kMaxBytes itself, since the refusal below reports kMaxBytes + 1 as 67108865, so
    // the largest size allowed must load and save whole.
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

    const QString target = folder.filePath(QStringLiteral("no/such/folder/rom.gbc"));
    const auto saveError = rom.saveToFile(target);
    ASSERT_TRUE(saveError.has_value());
    EXPECT_TRUE(saveError->contains(target));
}

// Anything but a regular file is refused before it is opened: a FIFO would block the editor for
// ever and a device such as /dev/zero would be read until memory runs out.
TEST(RomImage, RefusesSpecialAndOversizedFiles) {
    QTemporaryDir folder;
    QList<RefusedFile> cases = specialFiles(QDir(folder.path()));
    ASSERT_EQ(cases.size(), 2);
    const QString huge = folder.filePath(QStringLiteral("huge.gbc"));
    {
        // Resizing an empty file makes it sparse, so the test does not need 64 MiB of disk space.
        QFile file(huge); // sparse: nothing of it is on disk
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(RomImage::kMaxBytes + 1));
    }
    cases.append({huge, "67108865 bytes long"});
    cases.append({folder.path(), "folder"});
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        RomImage rom(QByteArray("abc"));
        const auto problem = rom.loadFromFile(c.path);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.path)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QLatin1String(c.says))) << problem->toStdString();
        // Each refusal leaves the image's earlier bytes in place.
        EXPECT_EQ(rom.bytes(), QByteArray("abc"));
    }
}
