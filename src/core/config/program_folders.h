#pragma once

#include <QString>

namespace tarnwick {

// Where the program's own data lies. Two layouts are known:
//  - a build or unpacked folder: the demo data (Main.Ini and the rest) and ReadMe.txt beside
//    the executable, used in place;
//  - an install tree: the executable in <prefix>/bin, the demo in <prefix>/share/tarnwick/demo
//    and the user guide in <prefix>/share/tarnwick/ReadMe.txt. The install tree is never written
//    to: the demo is copied into the user's data folder and used from there, so that its ROM
//    and INI files can be edited and saved like any other.
struct ProgramFolders {
    QString dataFolder;     // the data folder used when none is named or remembered
    QString userGuide;      // the program's user guide, or empty when it has none
    QString demoRom;        // the demo ROM in dataFolder, or empty when there is none
    bool installed = false; // the program runs from an install tree
    QString problem;        // why the demo could not be copied for the user, or empty
};

// Finds the layout of the program in `programFolder` (the executable's folder). For an install
// tree, copies the demo into `<userDataFolder>/demo` file by file, writing only files that are
// not there yet, so that the user's edits of an earlier copy are kept. When the copy fails the
// installed demo is used as it is and `problem` says why.
ProgramFolders findProgramFolders(const QString& programFolder, const QString& userDataFolder);

// The folder a configuration generated from `romPath` is offered in: "<rom name>.tarnwick"
// beside the ROM, or in `userDataFolder` when the ROM's folder cannot be written (a ROM on a
// read-only disk or in a system folder).
QString configurationFolderFor(const QString& romPath, const QString& userDataFolder);

} // namespace tarnwick
