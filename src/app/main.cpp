#include "core/command_line.h"
#include "gui/application_windows.h"
#include "startup_probe.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The command line is read before any window system is opened, so that --help and the
    // error messages also work without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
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

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));

    const QDir dataFolder(commandLine.dataFolder.isEmpty() ? QApplication::applicationDirPath()
                                                           : commandLine.dataFolder);
    tarnwick::ApplicationWindows windows(QDir(dataFolder.absolutePath()));
    if (!commandLine.mapName.isEmpty() && !windows.editor().config().findMap(commandLine.mapName)) {
        std::fprintf(
            stderr, "tarnwick: No category of %s lists the map \"%s\".\n",
            qPrintable(QDir::toNativeSeparators(windows.editor().config().mainIni().path())),
            qPrintable(commandLine.mapName));
        return 2;
    }
    QObject::connect(&windows.mainWindow(), &tarnwick::MainWindow::closed, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    windows.mainWindow().show();
    if (!commandLine.romPath.isEmpty() && windows.editor().loadRomFile(commandLine.romPath) &&
        !commandLine.mapName.isEmpty())
        windows.mainWindow().openMap(commandLine.mapName);
    tarnwick::startup_probe::watchFirstPaint(
        commandLine.mapName.isEmpty()
            ? static_cast<QWidget*>(&windows.mainWindow())
            : windows.mainWindow().findChild<QWidget*>(QStringLiteral("MapBox")));
    return application.exec();
}
