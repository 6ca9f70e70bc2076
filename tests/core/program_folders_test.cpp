// Where the program finds its demo and guide, built or installed, and where a configuration
// made from a ROM goes.
#include "core/config/program_folders.h"
#include "rom_fixture.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Returning a marker instead of an empty array on failure keeps a missing file from passing for
// one that should be empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file under a folder with its size and time, to see that nothing there changed.
QStringList snapshot(const QString& folder) {
    // Folders are listed as well as files, so a folder made or removed inside the tree also
    // changes the snapshot; the list is sorted so the order the iterator walks in does not matter.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

// A prefix with bin/ and the program's shared folder, as an install lays them out.
struct InstallTree {
    QTemporaryDir root;
    QString bin = root.filePath("usr/bin");
    // The shared folder is built from bin plus the same relative path the program is compiled
    // with, and cleaned, so it matches the path findProgramFolders works out from its bin
    // argument.
    QString share =
        QDir::cleanPath(root.filePath("usr/bin") + u'/' + QStringLiteral(TARNWICK_SHARE_FROM_BIN));
    QString demo = share + QStringLiteral("/demo");
    // The user's folder lies outside usr, so a snapshot of usr does not see the copy made for the
    // user.
    QString user = root.filePath("home/.local/share/Tarnwick");

    // The demo has a subfolder, so copying it must reach files below its top level; the guide sits
    // in the shared folder, not in the demo.
    InstallTree() {
        QDir().mkpath(bin);
        QDir().mkpath(demo + QStringLiteral("/Tiles"));
        writeFile(QDir(demo), "Main.Ini", "[Main]\r\n");
        writeFile(QDir(demo), "Demo.gbc", QByteArray(1024, '\x5A'));
        writeFile(QDir(demo + "/Tiles"), "Outdoor.bmp", "BM tiles");
        writeFile(QDir(share), "ReadMe.txt", "the guide");
    }
};

// Main.Ini beside the program marks a build folder; its data is used where it is, and the user
// folder is not even created.
TEST(ProgramFolders, BuildFolderIsUsedInPlace) {
    QTemporaryDir bin;
    writeFile(QDir(bin.path()), "Main.Ini", "[Main]\r\n");
    writeFile(QDir(bin.path()), "Demo.gbc", "rom");
    writeFile(QDir(bin.path()), "ReadMe.txt", "guide");
    const ProgramFolders folders = findProgramFolders(bin.path(), bin.filePath("user"));
    EXPECT_FALSE(folders.installed);
    EXPECT_EQ(folders.dataFolder, bin.path());
    EXPECT_EQ(folders.userGuide, bin.filePath("ReadMe.txt"));
    EXPECT_EQ(folders.demoRom, bin.filePath("Demo.gbc"));
    EXPECT_TRUE(folders.problem.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bin.filePath("user")));
}

// With nothing beside the program it is still the data folder, and the guide and demo are left
// empty rather than pointing at files that do not exist.
TEST(ProgramFolders, FolderWithoutDataKeepsTheProgramFolder) {
    QTemporaryDir bin;
    const ProgramFolders folders = findProgramFolders(bin.path(), bin.filePath("user"));
    EXPECT_FALSE(folders.installed);
    EXPECT_EQ(folders.dataFolder, bin.path());
    EXPECT_TRUE(folders.userGuide.isEmpty());
    EXPECT_TRUE(folders.demoRom.isEmpty());
}

// The install tree is snapshotted before the first call and compared after the second, so neither
// the first copy nor the repair writes into it.
TEST(ProgramFolders, InstalledDemoIsCopiedForTheUserAndTheInstallTreeIsLeftAlone) {
    InstallTree tree;
    const QStringList installed = snapshot(tree.root.filePath("usr"));
    const ProgramFolders folders = findProgramFolders(tree.bin, tree.user);
    ASSERT_TRUE(folders.problem.isEmpty()) << folders.problem.toStdString();
    EXPECT_TRUE(folders.installed);
    EXPECT_EQ(folders.dataFolder, tree.user + "/demo");
    EXPECT_EQ(folders.demoRom, tree.user + "/demo/Demo.gbc");
    EXPECT_EQ(folders.userGuide, tree.share + "/ReadMe.txt");
    EXPECT_EQ(readAll(tree.user + "/demo/Demo.gbc"), QByteArray(1024, '\x5A'));
    EXPECT_EQ(readAll(tree.user + "/demo/Tiles/Outdoor.bmp"), "BM tiles");
    EXPECT_EQ(readAll(tree.user + "/demo/Main.Ini"), "[Main]\r\n");

    // The user's edits of the copy stay; a file the user lost comes back.
    writeFile(QDir(tree.user + "/demo"), "Main.Ini", "[Main]\r\nedited=1\r\n");
    // The second call keeps the edited Main.Ini and restores only the missing bitmap, so files
    // that exist in the copy are not overwritten.
    QFile::remove(tree.user + "/demo/Tiles/Outdoor.bmp");
    const ProgramFolders again = findProgramFolders(tree.bin, tree.user);
    EXPECT_EQ(again.dataFolder, folders.dataFolder);
    EXPECT_EQ(readAll(tree.user + "/demo/Main.Ini"), "[Main]\r\nedited=1\r\n");
    EXPECT_EQ(readAll(tree.user + "/demo/Tiles/Outdoor.bmp"), "BM tiles");
    EXPECT_EQ(snapshot(tree.root.filePath("usr")), installed);
}

TEST(ProgramFolders, DemoThatCannotBeCopiedIsUsedWhereInstalledAndSaysWhy) {
    InstallTree tree;
    // A file where the user's data folder should be: no folder can be made inside it.
    QDir().mkpath(QFileInfo(tree.user).absolutePath());
    // A plain file named like the user's data folder makes every folder under that path impossible
    // to create, which forces the fallback to the installed demo along with a reason.
    writeFile(QDir(QFileInfo(tree.user).absolutePath()), "Tarnwick", "in the way");
    const ProgramFolders folders = findProgramFolders(tree.bin, tree.user);
    EXPECT_TRUE(folders.installed);
    EXPECT_EQ(folders.dataFolder, tree.demo);
    EXPECT_EQ(folders.demoRom, tree.demo + "/Demo.gbc");
    EXPECT_TRUE(folders.problem.contains("could not be made")) << folders.problem.toStdString();
}

TEST(ProgramFolders, ConfigurationGoesBesideTheRomUnlessItsFolderIsReadOnly) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("roms");
    const QString rom = writeFile(QDir(root.filePath("roms")), "gold.gbc", "rom");
    EXPECT_EQ(configurationFolderFor(rom, root.filePath("user")),
              root.filePath("roms/gold.gbc.tarnwick"));

    // Write permission is taken away, but a user such as root may still write, so this is checked
    // and the test skips rather than fails when it happens.
    QFile::setPermissions(root.filePath("roms"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool readOnly = !QFileInfo(root.filePath("roms")).isWritable();
    const QString folder = configurationFolderFor(rom, root.filePath("user"));
    // Permissions are restored before any skip, so the temporary folder can still be deleted.
    QFile::setPermissions(root.filePath("roms"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!readOnly)
        GTEST_SKIP() << "the system lets this user write into a read-only folder";
    EXPECT_EQ(folder, root.filePath("user/configurations/gold.gbc.tarnwick"));
}

} // namespace
