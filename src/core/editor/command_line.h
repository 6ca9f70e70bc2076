#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// tarnwick [--data DIR] [--map NAME] [ROM], tarnwick --generate-config OUTDIR ROM,
// tarnwick [--data DIR] --recover ROM, --help, --version.
struct CommandLine {
    QString dataFolder;     // empty: the executable's folder
    QString romPath;        // empty: start without a ROM
    QString mapName;        // empty: no map is opened at start
    QString generateFolder; // non-empty: write a configuration for the ROM there, no window
    bool recover = false;   // bring back the ROM's crash journal and save it, no window
    bool showHelp = false;
    bool showVersion = false;
    QString error; // non-empty when the arguments cannot be used
};

// `arguments` excludes the program name.
CommandLine parseCommandLine(const QStringList& arguments);
// Checks that the named folder and ROM file exist; returns an error text or an empty one.
QString checkCommandLinePaths(const CommandLine& commandLine);
QString usageText();

} // namespace tarnwick
