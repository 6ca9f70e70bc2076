/*
 * Tests the editor's configuration generator and the folders it remembers for each ROM. The tests
 * drive it two ways: through the editor session, where a ScriptedPrompter supplies file names and
 * Yes/No answers and records what was shown, and through generateConfigCommand, where each output
 * or error line goes to a callback and the return value is the exit status. They check the folder
 * the generator writes and when the session switches to it. A failed or refused run must leave the
 * target folder byte for byte as it was, and the ROM being read must stay untouched.
 */
#include "core/generator/config_generator.h"
#include "core/rom/safe_file.h"
#include "core/workbench/workbench.h"
#include "gold_silver_fixture.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"
#include "small_disk.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// An editor on a data folder that knows nothing of Gold ("Other/Elsewhere" at 0x24000), with the
// synthetic Gold ROM written beside it.
class GenerateTest : public ::testing::Test {
protected:
    // Everything each test writes lives under this temporary folder, so every test starts empty.
    // The declaration order matters: top and dataFolder are built from root, and editor comes
    // after config and prompter, which it holds by reference, so it is destroyed before them.
    QTemporaryDir root;
    QDir top{root.path()};
    QString dataFolder = top.filePath("data");
    SyntheticGoldRom gold;
    QString romPath;
    std::unique_ptr<Config> config;
    // Queued fileNames and answers are used up in order by the session's dialogs and questions;
    // shown and dialogs record what was displayed, for the checks.
    ScriptedPrompter prompter;
    std::unique_ptr<Workbench> editor;

    void SetUp() override {
        top.mkdir("data");
        // The starting folder names one map, "Elsewhere", in the category "Other". A categories()
        // result of {"Other"} therefore shows that the session is still on this folder and not on
        // a generated one.
        writeFile(QDir(dataFolder), "Main.Ini", "[Other]\r\n1=Elsewhere\r\n");
        writeFile(QDir(dataFolder), "Maps.Ini",
                  "[Elsewhere]\r\nStart Offset=$24000\r\nX Size=2\r\nY Size=2\r\nTileset=1\r\n");
        romPath = writeFile(top, "gold.gbc", gold.bytes());
        // The Config must exist before the Workbench, which reads from it.
        config = std::make_unique<Config>(QDir(dataFolder));
        editor = std::make_unique<Workbench>(*config, prompter);
    }

    // Collects the text of every message shown so far, in order.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& shown : prompter.shown)
            texts << shown.text;
        return texts;
    }
};

} // namespace

TEST_F(GenerateTest, TheMenuCommandWritesTheFolderAndSwitchesToIt) {
    // With no ROM loaded, the command only shows a message and opens no file dialog.
    editor->session().generateConfiguration();
    EXPECT_EQ(prompter.lastText(), "Load a Pokémon Gold, Silver or Crystal rom first.");

    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    const QString target = top.filePath("gold config");
    // An empty file name stands for a cancelled dialog: the command returns false and creates
    // nothing.
    prompter.fileNames.push_back(QString()); // cancelled: nothing happens
    EXPECT_FALSE(editor->session().generateConfiguration());
    EXPECT_FALSE(QFileInfo::exists(target));
    // The dialog proposes a folder beside the ROM, named after the ROM file with ".tarnwick"
    // appended.
    EXPECT_EQ(prompter.dialogs.last().title, RomSession::kGenerateTitle);
    EXPECT_EQ(prompter.dialogs.last().fileName, top.filePath("gold.gbc.tarnwick"));

    bool switched = false;
    // The handler is connected before generating, so the dataFolderChanged signal sent during the
    // switch is seen.
    QObject::connect(&editor->session(), &RomSession::dataFolderChanged, [&] { switched = true; });
    prompter.fileNames.push_back(target);
    // This Yes answers the closing question, "Use this folder as the data folder now?".
    prompter.answers.push_back(Prompter::Answer::Yes);
    ASSERT_TRUE(editor->session().generateConfiguration());
    EXPECT_TRUE(prompter.lastText().startsWith("Wrote the configuration of Pokémon Gold into"))
        << prompter.lastText().toStdString();
    EXPECT_TRUE(prompter.lastText().endsWith("Use this folder as the data folder now?"));
    EXPECT_TRUE(switched);
    // After the switch, the categories come from the generated Maps.Ini, and the new folder is
    // remembered under the ROM's path.
    EXPECT_EQ(editor->session().categories(), QStringList({"NEW BARK TOWN", "ROUTE 29"}));
    EXPECT_EQ(editor->session().romFolders().folderFor(romPath), QDir(target).absolutePath());
    EXPECT_TRUE(editor->session().chooseMap("ROUTE 29"));
    // The generated tile sheets go under Tiles/ with two-digit tileset numbers.
    EXPECT_TRUE(QFileInfo(QDir(target).filePath("Tiles/Tileset02.bmp")).isFile());
}

TEST_F(GenerateTest, OtherRomsAreRefusedWithWhatWasFound) {
    QByteArray crystal = gold.bytes();
    // Offset 0x134 is the title field of the Game Boy cartridge header. Writing "PM_CRYSTAL"
    // there, padded with one zero byte to 11 bytes, makes the ROM identify as something other than
    // Gold. It is refused before any file dialog, and the message quotes the title it found.
    crystal.replace(0x134, 11, QByteArray("PM_CRYSTAL\0", 11));
    ASSERT_TRUE(editor->session().loadRomFile(writeFile(top, "crystal.gbc", crystal)));
    EXPECT_FALSE(editor->session().generateConfiguration());
    EXPECT_TRUE(prompter.lastText().contains("PM_CRYSTAL"));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

TEST_F(GenerateTest, AFolderWithOtherFilesIsOnlyUsedWhenTheUserSaysSo) {
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    top.mkdir("mine");
    const QString mine = top.filePath("mine");
    writeFile(QDir(mine), "letter.txt", "keep me");

    prompter.fileNames.push_back(mine);
    // The first question asks whether to write into a folder that holds other files and names
    // them. No stops the run with the folder unchanged.
    prompter.answers.push_back(Prompter::Answer::No);
    EXPECT_FALSE(editor->session().generateConfiguration());
    EXPECT_TRUE(prompter.lastText().contains("letter.txt"));
    EXPECT_EQ(QDir(mine).entryList(QDir::Files), QStringList({"letter.txt"}));

    prompter.fileNames.push_back(mine);
    prompter.answers.push_back(Prompter::Answer::Yes);
    // The first Yes allows writing into the folder; the second answer declines the switch. The
    // existing file survives, the session stays on "Other", and nothing is remembered for the ROM.
    prompter.answers.push_back(Prompter::Answer::No); // written, but not switched to
    EXPECT_TRUE(editor->session().generateConfiguration());
    EXPECT_TRUE(QFileInfo(QDir(mine).filePath("Main.Ini")).isFile());
    EXPECT_EQ(readFile(QDir(mine).filePath("letter.txt")), "keep me");
    EXPECT_EQ(editor->session().categories(), QStringList({"Other"}));
    EXPECT_TRUE(editor->session().romFolders().folderFor(romPath).isEmpty());
}

TEST_F(GenerateTest, ALoadedGoldRomIsOfferedItsOwnConfigurationOnce) {
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    // No declines the offer to build this ROM's own configuration, so the session keeps the
    // "Other" folder.
    prompter.answers.push_back(Prompter::Answer::No);
    editor->session().adoptDataFolder(romPath, true);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("This is Pokémon Gold, but the data folder"));
    EXPECT_EQ(editor->session().categories(), QStringList({"Other"}));
    // Once declined, it is not asked again.
    editor->session().adoptDataFolder(romPath, true);
    EXPECT_EQ(prompter.shown.size(), 1);

    // Another copy of the ROM is asked about, and Yes makes the folder beside it.
    const QString copy = writeFile(top, "copy.gbc", gold.bytes());
    // The decline is tied to the first ROM's path, so a copy of the same bytes at another path is
    // asked about again.
    ASSERT_TRUE(editor->session().loadRomFile(copy));
    editor->session().adoptDataFolder(copy, true);
    // Accepting builds the configuration beside the copy, as copy.gbc.tarnwick, without a file
    // dialog, then switches to it and remembers it for the copy.
    const QString beside = top.filePath("copy.gbc.tarnwick");
    EXPECT_TRUE(QFileInfo(QDir(beside).filePath("Maps.Ini")).isFile());
    EXPECT_EQ(editor->session().categories(), QStringList({"NEW BARK TOWN", "ROUTE 29"}));
    EXPECT_EQ(editor->session().romFolders().folderFor(copy), beside);
    EXPECT_TRUE(prompter.lastText().startsWith("Wrote the configuration"))
        << prompter.lastText().toStdString();

    // A data folder that has the ROM's maps is not questioned.
    const auto asked = prompter.shown.size();
    // The current data folder is now copy.gbc.tarnwick, which already has this ROM's maps, so
    // adopting it for a third copy shows nothing.
    const QString third = writeFile(top, "third.gbc", gold.bytes());
    ASSERT_TRUE(editor->session().loadRomFile(third));
    editor->session().adoptDataFolder(third, true);
    EXPECT_EQ(prompter.shown.size(), asked);
}

TEST_F(GenerateTest, TheRememberedFolderIsUsedAgainThroughTheSettings) {
    QTemporaryDir settingsFolder;
    const QString settingsFile = QDir(settingsFolder.path()).filePath("tarnwick.ini");
    const QString target = top.filePath("generated");
    {
        // These settings live inside a block, so this QSettings object is destroyed, and writes
        // its file, before the second object reads the same file.
        QSettings settings(settingsFile, QSettings::IniFormat);
        RomFolders folders(&settings);
        QStringList lines;
        // An exit status of 0 means the generation succeeded.
        ASSERT_EQ(generateConfigCommand(
                      target, romPath, [&](const QString& l) { lines << l; },
                      [&](const QString& l) { lines << l; }),
                  0);
        folders.remember(romPath, target);
    }
    // A fresh QSettings object on the same file shows that the remembered folder was saved to disk
    // and is not just held in memory.
    QSettings settings(settingsFile, QSettings::IniFormat);
    RomFolders folders(&settings);
    EXPECT_EQ(folders.folderFor(romPath), target);
    // The RomFolders object is set before the ROM is loaded, so adopting a data folder can consult
    // it.
    editor->session().setRomFolders(&folders);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    editor->session().adoptDataFolder(romPath, true);
    // A remembered folder is taken without any question.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(editor->session().categories(), QStringList({"NEW BARK TOWN", "ROUTE 29"}));
    // A folder that is gone is forgotten.
    QDir(target).removeRecursively();
    // folderFor checks that the folder still exists and gives an empty string once it is gone.
    EXPECT_TRUE(folders.folderFor(romPath).isEmpty());
}

TEST_F(GenerateTest, SwitchingKeepsTheEditsOfTheShownMapForTheNextSave) {
    const QString target = top.filePath("generated");
    ASSERT_EQ(generateConfigCommand(
                  target, romPath, [](const QString&) {}, [](const QString&) {}),
              0);
    // The session switches to the generated folder before the ROM is loaded, so "NEW BARK TOWN"
    // can be chosen.
    editor->session().switchDataFolder(target);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    ASSERT_TRUE(editor->session().chooseMap("NEW BARK TOWN"));
    // The mouse press at (10, 10) falls in map cell 0, whose byte in the ROM is at kTownBlocks.
    editor->paletteChoice().press(64 * 9); // block 9: cell value 10
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();

    // Switching back clears the shown map and its picture. The painted cell is already kept for
    // the next save: saveRom writes exactly one byte, the painted cell's value 10.
    editor->session().switchDataFolder(dataFolder);
    EXPECT_FALSE(editor->document().hasMap());
    EXPECT_TRUE(editor->pictures().mapPicture().isNull());
    EXPECT_EQ(editor->session().categories(), QStringList({"Other"}));
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_EQ(changedOffsets(gold.bytes(), readFile(romPath)),
              QList<int>({SyntheticGoldRom::kTownBlocks}));
    EXPECT_EQ(readFile(romPath)[SyntheticGoldRom::kTownBlocks], 10);
}

TEST(GenerateCommand, ReportsEachStepAndRefusesBadInputWithoutWriting) {
    QTemporaryDir root;
    const QDir top(root.path());
    SyntheticGoldRom gold;
    const QString romPath = writeFile(top, "gold.gbc", gold.bytes());
    QStringList out;
    QStringList errors;
    // Each run clears both lists, so the checks see only that run's lines.
    const auto run = [&](const QString& folder, const QString& rom) {
        out.clear();
        errors.clear();
        return generateConfigCommand(
            folder, rom, [&](const QString& l) { out << l; },
            [&](const QString& l) { errors << l; });
    };

    const QString target = top.filePath("out");
    ASSERT_EQ(run(target, romPath), 0) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(out.first(), "Identified Pokémon Gold.");
    // These counts are those of the synthetic Gold ROM: 2 map groups, 3 maps and 2 tilesets.
    EXPECT_TRUE(out.contains("Read 2 map groups and 3 maps."));
    EXPECT_TRUE(out.contains("Drew the tiles of tileset 6."));
    EXPECT_TRUE(out.contains("Wrote 8 files."));
    EXPECT_TRUE(out.last().contains("3 maps in 2 categories, 2 tilesets, wild Pokémon of 2 maps"));
    // The folder then holds the five INI files and the Tiles folder, with nothing else beside
    // them.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Events.ini", "HideShow.ini", "Main.Ini", "Maps.Ini",
                           QString::fromUtf8("Pokémons.ini"), "Tiles", "Tilesets.ini"}));
    // Running it again over its own files is fine.
    EXPECT_EQ(run(target, romPath), 0);

    // A fixed seed of 11 gives the same 2 MiB of random bytes on every run.
    QByteArray random(0x200000, '\0');
    QRandomGenerator generator(11);
    for (char& byte : random)
        byte = static_cast<char>(generator.bounded(256));
    struct Case {
        const char* what;
        QString folder;
        QString rom;
        const char* error;
    };
    SyntheticGoldRom broken;
    // One word of the map group table is overwritten, and the checksum is balanced afterwards. The
    // ROM is still identified, so the error has to come from the broken table.
    broken.word(SyntheticGoldRom::kGroupTable + 2, 0x9000);
    broken.balanceChecksum();
    // mine.txt gives the "a folder of other files" case its foreign file, and it is also the file
    // passed as a folder in the last case.
    writeFile(top, "mine.txt", "mine");
    const Case cases[] = {
        {"random bytes", top.filePath("a"), writeFile(top, "random.gbc", random),
         "it is not Pokémon Gold, Silver or Crystal"},
        {"a broken group table", top.filePath("b"), writeFile(top, "broken.gbc", broken.bytes()),
         "The map group table at $940ED is broken"},
        {"a missing ROM", top.filePath("c"), top.filePath("nowhere.gbc"), "nowhere.gbc"},
        {"a folder of other files", top.path(), romPath, "mine.txt"},
        {"a file for a folder", top.filePath("mine.txt"), romPath, "is not a folder"},
    };
    // Each bad input must give a nonzero status and exactly one error line, containing the text
    // the case expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(run(c.folder, c.rom), 0);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.error))) << errors[0].toStdString();
    }
    // No refused case created its target folder, and the "a folder of other files" case wrote
    // nothing into top.
    for (const char* folder : {"a", "b", "c"})
        EXPECT_FALSE(QFileInfo::exists(top.filePath(folder))) << folder;
    EXPECT_FALSE(QFileInfo::exists(top.filePath("Main.Ini")));
}

namespace {

// Every file under a folder with its bytes, to see that a failed generation changed nothing.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Maps each path, relative to the folder, to its bytes. Two snapshots therefore compare equal
    // only when the same entries exist with the same contents.
    QMap<QString, QByteArray> files;
    // Hidden entries and subfolders are included, so leftover temporary files or a half-written
    // Tiles folder would show up as differences.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// Runs the generation with its progress lines discarded and its error lines collected, cleared
// first.
int generateQuietly(const QString& folder, const QString& romPath, QStringList& errors) {
    errors.clear();
    return generateConfigCommand(
        folder, romPath, [](const QString&) {}, [&](const QString& l) { errors << l; });
}

} // namespace

TEST(GenerateCommand, AGenerationThatFailsLeavesTheFolderAsItWas) {
    QTemporaryDir root;
    const QDir top(root.path());
    SyntheticGoldRom gold;
    const QString romPath = writeFile(top, "gold.gbc", gold.bytes());
    const QString target = top.filePath("out");
    QStringList errors;
    // A first successful run gives a complete configuration. Main.Ini is then replaced with
    // different contents, so a generation that overwrote even one file would change the snapshot.
    ASSERT_EQ(generateQuietly(target, romPath, errors), 0);
    // An older configuration the user already has, with a grid setting of its own.
    writeFile(QDir(target), "Main.Ini", "[Old]\r\n1=OLD MAP\r\n");
    const QMap<QString, QByteArray> before = snapshot(target);

    // Each of the seven files failing in turn (the flag descriptions are kept), the INI files
    // first and the tile sheets last.
    for (int failing = 1; failing <= 7; ++failing) {
        SCOPED_TRACE(failing);
        int writes = 0;
        // The fault hook counts only Write steps and returns ENOSPC for the failing-th one, 0 for
        // every other step. With failing set to 3, for example, the first two writes succeed and
        // the third fails.
        setWriteFaultForTesting([&](WriteStep step, const QString&) {
            return step == WriteStep::Write && ++writes == failing ? ENOSPC : 0;
        });
        EXPECT_EQ(generateQuietly(target, romPath, errors), 1);
        // The hook is cleared before the checks, so the next pass and later tests write normally.
        setWriteFaultForTesting({});
        ASSERT_EQ(errors.size(), 1);
        // ENOSPC is reported with the system's text for it, together with the target folder's
        // path.
        EXPECT_TRUE(errors[0].contains("No space left on device")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(target)) << errors[0].toStdString();
        EXPECT_EQ(snapshot(target), before);
    }

    // A new folder that cannot be filled is not left behind either.
    setWriteFaultForTesting(
        [](WriteStep step, const QString&) { return step == WriteStep::Sync ? EIO : 0; });
    // Every sync fails with EIO here. Both "new" and "new/inner" are created by the run, and both
    // must be gone afterwards.
    EXPECT_EQ(generateQuietly(top.filePath("new/inner"), romPath, errors), 1);
    setWriteFaultForTesting({});
    EXPECT_FALSE(QFileInfo::exists(top.filePath("new")));
}

TEST(GenerateCommand, AFullDiskSaysSoAndChangesNothing) {
    SmallDisk disk(1024);
    // Mounting the small tmpfs needs root, so elsewhere the test is skipped rather than failed.
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    QTemporaryDir root;
    SyntheticGoldRom gold;
    const QString romPath = writeFile(QDir(root.path()), "gold.gbc", gold.bytes());
    QStringList errors;
    const QString target = disk.path("data");
    QDir().mkpath(target);
    // An existing Main.Ini in the target gives the snapshot a file that an interrupted run could
    // overwrite.
    writeFile(QDir(target), "Main.Ini", "[Old]\r\n1=OLD MAP\r\n");
    // Room for the INI files and one of the two tile sheets only.
    disk.fill(100 * 1024);
    const QMap<QString, QByteArray> before = snapshot(target);
    EXPECT_EQ(generateQuietly(target, romPath, errors), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("No space left on device")) << errors[0].toStdString();
    // The failure is reported for a tile sheet, the files written last.
    EXPECT_TRUE(errors[0].contains("Tiles/Tileset")) << errors[0].toStdString();
    EXPECT_EQ(snapshot(target), before);
    // Once space is freed, the same run succeeds, so the earlier failure came from the full disk
    // alone.
    disk.makeRoom();
    EXPECT_EQ(generateQuietly(target, romPath, errors), 0) << errors.join('\n').toStdString();
}

TEST(GenerateCommand, NeverWritesOverTheRomItReads) {
    QTemporaryDir root;
    const QDir top(root.path());
    SyntheticGoldRom gold;
    for (const char* name : {"Main.Ini", "maps.ini", "Tiles/Tileset06.bmp"}) {
        SCOPED_TRACE(name);
        // Each ROM gets its own folder, named after the first part of its path: "Main.Ini-dir",
        // "maps.ini-dir" and "Tiles-dir".
        const QDir folder(top.filePath(QString::fromLatin1(name).section('/', 0, 0) + "-dir"));
        QDir().mkpath(folder.filePath("Tiles"));
        // The ROM sits at a path the generation would write to. The lowercase "maps.ini" is
        // refused as well, so the name is matched to Maps.Ini without regard to case.
        const QString romPath = writeFile(folder, name, gold.bytes());
        ASSERT_FALSE(romPath.isEmpty());
        QStringList errors;
        EXPECT_EQ(generateQuietly(folder.path(), romPath, errors), 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("is where the configuration's file"))
            << errors[0].toStdString();
        // The refused run left every byte of the ROM as it was.
        EXPECT_TRUE(readFile(romPath) == gold.bytes());
    }
}
