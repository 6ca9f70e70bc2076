#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// tarnwick [--data DIR] [--map NAME] [ROM], tarnwick --generate-config OUTDIR ROM,
// tarnwick [--data DIR] --recover ROM, tarnwick [--data DIR] --list-maps [--json],
// tarnwick [--data DIR] --render MAP --out FILE [--events] [--grid] [--zoom PERCENT] ROM,
// tarnwick [--data DIR] --render-all DIR [--events] [--grid] [--zoom PERCENT] ROM,
// tarnwick [--data DIR] --render-world DIR [--zoom PERCENT] ROM,
// tarnwick [--data DIR] --check ROM, tarnwick [--data DIR] --room ROM, tarnwick [--data DIR] --diff
// CLEAN ROM, tarnwick --make-patch CLEAN ROM OUT, tarnwick --apply-patch CLEAN PATCH OUT, --help,
// --version.
struct CommandLine {
    QString dataFolder;     // empty: the executable's folder
    QString romPath;        // empty: start without a ROM
    QString mapName;        // empty: no map is opened at start
    QString generateFolder; // non-empty: write a configuration for the ROM there, no window
    bool recover = false;   // bring back the ROM's crash journal and save it, no window
    bool listMaps = false;  // print the catalogue, no window
    bool json = false;      // ... as JSON
    QString renderMap;      // non-empty: draw this map into `outFile`, no window
    QString outFile;
    QString renderAllFolder;   // non-empty: draw every map into this folder, no window
    bool events = false;       // draw the event view's picture
    bool grid = false;         // draw the grid
    QString renderWorldFolder; // non-empty: draw the connected maps into this folder, no window
    int zoom = 100;            // percent: 25, 50, 100, 200 or 400
    bool zoomGiven = false;    // --zoom was given (--render-world draws at 25 otherwise)
    bool check = false;        // check the catalogue against the ROM, no window
    bool room = false;         // print the ROM's room, no window
    // The patch commands, no window: what ROM changes against CLEAN; a patch of them written
    // to `patchOutput`; PATCH applied to CLEAN written to `patchOutput`.
    bool diff = false;
    bool makePatch = false;
    bool applyPatch = false;
    QString cleanRom;
    QString patchFile;
    QString patchOutput;
    bool showHelp = false;
    bool showVersion = false;
    QString error; // non-empty when the arguments cannot be used
};

// `arguments` excludes the program name.
CommandLine parseCommandLine(const QStringList& arguments);
// Checks that the named folder and ROM file exist; returns an error text or an empty one.
QString checkCommandLinePaths(const CommandLine& commandLine);
QString usageText();
// Whether the command line runs a command without a window (no display is needed).
bool runsWithoutWindow(const CommandLine& commandLine);

} // namespace tarnwick
