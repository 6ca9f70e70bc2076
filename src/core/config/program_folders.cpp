/*
 * Decides where the program's data lives and where generated configurations go. findProgramFolders
 * looks for Main.Ini beside the executable. If it is there, or the share tree has no demo, the
 * executable's folder is used in place. Otherwise the program counts as installed:
 * copyMissingFiles copies the installed demo into the user's data folder, and the installed demo
 * is used as it stands when that copy fails. configurationFolderFor stands apart from this and
 * chooses beside the ROM or under the user data folder by whether the ROM's folder can be written.
 */
#include "core/config/program_folders.h"

#include "core/rom/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace tarnwick {

namespace {

const QString kMainIni = QStringLiteral("Main.Ini");
const QString kGuide = QStringLiteral("ReadMe.txt");
const QString kDemoRom = QStringLiteral("Demo.gbc");
// The demo and the guide of an installed program, from its executable's folder.
const QString kShareFromProgram = QStringLiteral(TARNWICK_SHARE_FROM_BIN);
// A demo file larger than this is not one of ours.
constexpr std::int64_t kLargestDemoFile = 64 * 1024 * 1024;

// Returns the path only when it names a regular file; a missing name, or a folder of that name,
// gives an empty string, which callers store as "none".
QString existingFile(const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

// Copies the regular files under `from` that `to` lacks; returns what went wrong, or empty.
QString copyMissingFiles(const QDir& from, const QDir& to) {
    // Walks the regular files of every subfolder; the relative path keeps the tree's shape, so
    // from/sub/x.ini lands at to/sub/x.ini.
    QDirIterator files(from.path(), QDir::Files | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = from.relativeFilePath(source);
        const QString target = to.filePath(relative);
        // An existing target is skipped, never overwritten, so a copy the user has edited survives
        // later runs.
        if (QFileInfo::exists(target))
            continue;
        // The first failure stops the walk; files copied before it stay, and the next run copies
        // only what is still missing.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return QStringLiteral("The folder \"%1\" could not be made.")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        QByteArray content;
        // Each file is read whole, refused above kLargestDemoFile bytes, and only then written.
        if (auto problem =
                readRegularFile(source, kLargestDemoFile, QStringLiteral("the demo file"), content))
            return *problem;
        if (auto problem = writeFileSafely(target, content))
            return *problem;
    }
    return QString();
}

} // namespace

ProgramFolders findProgramFolders(const QString& programFolder, const QString& userDataFolder) {
    ProgramFolders folders;
    // Made absolute first, so that dataFolder and the share path do not depend on the current
    // directory.
    const QDir program(QFileInfo(programFolder).absoluteFilePath());
    folders.dataFolder = program.path();
    const QDir share(QDir::cleanPath(program.filePath(kShareFromProgram)));
    const QDir installedDemo(share.filePath(QStringLiteral("demo")));
    // Main.Ini beside the executable wins even when an install tree also exists; with no installed
    // Main.Ini the executable's folder is used as well.
    if (QFileInfo::exists(program.filePath(kMainIni)) ||
        !QFileInfo::exists(installedDemo.filePath(kMainIni))) {
        folders.userGuide = existingFile(program, kGuide);
        folders.demoRom = existingFile(program, kDemoRom);
        return folders;
    }
    folders.installed = true;
    folders.userGuide = existingFile(share, kGuide);
    const QDir userDemo(QDir(userDataFolder).filePath(QStringLiteral("demo")));
    // An empty user data folder is reported as a problem instead of being taken relative to the
    // current directory.
    folders.problem = userDataFolder.isEmpty()
                          ? QStringLiteral("The system names no folder for the user's data.")
                          : copyMissingFiles(installedDemo, userDemo);
    // On any problem the installed demo is used in place, so dataFolder and demoRom both point
    // into the share tree.
    const QDir used = folders.problem.isEmpty() ? userDemo : installedDemo;
    folders.dataFolder = used.path();
    folders.demoRom = existingFile(used, kDemoRom);
    return folders;
}

QString configurationFolderFor(const QString& romPath, const QString& userDataFolder) {
    const QFileInfo rom(romPath);
    const QString name = rom.fileName() + QStringLiteral(".tarnwick");
    const QFileInfo folder(rom.absolutePath());
    // Beside the ROM is preferred, and with no user folder it is returned even when unwritable.
    // Example: /roms/game.gbc gives /roms/game.gbc.tarnwick, or
    // <user>/configurations/game.gbc.tarnwick when /roms cannot be written.
    if (folder.isWritable() || userDataFolder.isEmpty())
        return rom.absoluteDir().filePath(name);
    return QDir(userDataFolder).filePath(QStringLiteral("configurations/") + name);
}

} // namespace tarnwick
