/*
 * Tests parseCommandLine, which turns the argument list into a CommandLine of paths, flags and an
 * error text. It also tests checkCommandLinePaths, which checks the named paths on disk, and
 * runsWithoutWindow, which picks out the commands that need no window. Each table pairs an
 * argument list with the expected fields, or with a fragment the error must contain. An empty
 * error means the line parsed.
 */
#include "core/commands/command_line.h"
#include "rom_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;

TEST(CommandLine, ParsesEveryForm) {
    struct Case {
        QStringList arguments;
        QString dataFolder;
        QString romPath;
        bool help;
        bool version;
        bool error;
    };
    // Options take their value from the next argument or after =. A single positional argument is
    // the ROM, and the argument after -- is positional even when it starts with a dash.
    const Case cases[] = {
        {{}, {}, {}, false, false, false},
        {{"rom.gbc"}, {}, "rom.gbc", false, false, false},
        {{"--data", "/d", "rom.gbc"}, "/d", "rom.gbc", false, false, false},
        {{"rom.gbc", "--data=/d"}, "/d", "rom.gbc", false, false, false},
        {{"--help"}, {}, {}, true, false, false},
        {{"-h"}, {}, {}, true, false, false},
        {{"--version"}, {}, {}, false, true, false},
        {{"--", "-odd-name.gb"}, {}, "-odd-name.gb", false, false, false},
        {{"--frobnicate"}, {}, {}, false, false, true},
        {{"--data"}, {}, {}, false, false, true},
        {{"--data="}, {}, {}, false, false, true},
        {{"--data", ""}, {}, {}, false, false, true},
        {{"a.gb", "b.gb"}, {}, "a.gb", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine parsed = parseCommandLine(c.arguments);
        // The error text is empty exactly when the line is good, and the other fields are checked
        // only then.
        EXPECT_EQ(parsed.error.isEmpty(), !c.error);
        if (c.error)
            continue;
        EXPECT_EQ(parsed.dataFolder, c.dataFolder);
        EXPECT_EQ(parsed.romPath, c.romPath);
        EXPECT_EQ(parsed.showHelp, c.help);
        EXPECT_EQ(parsed.showVersion, c.version);
    }
    // The error names the unknown option.
    EXPECT_TRUE(parseCommandLine({"--frobnicate"}).error.contains("--frobnicate"));
}

TEST(CommandLine, MissingFolderOrRomIsNamed) {
    QTemporaryDir folder;
    const QString rom = tarnwick::testing::writeFile(QDir(folder.path()), "x.gb", "abc");
    // An existing folder and ROM give an empty problem text.
    EXPECT_TRUE(checkCommandLinePaths(parseCommandLine({"--data", folder.path(), rom})).isEmpty());
    const QString missingRom = folder.filePath("nope.gb");
    EXPECT_TRUE(checkCommandLinePaths(parseCommandLine({missingRom})).contains(missingRom));
    const QString missingFolder = folder.filePath("nowhere");
    EXPECT_TRUE(
        checkCommandLinePaths(parseCommandLine({"--data", missingFolder})).contains(missingFolder));
    // A folder given as the ROM is also a problem.
    EXPECT_FALSE(checkCommandLinePaths(parseCommandLine({folder.path()})).isEmpty());
}

TEST(CommandLine, AFileGivenAsTheDataFolderIsNotAFolder) {
    QTemporaryDir folder;
    const QString file = tarnwick::testing::writeFile(QDir(folder.path()), "Main.Ini", "[A]\n");
    // The data folder must be a folder, not just a path that exists.
    const QString problem = checkCommandLinePaths(parseCommandLine({"--data", file}));
    EXPECT_TRUE(problem.contains(file)) << problem.toStdString();
    EXPECT_TRUE(problem.contains("is not a folder")) << problem.toStdString();
}

TEST(CommandLine, MapAndGenerateOptions) {
    struct Case {
        QStringList arguments;
        QString mapName;
        QString generateFolder;
        QString error; // part of the message, empty when the line is good
    };
    // --map and --generate-config each need a value and a ROM and exclude each other. --recover
    // needs a ROM and goes with neither of them.
    const Case cases[] = {
        {{"--map", "NEW BARK TOWN 1", "rom.gbc"}, "NEW BARK TOWN 1", {}, {}},
        {{"rom.gbc", "--map=Route 1"}, "Route 1", {}, {}},
        {{"--generate-config", "out", "rom.gbc"}, {}, "out", {}},
        {{"--generate-config=out", "rom.gbc"}, {}, "out", {}},
        {{"--map", "Route 1"}, {}, {}, "--map needs a ROM"},
        {{"--map"}, {}, {}, "--map needs a map name"},
        {{"--map=", "rom.gbc"}, {}, {}, "--map needs a map name"},
        {{"--generate-config", "out"}, {}, {}, "--generate-config needs a ROM"},
        {{"--generate-config", "", "rom.gbc"}, {}, {}, "--generate-config needs a folder"},
        {{"--generate-config", "out", "--map", "A", "rom.gbc"}, {}, {}, "do not go together"},
        {{"--recover", "rom.gbc"}, {}, {}, {}},
        {{"--recover"}, {}, {}, "--recover needs a ROM"},
        {{"--recover", "--map", "A", "rom.gbc"}, {}, {}, "goes with neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine parsed = parseCommandLine(c.arguments);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
            continue;
        }
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.mapName, c.mapName);
        EXPECT_EQ(parsed.generateFolder, c.generateFolder);
        // Every good line here names rom.gbc as the ROM.
        EXPECT_EQ(parsed.romPath, "rom.gbc");
        // recover is set exactly when --recover appears.
        EXPECT_EQ(parsed.recover, c.arguments.contains("--recover"));
    }
}

TEST(CommandLine, CommandsWithoutAWindow) {
    struct Case {
        QStringList arguments;
        QString error; // part of the message, empty when the line is good
    };
    // --json needs --list-maps, and --out and --grid need --render. --zoom accepts 400 and 25 but
    // not 30 or big. --check, --list-maps and the patch commands exclude each other. A patch
    // output must end in .bps or .ips, in either letter case.
    const Case cases[] = {
        {{"--list-maps"}, {}},
        {{"--list-maps", "--json"}, {}},
        {{"--json"}, "--json goes with --list-maps"},
        {{"--render", "Route 1", "--out", "a.png", "rom.gbc"}, {}},
        {{"--render=Route 1", "--out=a.png", "--events", "--grid", "--zoom", "400", "rom.gbc"}, {}},
        {{"--render", "Route 1", "rom.gbc"}, "--render needs --out"},
        {{"--render", "Route 1", "--out", "a.png"}, "need a ROM file"},
        {{"--out", "a.png", "rom.gbc"}, "--out goes with --render"},
        {{"--render", "A", "--out", "a.png", "--zoom", "30", "rom.gbc"}, "\"30\" is not one of"},
        {{"--render", "A", "--out", "a.png", "--zoom", "big", "rom.gbc"}, "\"big\" is not one of"},
        {{"--render-all", "pictures", "--zoom=25", "rom.gbc"}, {}},
        {{"--render-all", "pictures"}, "need a ROM file"},
        {{"--grid", "rom.gbc"}, "go with --render"},
        {{"--check", "rom.gbc"}, {}},
        {{"--check"}, "--check needs a ROM"},
        {{"--check", "--list-maps", "rom.gbc"}, "Only one of"},
        {{"--check", "--map", "A", "rom.gbc"}, "--map opens a window"},
        {{"--diff", "clean.gb", "rom.gbc"}, {}},
        {{"--data", "folder", "--diff", "clean.gb", "rom.gbc"}, {}},
        {{"--diff", "rom.gbc"}, "--diff CLEAN ROM takes 2 files, not 1"},
        {{"--make-patch", "clean.gb", "rom.gbc", "out.BPS"}, {}},
        {{"--make-patch", "clean.gb", "rom.gbc", "out.ips"}, {}},
        {{"--make-patch", "clean.gb", "rom.gbc", "out.txt"}, "ends in .bps or .ips"},
        {{"--make-patch", "clean.gb", "rom.gbc"}, "takes 3 files, not 2"},
        {{"--make-patch", "--data", "d", "clean.gb", "rom.gbc", "o.bps"}, "read no data folder"},
        {{"--apply-patch", "clean.gb", "hack.bps", "out.gb"}, {}},
        {{"--apply-patch", "clean.gb", "hack.bps", "out.gb", "more"}, "takes 3 files, not 4"},
        {{"--apply-patch", "--diff", "a", "b", "c"}, "Only one of"},
        {{"--diff", "--map", "A", "clean.gb", "rom.gbc"}, "--map opens a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine parsed = parseCommandLine(c.arguments);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
            continue;
        }
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        // Each good line here runs without opening a window.
        EXPECT_TRUE(runsWithoutWindow(parsed));
    }
    // The files of each patch command in their places.
    const CommandLine made = parseCommandLine({"--make-patch", "c.gb", "r.gbc", "o.bps"});
    EXPECT_EQ(made.cleanRom, "c.gb");
    EXPECT_EQ(made.romPath, "r.gbc");
    EXPECT_EQ(made.patchOutput, "o.bps");
    // --apply-patch takes the clean ROM, the patch and the output, and sets no ROM path.
    const CommandLine applied = parseCommandLine({"--apply-patch", "c.gb", "p.ips", "o.gb"});
    EXPECT_EQ(applied.cleanRom, "c.gb");
    EXPECT_EQ(applied.patchFile, "p.ips");
    EXPECT_EQ(applied.patchOutput, "o.gb");
    EXPECT_TRUE(applied.romPath.isEmpty());
    const CommandLine render = parseCommandLine(
        {"--render=Route 1", "--out=a.png", "--events", "--zoom", "400", "rom.gbc"});
    EXPECT_EQ(render.renderMap, "Route 1");
    EXPECT_EQ(render.outFile, "a.png");
    EXPECT_TRUE(render.events);
    // --grid was not given, so it stays off.
    EXPECT_FALSE(render.grid);
    EXPECT_EQ(render.zoom, 400);
    // A ROM on its own opens a window.
    EXPECT_FALSE(runsWithoutWindow(parseCommandLine({"rom.gbc"})));
}
