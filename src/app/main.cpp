#include "core/commands/command_line.h"
#include "core/commands/headless_commands.h"
#include "core/commands/patch_commands.h"
#include "core/commands/recover_command.h"
#include "core/config/program_folders.h"
#include "core/config/rom_folders.h"
#include "core/generator/config_generator.h"
#include "core/rom/native_file_name.h"
#include "gui/application_windows.h"
#include "gui/deferred_icon_style.h"
#include "huge_heap.h"
#include "startup_probe.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Calls a function shortly after the widget's first paint has reached the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then)
        : QObject(widget), then_(std::move(then)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            object->removeEventFilter(this);
            // The paint is flushed to the screen after every widget has painted; a short pause
            // leaves the window system time to show it first.
            QTimer::singleShot(kPause, object, then_);
        }
        return false;
    }

private:
    static constexpr int kPause = 20;
    std::function<void()> then_;
};

// The program's demo and guide; an installed program copies its demo into the user's folder.
tarnwick::ProgramFolders programFolders() {
    const tarnwick::ProgramFolders folders = tarnwick::findProgramFolders(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!folders.problem.isEmpty())
        std::fprintf(stderr,
                     "tarnwick: The demo could not be copied into your folder, so it is "
                     "used where it was installed and cannot be saved there: %s\n",
                     qPrintable(folders.problem));
    return folders;
}

// The data folder: the one named, else the one remembered for the ROM, else the program's.
QDir dataFolderFor(const tarnwick::CommandLine& commandLine, const tarnwick::RomFolders& romFolders,
                   const tarnwick::ProgramFolders& program) {
    QString folder = commandLine.dataFolder;
    if (folder.isEmpty() && !commandLine.romPath.isEmpty())
        folder = romFolders.folderFor(commandLine.romPath);
    if (folder.isEmpty())
        folder = program.dataFolder;
    return QDir(QDir(folder).absolutePath());
}

} // namespace

int main(int argc, char* argv[]) {
    tarnwick::reserveHeapInHugePages();
    // Names the user's folders (~/.local/share/Tarnwick) in windowed and headless runs alike.
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    // The command line is read before any window system is opened, so that --help and the
    // error messages also work without a display.
    // File names are taken as the system gives them, bytes that are not UTF-8 included.
    const QStringList arguments = tarnwick::argumentsFromNative(argc - 1, argv + 1);
    const tarnwick::CommandLine commandLine = tarnwick::parseCommandLine(arguments);
    if (commandLine.showHelp) {
        std::fputs(qPrintable(tarnwick::usageText()), stdout);
        return 0;
    }
    if (commandLine.showVersion) {
        std::printf("Tarnwick %s\n", TARNWICK_VERSION);
        return 0;
    }
    QString problem = commandLine.error;
    if (problem.isEmpty())
        problem = tarnwick::checkCommandLinePaths(commandLine);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "tarnwick: %s\n%s", qPrintable(problem),
                     qPrintable(tarnwick::usageText()));
        return 2;
    }
    if (!commandLine.generateFolder.isEmpty()) {
        // No window: a line per step on the standard output, problems on the error output.
        return tarnwick::generateConfigCommand(
            commandLine.generateFolder, commandLine.romPath,
            [](const QString& line) { std::printf("%s\n", qPrintable(line)); },
            [](const QString& line) { std::fprintf(stderr, "tarnwick: %s\n", qPrintable(line)); });
    }

    if (tarnwick::runsWithoutWindow(commandLine)) {
        // No window and no display: the data folder as for a windowed start, a line for each
        // thing done, problems on the error output.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        QSettings settings(QStringLiteral("Tarnwick"), QStringLiteral("Tarnwick"));
        tarnwick::RomFolders romFolders(&settings);
        const QDir dataFolder = dataFolderFor(commandLine, romFolders, programFolders());
        const tarnwick::Lines out = [](const QString& line) {
            std::printf("%s\n", qPrintable(line));
        };
        const tarnwick::Lines error = [](const QString& line) {
            std::fprintf(stderr, "tarnwick: %s\n", qPrintable(line));
        };
        const tarnwick::RenderOptions render{commandLine.events, commandLine.grid,
                                             commandLine.zoom};
        if (commandLine.diff)
            return tarnwick::diffCommand(dataFolder, commandLine.cleanRom, commandLine.romPath, out,
                                         error);
        if (commandLine.makePatch)
            return tarnwick::makePatchCommand(commandLine.cleanRom, commandLine.romPath,
                                              commandLine.patchOutput, out, error);
        if (commandLine.applyPatch)
            return tarnwick::applyPatchCommand(commandLine.cleanRom, commandLine.patchFile,
                                               commandLine.patchOutput, out, error);
        if (commandLine.recover)
            return tarnwick::recoverCommand(dataFolder, commandLine.romPath, out, error);
        if (commandLine.listMaps)
            return tarnwick::listMapsCommand(dataFolder, commandLine.json, out, error);
        if (!commandLine.renderMap.isEmpty())
            return tarnwick::renderCommand(dataFolder, commandLine.romPath, commandLine.renderMap,
                                           commandLine.outFile, render, out, error);
        if (!commandLine.renderAllFolder.isEmpty())
            return tarnwick::renderAllCommand(dataFolder, commandLine.romPath,
                                              commandLine.renderAllFolder, render, out, error);
        if (!commandLine.renderWorldFolder.isEmpty())
            return tarnwick::renderWorldCommand(
                dataFolder, commandLine.romPath, commandLine.renderWorldFolder,
                commandLine.zoomGiven ? commandLine.zoom : 25, out, error);
        if (commandLine.room)
            return tarnwick::roomCommand(dataFolder, commandLine.romPath, out, error);
        return tarnwick::checkCommand(dataFolder, commandLine.romPath, out, error);
    }

    QApplication application(argc, argv);
    tarnwick::setApplicationIdentity();
    tarnwick::deferStyleIcons();
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    QSettings settings(QStringLiteral("Tarnwick"), QStringLiteral("Tarnwick"));
    tarnwick::RomFolders romFolders(&settings);
    const tarnwick::ProgramFolders program = programFolders();
    tarnwick::CommandLine start = commandLine;
    // The first start of an installed program, from the desktop menu, shows the demo rather
    // than an empty window.
    if (program.installed && start.romPath.isEmpty() && start.dataFolder.isEmpty() &&
        romFolders.recentRoms().isEmpty())
        start.romPath = program.demoRom;
    tarnwick::ApplicationWindows windows(dataFolderFor(start, romFolders, program), nullptr,
                                         tarnwick::ApplicationWindows::Secondary::Later);
    windows.workbench().session().setRomFolders(&romFolders);
    if (!program.userGuide.isEmpty())
        windows.workbench().setUserGuide(program.userGuide);
    if (!start.mapName.isEmpty() &&
        !windows.workbench().session().config().findMap(start.mapName)) {
        std::fprintf(stderr, "tarnwick: No category of %s lists the map \"%s\".\n",
                     qPrintable(QDir::toNativeSeparators(
                         windows.workbench().session().config().mainIni().path())),
                     qPrintable(start.mapName));
        return 2;
    }
    QObject::connect(&windows.mainWindow(), &tarnwick::MainWindow::closed, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    // Where the window was and how the views were zoomed when the program last closed.
    windows.mainWindow().restoreSettings();
    windows.mainWindow().show();
    if (!start.romPath.isEmpty() && windows.workbench().session().loadRomFile(start.romPath)) {
        // The remembered folder is already in use; a Gold or Silver ROM without a configuration
        // is offered one.
        windows.workbench().session().adoptDataFolder(start.romPath, false);
        // The map named, else the one last shown with this ROM, else the folder's first.
        const QString map =
            start.mapName.isEmpty() ? windows.workbench().session().startMap() : start.mapName;
        if (!map.isEmpty() && !windows.workbench().document().hasMap())
            windows.mainWindow().openMap(map);
        // Edits a crash left unsaved are offered back.
        windows.workbench().session().journal().offerRestore();
    }
    // The seven secondary windows are hidden at start: they are made just after the main window
    // is first on screen, so that it shows sooner.
    new AfterFirstPaint(&windows.mainWindow(), [&windows] {
        windows.createSecondaryWindows();
        // The icon once the window is on screen: finding it in the icon theme reads the theme's
        // folders, and the program's own is decoded when it is added.
        QApplication::setWindowIcon(QIcon::fromTheme(
            QStringLiteral(TARNWICK_APP_ID), QIcon(QStringLiteral(":/tarnwick/tarnwick.png"))));
    });
    tarnwick::startup_probe::watchFirstPaint(
        start.mapName.isEmpty()
            ? static_cast<QWidget*>(&windows.mainWindow())
            : windows.mainWindow().findChild<QWidget*>(QStringLiteral("MapBox")));
    return application.exec();
}
