/*
 * Parses the program's arguments into a CommandLine, checks the folder and ROM file it names, and
 * gives the usage text. The parse itself reads no files and stops at the first problem, returning
 * with `error` set. `checkCommandLinePaths` looks up the paths that the parse found on the file
 * system.
 */
#include "core/command_line.h"

#include <QFileInfo>

namespace tarnwick {

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--", every argument is taken as the ROM path, even one that starts with '-'.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            result.showHelp = true;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            result.showVersion = true;
        } else if (!optionsEnded && argument == QLatin1String("--data")) {
            // "--data" as the last argument has no folder to take.
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral("The option --data needs a folder.");
                return result;
            }
            result.dataFolder = arguments[++i];
            // An empty name would silently mean the default folder.
            if (result.dataFolder.isEmpty()) {
                result.error = QStringLiteral("The option --data needs a folder.");
                return result;
            }
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--data="))) {
            // 7 is the length of "--data=", so "--data=maps" gives "maps".
            result.dataFolder = argument.mid(7);
            if (result.dataFolder.isEmpty()) {
                result.error = QStringLiteral("The option --data needs a folder.");
                return result;
            }
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            result.error = QStringLiteral("Unknown option \"%1\".").arg(argument);
            return result;
        } else if (result.romPath.isEmpty()) {
            result.romPath = argument;
        } else {
            result.error =
                QStringLiteral("Only one ROM file can be opened; \"%1\" is one too many.")
                    .arg(argument);
            return result;
        }
    }
    // With no arguments every field keeps its default and `error` stays empty.
    return result;
}

QString checkCommandLinePaths(const CommandLine& commandLine) {
    if (!commandLine.dataFolder.isEmpty()) {
        const QFileInfo folder(commandLine.dataFolder);
        if (!folder.exists())
            return QStringLiteral("The data folder \"%1\" does not exist.")
                .arg(commandLine.dataFolder);
        if (!folder.isDir())
            return QStringLiteral("The data folder \"%1\" is not a folder.")
                .arg(commandLine.dataFolder);
    }
    // Only the paths that were given are checked, and the text of the first failing check is
    // returned.
    if (!commandLine.romPath.isEmpty()) {
        const QFileInfo rom(commandLine.romPath);
        if (!rom.exists())
            return QStringLiteral("The ROM file \"%1\" does not exist.").arg(commandLine.romPath);
        if (!rom.isFile())
            return QStringLiteral("\"%1\" is not a file.").arg(commandLine.romPath);
    }
    return {};
}

QString usageText() {
    return QStringLiteral("Usage: tarnwick [--data DIR] [ROM]\n"
                          "A map editor for Pokemon Gold and Silver ROM images.\n"
                          "\n"
                          "  ROM          load this ROM file at start, as File/Load Rom... would\n"
                          "  --data DIR   read the six INI files and the tile sheets from DIR\n"
                          "               (default: the folder of the tarnwick executable)\n"
                          "  --help       show this text and exit\n"
                          "  --version    show the version and exit\n");
}

} // namespace tarnwick
