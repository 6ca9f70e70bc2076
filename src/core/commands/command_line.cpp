/*
 * Turns the program's arguments into a CommandLine, checks the paths it names against the file
 * system, and tells whether it runs without a window. `parseCommandLine` works in two passes. A
 * loop sets flags, takes option values and collects the other arguments into `files`. A second
 * block then hands those files out according to the command and refuses options that do not go
 * together, each with its own message. Parsing returns at the first error, so `error` holds one
 * message. `checkCommandLinePaths` likewise returns the text for the first path that fails, or an
 * empty string.
 */
#include "core/commands/command_line.h"

#include "core/rom/native_file_name.h"
#include "core/view/view_zoom.h"

#include <QFileInfo>
#include <algorithm>

namespace tarnwick {

namespace {

// Takes the value of `option` given as "--option VALUE" or "--option=VALUE". Returns false when
// the argument is not this option; an absent or empty value sets `error` (an empty name would
// silently mean the default).
bool takeValue(const QStringList& arguments, qsizetype& i, const QString& option,
               const QString& what, QString& value, QString& error) {
    // An "--option" at the very end of the arguments leaves `value` as it was; with an empty field
    // this is reported below as a missing value.
    const QString& argument = arguments[i];
    if (argument == option) {
        if (i + 1 < arguments.size())
            value = arguments[++i];
    } else if (argument.startsWith(option + QLatin1Char('='))) {
        // The value starts after the option and its '='. For "--out=a.png" the option has 5
        // characters, so mid(6) gives "a.png".
        value = argument.mid(option.size() + 1);
    } else {
        return false;
    }
    // The error is set, yet true is still returned, so the caller knows the option matched and can
    // stop on the error.
    if (value.isEmpty())
        error = QStringLiteral("The option %1 needs %2.").arg(option, what);
    return true;
}

// The suffix is compared without regard to case, so "OUT.BPS" counts; for "out.tar.ips" the suffix
// after the last dot is "ips".
bool isPatchFileName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    return suffix.compare(QLatin1String("bps"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("ips"), Qt::CaseInsensitive) == 0;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    QStringList files; // the arguments that are not options: the ROM, or a command's files
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" no argument is read as an option and each one goes into `files`, so a ROM
        // named "-x.gbc" can still be given.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            result.showHelp = true;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            result.showVersion = true;
        } else if (!optionsEnded && argument == QLatin1String("--recover")) {
            // A flag given twice changes nothing; a value option given twice with values takes the
            // later one.
            result.recover = true;
        } else if (!optionsEnded && argument == QLatin1String("--list-maps")) {
            result.listMaps = true;
        } else if (!optionsEnded && argument == QLatin1String("--json")) {
            result.json = true;
        } else if (!optionsEnded && argument == QLatin1String("--events")) {
            result.events = true;
        } else if (!optionsEnded && argument == QLatin1String("--grid")) {
            result.grid = true;
        } else if (!optionsEnded && argument == QLatin1String("--check")) {
            result.check = true;
        } else if (!optionsEnded && argument == QLatin1String("--room")) {
            result.room = true;
        } else if (!optionsEnded && argument == QLatin1String("--diff")) {
            result.diff = true;
        } else if (!optionsEnded && argument == QLatin1String("--make-patch")) {
            result.makePatch = true;
        } else if (!optionsEnded && argument == QLatin1String("--apply-patch")) {
            result.applyPatch = true;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--render"), QStringLiteral("a map name"),
                             result.renderMap, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--out"), QStringLiteral("a file name"),
                             result.outFile, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--render-all"),
                             QStringLiteral("a folder"), result.renderAllFolder, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--render-world"),
                             QStringLiteral("a folder"), result.renderWorldFolder, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (QString zoom;
                   !optionsEnded && takeValue(arguments, i, QStringLiteral("--zoom"),
                                              QStringLiteral("a percent"), zoom, result.error)) {
            if (!result.error.isEmpty())
                return result;
            bool ok = false;
            result.zoom = zoom.toInt(&ok);
            // `zoomGiven` is set before the value is checked, but a bad value ends the parse with
            // an error anyway.
            result.zoomGiven = true;
            // The percent must be one of ViewZoom::kSteps. Both "150" and "abc" (where toInt fails
            // and `ok` is false) end here.
            if (!ok || !std::count(ViewZoom::kSteps.begin(), ViewZoom::kSteps.end(), result.zoom)) {
                result.error =
                    QStringLiteral("The zoom \"%1\" is not one of 25, 50, 100, 200 and 400.")
                        .arg(zoom);
                return result;
            }
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--data"), QStringLiteral("a folder"),
                             result.dataFolder, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--map"), QStringLiteral("a map name"),
                             result.mapName, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded &&
                   takeValue(arguments, i, QStringLiteral("--generate-config"),
                             QStringLiteral("a folder"), result.generateFolder, result.error)) {
            if (!result.error.isEmpty())
                return result;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            result.error = QStringLiteral("Unknown option \"%1\".").arg(argument);
            return result;
        } else {
            files << argument;
        }
    }
    // The patch commands take their files by position, so they are handled first. Two or more of
    // them are left for the modes check below, which counts them again.
    const int patchCommands = int(result.diff) + int(result.makePatch) + int(result.applyPatch);
    if (patchCommands > 1) {
        // Said below, with the other commands given together.
    } else if (patchCommands == 1) {
        // --diff takes CLEAN and ROM, and the other two also take an output.
        const qsizetype needed = result.diff ? 2 : 3;
        // The command and its file names go into the message, e.g. "The command --diff CLEAN ROM
        // takes 2 files, not 1."
        const QString command = result.diff ? QStringLiteral("--diff CLEAN ROM")
                                : result.makePatch
                                    ? QStringLiteral("--make-patch CLEAN ROM OUT")
                                    : QStringLiteral("--apply-patch CLEAN PATCH OUT");
        if (files.size() != needed) {
            result.error = QStringLiteral("The command %1 takes %2 files, not %3.")
                               .arg(command)
                               .arg(needed)
                               .arg(files.size());
            return result;
        }
        result.cleanRom = files[0];
        (result.applyPatch ? result.patchFile : result.romPath) = files[1];
        if (needed == 3)
            result.patchOutput = files[2];
    } else if (files.size() > 1) {
        result.error = QStringLiteral("Only one ROM file can be opened; \"%1\" is one too many.")
                           .arg(files[1]);
        return result;
    } else if (!files.isEmpty()) {
        result.romPath = files[0];
    }
    // Each command that runs without a window counts one; all must be alone. --list-maps needs no
    // ROM, and the others are checked for one below.
    const int modes = int(!result.generateFolder.isEmpty()) + int(result.recover) +
                      int(result.listMaps) + int(!result.renderMap.isEmpty()) +
                      int(!result.renderAllFolder.isEmpty()) + int(result.check) +
                      int(result.room) + int(!result.renderWorldFolder.isEmpty()) +
                      int(result.diff) + int(result.makePatch) + int(result.applyPatch);
    // `world` is kept apart because --events and --grid are refused with --render-world, while
    // --zoom is allowed with it.
    const bool world = !result.renderWorldFolder.isEmpty();
    const bool rendering =
        !result.renderMap.isEmpty() || !result.renderAllFolder.isEmpty() || world;
    // The checks run in this order and only the first one that fails sets the message. For
    // example, "--render a --check ROM" is reported as too many commands before its missing --out.
    if (modes > 1)
        result.error = QStringLiteral("Only one of --generate-config, --recover, --list-maps, "
                                      "--render, --render-all, --render-world, --check, --room, "
                                      "--diff, --make-patch and --apply-patch can be given.");
    else if ((result.makePatch || result.applyPatch) && !result.dataFolder.isEmpty())
        result.error = QStringLiteral("The options --make-patch and --apply-patch read no data "
                                      "folder; --data goes with the others.");
    else if (result.makePatch && !isPatchFileName(result.patchOutput))
        result.error = QStringLiteral("The patch \"%1\" is written as BPS or IPS: its name ends in "
                                      ".bps or .ips.")
                           .arg(result.patchOutput);
    else if (modes == 1 && !result.mapName.isEmpty() && result.generateFolder.isEmpty() &&
             !result.recover)
        result.error = QStringLiteral("The option --map opens a window; the commands without one "
                                      "name their maps themselves.");
    else if (result.json && !result.listMaps)
        result.error = QStringLiteral("The option --json goes with --list-maps.");
    else if ((result.events || result.grid || result.zoomGiven) && !rendering)
        result.error = QStringLiteral("The options --events, --grid and --zoom go with --render "
                                      "and --render-all.");
    else if ((result.events || result.grid) && world)
        result.error = QStringLiteral("The options --events and --grid go with --render and "
                                      "--render-all.");
    else if (!result.outFile.isEmpty() && result.renderMap.isEmpty())
        result.error = QStringLiteral("The option --out goes with --render.");
    else if (!result.renderMap.isEmpty() && result.outFile.isEmpty())
        result.error = QStringLiteral("The option --render needs --out FILE.png.");
    else if (rendering && result.romPath.isEmpty())
        result.error = QStringLiteral("The options --render, --render-all and --render-world need "
                                      "a ROM file.");
    else if (result.check && result.romPath.isEmpty())
        result.error = QStringLiteral("The option --check needs a ROM file.");
    else if (result.room && result.romPath.isEmpty())
        result.error = QStringLiteral("The option --room needs a ROM file.");
    else if (!result.generateFolder.isEmpty() && result.romPath.isEmpty())
        result.error = QStringLiteral("The option --generate-config needs a ROM file.");
    else if (!result.generateFolder.isEmpty() && !result.mapName.isEmpty())
        result.error =
            QStringLiteral("The options --generate-config and --map do not go together.");
    else if (!result.mapName.isEmpty() && result.romPath.isEmpty())
        result.error = QStringLiteral("The option --map needs a ROM file.");
    else if (result.recover && result.romPath.isEmpty())
        result.error = QStringLiteral("The option --recover needs a ROM file.");
    else if (result.recover && (!result.mapName.isEmpty() || !result.generateFolder.isEmpty()))
        result.error = QStringLiteral("The option --recover goes with neither --map nor "
                                      "--generate-config.");
    // Only a ROM, or nothing at all, leaves `error` empty, with no command set, so the window
    // opens.
    return result;
}

QString checkCommandLinePaths(const CommandLine& commandLine) {
    if (!commandLine.dataFolder.isEmpty()) {
        const QFileInfo folder(commandLine.dataFolder);
        // A folder name that is not UTF-8 is refused before it is looked up and is shown through
        // displayFileName; the other folder messages print the name as given.
        if (hasForeignBytes(commandLine.dataFolder))
            return QStringLiteral("The data folder \"%1\" has a name that is not UTF-8 text; "
                                  "rename it or choose another.")
                .arg(displayFileName(commandLine.dataFolder));
        if (!folder.exists())
            return QStringLiteral("The data folder \"%1\" does not exist.")
                .arg(commandLine.dataFolder);
        if (!folder.isDir())
            return QStringLiteral("The data folder \"%1\" is not a folder.")
                .arg(commandLine.dataFolder);
    }
    // Each entry pairs a reference to its field with a word for the message, so one loop checks
    // the clean ROM, the ROM and the patch, in that order.
    const std::pair<const QString&, const char*> inputs[] = {
        {commandLine.cleanRom, "clean ROM file"},
        {commandLine.romPath, "ROM file"},
        {commandLine.patchFile, "patch file"}};
    for (const auto& [path, what] : inputs) {
        if (path.isEmpty())
            continue;
        const QString shown = displayFileName(path);
        // Every FileKind case either returns or breaks, so only a regular file lets the loop go on
        // to the next input.
        switch (fileKind(path)) {
        case FileKind::Missing:
            // `what` names the kind of file, e.g. "The clean ROM file "a.gbc" does not exist."
            return QStringLiteral("The %1 \"%2\" does not exist.").arg(QLatin1String(what), shown);
        case FileKind::RegularFile:
            break;
        case FileKind::Folder:
        case FileKind::Other:
            return QStringLiteral("\"%1\" is not a file.").arg(shown);
        }
    }
    // The output may not exist yet; only a folder or some other kind of non-file is refused.
    if (!commandLine.patchOutput.isEmpty()) {
        const FileKind output = fileKind(commandLine.patchOutput);
        if (output == FileKind::Folder || output == FileKind::Other)
            return QStringLiteral("\"%1\" is not a file.")
                .arg(displayFileName(commandLine.patchOutput));
        // When the output already exists, its canonical path is compared with each input's. This
        // way "out.gbc" and "./out.gbc", or a symbolic link to the clean ROM, count as the same
        // file.
        for (const QString& input :
             {commandLine.cleanRom, commandLine.romPath, commandLine.patchFile})
            if (!input.isEmpty() && output == FileKind::RegularFile &&
                QFileInfo(input).canonicalFilePath() ==
                    QFileInfo(commandLine.patchOutput).canonicalFilePath())
                return QStringLiteral("The output \"%1\" would replace a file it is made of.")
                    .arg(displayFileName(commandLine.patchOutput));
    }
    return {};
}

QString usageText() {
    return QStringLiteral(
        "Usage: tarnwick [--data DIR] [--map NAME] [ROM]\n"
        "       tarnwick --generate-config OUTDIR ROM\n"
        "       tarnwick [--data DIR] --recover ROM\n"
        "       tarnwick [--data DIR] --list-maps [--json]\n"
        "       tarnwick [--data DIR] --render MAP --out FILE.png [--events] [--grid]\n"
        "                [--zoom PERCENT] ROM\n"
        "       tarnwick [--data DIR] --render-all DIR [--events] [--grid] [--zoom PERCENT] ROM\n"
        "       tarnwick [--data DIR] --render-world DIR [--zoom PERCENT] ROM\n"
        "       tarnwick [--data DIR] --check ROM\n"
        "       tarnwick [--data DIR] --room ROM\n"
        "       tarnwick [--data DIR] --diff CLEAN ROM\n"
        "       tarnwick --make-patch CLEAN ROM OUT.bps|OUT.ips\n"
        "       tarnwick --apply-patch CLEAN PATCH OUT\n"
        "A map editor for Pokemon Gold, Silver and Crystal ROM images.\n"
        "\n"
        "  ROM                     load this ROM file at start, as File/Load Rom... would\n"
        "  --data DIR              read the six INI files and the tile sheets from DIR\n"
        "                          (default: the folder of the tarnwick executable)\n"
        "  --map NAME              open the map NAME of the catalogue at start (needs ROM)\n"
        "  --generate-config OUTDIR\n"
        "                          write the six INI files and the tile sheets for a Gold,\n"
        "                          Silver or Crystal ROM into OUTDIR and exit, without a window\n"
        "  --recover               bring back the unsaved edits that a run which did not\n"
        "                          end left in ROM's crash journal, save ROM and exit,\n"
        "                          without a window\n"
        "  --list-maps             print every category and its maps, a line each\n"
        "                          (category, a tab, the map) and exit; --json prints\n"
        "                          them as JSON with their records\n"
        "  --render MAP --out FILE.png\n"
        "                          draw the map as the map view does into FILE.png and exit\n"
        "  --render-all DIR        draw every map into DIR/<map name>.png and exit\n"
        "  --render-world DIR      draw each group of maps joined by their connections into\n"
        "                          DIR/<first map>.png, their places into DIR/world.json,\n"
        "                          and exit (--zoom: 25 percent unless given)\n"
        "  --events, --grid, --zoom PERCENT\n"
        "                          with --render and --render-all: the event view, the\n"
        "                          grid, and 25, 50, 100 (the default), 200 or 400 percent\n"
        "  --check                 check every map, tileset, event and encounter table of\n"
        "                          the catalogue against ROM, a line for each that does\n"
        "                          not fit, tables that overlap, events pointers that\n"
        "                          Events.ini does not follow, and exit (status 1 when any)\n"
        "  --room                  print the free bytes of each bank of ROM and the tables\n"
        "                          Tarnwick placed there, and exit\n"
        "  --diff CLEAN ROM        print what ROM changes against the clean ROM CLEAN, a\n"
        "                          line for each map, tileset, patch and other range of\n"
        "                          bytes, then a summary, and exit\n"
        "  --make-patch CLEAN ROM OUT\n"
        "                          write what ROM changes against CLEAN as the patch OUT\n"
        "                          (BPS or IPS by its name) and exit\n"
        "  --apply-patch CLEAN PATCH OUT\n"
        "                          apply the BPS or IPS patch PATCH to CLEAN, write the ROM\n"
        "                          made to OUT and exit; a BPS is checked against CLEAN\n"
        "                          first (status 1 when it is refused)\n"
        "  --help                  show this text and exit\n"
        "  --version               show the version and exit\n");
}

// Tests exactly the eleven commands that parseCommandLine counts as modes; --help and --version
// are not among them.
bool runsWithoutWindow(const CommandLine& commandLine) {
    return !commandLine.generateFolder.isEmpty() || commandLine.recover || commandLine.listMaps ||
           !commandLine.renderMap.isEmpty() || !commandLine.renderAllFolder.isEmpty() ||
           !commandLine.renderWorldFolder.isEmpty() || commandLine.check || commandLine.room ||
           commandLine.diff || commandLine.makePatch || commandLine.applyPatch;
}

} // namespace tarnwick
