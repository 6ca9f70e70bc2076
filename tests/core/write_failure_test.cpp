// What every write does when the disk is full or a step of it fails: the old file stays as it
// was, byte for byte, and the message says why.

#include "core/config/config.h"
#include "core/config/ini_file.h"
#include "core/rom/safe_file.h"
#include "rom_fixture.h"
#include "small_disk.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Ends an injected fault when the test ends, however it ends.
struct ScopedWriteFault {
    // Installs a hook through setWriteFaultForTesting that makes only the step `failing` report
    // `error`, and only for paths ending in pathEnd. The empty default matches every path, since
    // every string ends with the empty string.
    ScopedWriteFault(WriteStep failing, int error, QString pathEnd = {}) {
        setWriteFaultForTesting([=](WriteStep step, const QString& path) {
            // Every other step or path gets 0, and with that the write goes through, as the last
            // part of the first test shows.
            return step == failing && path.endsWith(pathEnd) ? error : 0;
        });
    }
    // Clearing the hook in the destructor means that an assertion which ends the test early cannot
    // leave the fault on for later tests.
    ~ScopedWriteFault() { setWriteFaultForTesting({}); }
};

QStringList entries(const QDir& dir) {
    // Hidden is included so that dot-named entries, such as the disk's .filler, are listed too.
    // Sorting by name keeps the comparisons with fixed lists stable.
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(SafeWrite, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        WriteStep step;
        int error;
        const char* says;
    };
    // Each case fails one step with a system error and gives the words the message must contain.
    // For Create and Rename these words are not the error's system text.
    const Case cases[] = {
        {WriteStep::Create, EACCES, "Cannot create file"},
        {WriteStep::Write, ENOSPC, "No space left on device"},
        {WriteStep::Sync, EIO, "Input/output error"},
        {WriteStep::Close, EDQUOT, "Disk quota exceeded"},
        {WriteStep::Rename, EXDEV, "Cannot replace file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        QTemporaryDir folder;
        const QString path = writeFile(QDir(folder.path()), "Maps.Ini", "[Old]\r\nA=1\r\n");
        // Declared after writeFile, so the fault covers only writeFileSafely. It ends with each
        // turn of the loop, before the next folder is set up.
        const ScopedWriteFault fault(c.step, c.error);
        const auto problem = writeFileSafely(path, QByteArray(100, 'n'));
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(c.says)) << problem->toStdString();
        EXPECT_EQ(readFile(path), "[Old]\r\nA=1\r\n");
        // Only the original name remains, so whatever temporary the write made is gone after every
        // failed step.
        EXPECT_EQ(entries(QDir(folder.path())), QStringList({"Maps.Ini"}));
    }
    // Without a fault the same write lands.
    QTemporaryDir folder;
    const QString path = writeFile(QDir(folder.path()), "Maps.Ini", "old");
    EXPECT_FALSE(writeFileSafely(path, "new").has_value());
    EXPECT_EQ(readFile(path), "new");
}

TEST(SafeWrite, KeepsThePermissionsAndFollowsALink) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString path = writeFile(dir, "rom.gbc", "old");
    // An unusual mode (owner read and write, group read) makes it visible if the write replaced
    // the file with a new one that has default permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissions = QFile::permissions(path);
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.gbc")));
    // Writing through the link must change its target and leave the link as a link, not replace it
    // with a regular file.
    EXPECT_FALSE(writeFileSafely(dir.filePath("link.gbc"), "new").has_value());
    EXPECT_EQ(readFile(path), "new");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.gbc")).isSymLink());
    EXPECT_EQ(QFile::permissions(path), permissions);
}

TEST(FullDisk, EveryWriteIsRefusedAndTheOldFileStays) {
    // Writes that fit the write buffer of a file class used to reach the disk only when the file
    // was closed, unchecked: the file was emptied and the write reported as done.
    SmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    const QByteArray old = "[Settings]\r\nGrid=0\r\n[Hidden/Shown]\r\n1=rival\r\n";
    // room is the free space fill leaves. The sizes fall on both sides of 16384, so writes below
    // and above that size are both tried.
    for (const qint64 room : {qint64{0}, qint64{8192}}) {
        for (const int size : {1, 100, 16384, 16385, 40000}) {
            SCOPED_TRACE(QStringLiteral("room %1, %2 bytes").arg(room).arg(size).toStdString());
            disk.makeRoom();
            const QString path = writeFile(disk.dir(), "file.bin", old);
            disk.fill(room);
            const auto problem = writeFileSafely(path, QByteArray(size, 'n'));
            // With room 8192 only the sizes 1 and 100 fit. With room 0 no size is smaller, so
            // every write must fail.
            if (size < room) {
                EXPECT_FALSE(problem.has_value());
                continue;
            }
            ASSERT_TRUE(problem.has_value());
            EXPECT_TRUE(problem->contains("No space left on device")) << problem->toStdString();
            EXPECT_EQ(readFile(path), old);
            // Besides the disk's filler, only the original file is left: no temporary survives the
            // full disk.
            EXPECT_EQ(entries(disk.dir()), QStringList({".filler", "file.bin"}));
        }
    }

    // The INI files: the grid setting and a flag description.
    disk.makeRoom();
    writeFile(disk.dir(), QString::fromUtf8("Pokémons.ini"), old);
    writeFile(disk.dir(), "HideShow.ini", old);
    disk.fill();
    Config config(disk.dir());
    // setGrid reports the failed INI write, and grid() still reads false afterwards, so the
    // setting in memory is not changed either.
    EXPECT_FALSE(config.setGrid(true));
    EXPECT_TRUE(config.pokemonIni().errorString().startsWith("Unable to write to " +
                                                             config.pokemonIni().path()));
    EXPECT_TRUE(config.pokemonIni().errorString().contains("No space left on device"));
    // The flag description fails the same way, and both INI files keep their old bytes.
    EXPECT_FALSE(config.setFlagDescription(2, "gift"));
    EXPECT_EQ(readFile(config.pokemonIni().path()), old);
    EXPECT_EQ(readFile(config.hideShowIni().path()), old);
    EXPECT_FALSE(config.grid());
}

TEST(IniWrite, AResultTheReaderWouldRefuseIsNotWritten) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // A file 12 bytes under the limit: one more record would make it unreadable.
    QByteArray big = "[A]\r\nStart Offset=1\r\n[Pad]\r\nk=";
    // The header up to "k=" is 30 bytes. The padding is the limit minus 12, minus those 30, minus
    // the 2 bytes of the closing CRLF. With the limit of 16777216 that is 16777172 'p's, and the
    // file totals 16777204 bytes.
    big += QByteArray(IniFile::kMaxFileBytes - 12 - big.size() - 2, 'p') + "\r\n";
    ASSERT_EQ(big.size(), IniFile::kMaxFileBytes - 12);
    const QString path = writeFile(dir, "Maps.Ini", big);
    IniFile ini(path);
    // The new section and its two keys need more than the 12 spare bytes, so writeStrings refuses,
    // names the limit, and leaves the file byte for byte.
    EXPECT_FALSE(ini.writeStrings("New map", {{"Start Offset", "4096"}, {"X Size", "10"}}));
    EXPECT_TRUE(ini.errorString().contains("at most 16777216 bytes"))
        << ini.errorString().toStdString();
    EXPECT_TRUE(readFile(path) == big);
    EXPECT_EQ(ini.readInteger("A", "Start Offset"), 1);
    // What still fits is written.
    EXPECT_TRUE(ini.writeString("A", "Start Offset", "2"));
    EXPECT_EQ(ini.readInteger("A", "Start Offset"), 2);
}

// Two processes of the writer helper change the same file at once. Each gets the path, a first
// flag and a count, and the check below expects keys 0 through 255, each holding "flag N".
TEST(IniWrite, TwoRunningCopiesLoseNoneOfEachOthersWrites) {
    QTemporaryDir folder;
    const QString path = writeFile(QDir(folder.path()), "HideShow.ini", "[Hidden/Shown]\r\n");
    constexpr int kEach = 128;
    QProcess first, second;
    first.start(QStringLiteral(TARNWICK_INI_WRITER), {path, "0", QString::number(kEach)});
    second.start(QStringLiteral(TARNWICK_INI_WRITER),
                 {path, QString::number(kEach), QString::number(kEach)});
    // Each process is given up to 60000 ms.
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    const IniSection flags = IniFile(path).readSection("Hidden/Shown");
    int missing = 0;
    for (int flag = 0; flag < 2 * kEach; ++flag)
        if (flags.readString(QString::number(flag)) != QStringLiteral("flag %1").arg(flag))
            ++missing;
    EXPECT_EQ(missing, 0);
    // No lock file is left beside the INI file once both processes are done.
    EXPECT_FALSE(QFileInfo::exists(lockFileName(path)));
}

TEST(IniWrite, ALockHeldTooLongIsSaidAndChangesNothing) {
    QTemporaryDir folder;
    const QString path = writeFile(QDir(folder.path()), "Main.Ini", "[A]\r\n1=x\r\n");
    // A lock of a process that still runs: this test's own, taken through another handle.
    QLockFile held(lockFileName(path));
    ASSERT_TRUE(held.tryLock(0));
    IniFile ini(path);
    // While a live process holds the lock, the write fails with a message naming the file, rather
    // than taking the lock over.
    EXPECT_FALSE(ini.writeString("A", "2", "y"));
    EXPECT_TRUE(ini.errorString().startsWith("Unable to write to " + path));
    EXPECT_TRUE(ini.errorString().contains("has been changing this file"))
        << ini.errorString().toStdString();
    EXPECT_EQ(readFile(path), "[A]\r\n1=x\r\n");
    held.unlock();
    // Once the lock is released, the same IniFile object can write.
    EXPECT_TRUE(ini.writeString("A", "2", "y"));
}

TEST(SafeWrite, LeftoverNamesOfAKilledWriteAreRemovedAndNothingElse) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString rom = writeFile(dir, "rom.gbc", "rom");
    // None of these may be removed: the journal and its set-aside copy, a suffix of eight
    // characters, an empty suffix, a suffix without "new-", and another file's temporary.
    const QStringList kept = {"rom.gbc",
                              "rom.gbc.tarnwick-journal",
                              "rom.gbc.tarnwick-journal.set-aside-20261216-120000",
                              "rom.gbc.tarnwick-new-TOOLONG8",
                              "rom.gbc.tarnwick-new-",
                              "rom.gbc.tarnwick-1abc",
                              "other.gbc.tarnwick-new-1abc"};
    for (const QString& name : kept.mid(1))
        writeFile(dir, name, "x");
    writeFile(dir, "rom.gbc.tarnwick-new-1abc", "new");
    writeFile(dir, "rom.gbc.tarnwick-journal.tarnwick-new-zz9", "journal");
    // Each call removes only its own file's leftover and returns the count: one for the ROM, then
    // one for the journal, whose leftover the ROM's call leaves alone.
    EXPECT_EQ(removeLeftoverTemporaries(rom), 1);
    EXPECT_EQ(removeLeftoverTemporaries(rom + ".tarnwick-journal"), 1);
    QStringList left = entries(dir);
    QStringList expected = kept;
    // Both lists are sorted the same way, so the comparison ignores the order entries returns.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}
