#include "core/command_line.h"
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
        EXPECT_EQ(parsed.error.isEmpty(), !c.error);
        if (c.error)
            continue;
        EXPECT_EQ(parsed.dataFolder, c.dataFolder);
        EXPECT_EQ(parsed.romPath, c.romPath);
        EXPECT_EQ(parsed.showHelp, c.help);
        EXPECT_EQ(parsed.showVersion, c.version);
    }
    EXPECT_TRUE(parseCommandLine({"--frobnicate"}).error.contains("--frobnicate"));
}

TEST(CommandLine, MissingFolderOrRomIsNamed) {
    QTemporaryDir folder;
    const QString rom = tarnwick::testing::writeFile(QDir(folder.path()), "x.gb", "abc");
    EXPECT_TRUE(checkCommandLinePaths(parseCommandLine({"--data", folder.path(), rom})).isEmpty());
    const QString missingRom = folder.filePath("nope.gb");
    EXPECT_TRUE(checkCommandLinePaths(parseCommandLine({missingRom})).contains(missingRom));
    const QString missingFolder = folder.filePath("nowhere");
    EXPECT_TRUE(
        checkCommandLinePaths(parseCommandLine({"--data", missingFolder})).contains(missingFolder));
    EXPECT_FALSE(checkCommandLinePaths(parseCommandLine({folder.path()})).isEmpty());
}

TEST(CommandLine, AFileGivenAsTheDataFolderIsNotAFolder) {
    QTemporaryDir folder;
    const QString file = tarnwick::testing::writeFile(QDir(folder.path()), "Main.Ini", "[A]\n");
    const QString problem = checkCommandLinePaths(parseCommandLine({"--data", file}));
    EXPECT_TRUE(problem.contains(file)) << problem.toStdString();
    EXPECT_TRUE(problem.contains("is not a folder")) << problem.toStdString();
}
