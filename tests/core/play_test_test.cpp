// The play test's copy of the ROM and the emulator it starts.
#include "core/generator/config_generator.h"
#include "core/workbench/workbench.h"
#include "gold_silver_fixture.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// An editor on a configuration generated from the made-up Gold ROM, its launcher recording
// what it would start.
class PlayTestTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    SyntheticGoldRom gold;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<Workbench> editor;
    QString romPath;
    QStringList started;

    void SetUp() override { start(gold.bytes()); }

    void start(const QByteArray& rom) {
        const auto generated = generateConfig(SyntheticGoldRom().bytes(), {});
        ASSERT_TRUE(std::holds_alternative<GeneratedConfig>(generated));
        ASSERT_FALSE(
            writeGeneratedConfig(QDir(folder.path()), std::get<GeneratedConfig>(generated)));
        romPath = writeFile(QDir(folder.path()), "gold.gbc", rom);
        config = std::make_unique<Config>(QDir(folder.path()));
        editor = std::make_unique<Workbench>(*config, prompter);
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
        editor->playTest().setLauncher(
            [this](const QString& program, const QStringList& arguments) {
                started = QStringList{program} + arguments;
                return std::optional<QString>();
            });
        // Any program that exists stands in for the emulator.
        editor->session().romFolders().setSetting("PlayTest/Emulator", "sh -c true %f");
    }
    QByteArray copy() const {
        QFile file(started.last());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray spawn(int group, int number, int x, int y) {
        return QByteArray(1, char(group)) + char(number) + char(x) + char(y);
    }
    // The offsets at which two images differ.
    static QList<qsizetype> differences(const QByteArray& a, const QByteArray& b) {
        QList<qsizetype> at;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                at << i;
        return at;
    }
};

} // namespace

TEST_F(PlayTestTest, TheCopyIsTheSavedRomStartingANewGameOnTheMap) {
    ASSERT_TRUE(editor->session().chooseMap("NEW BARK TOWN"));
    editor->paletteChoice().press(64 * 2);
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {}); // unsaved work
    editor->mapInput().mouseRelease();
    const QByteArray before = readFile(romPath);

    ASSERT_TRUE(editor->playTest().run());
    EXPECT_EQ(readFile(romPath), before); // the user's ROM is left as it is
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started.mid(1, 2), QStringList({"-c", "true"}));
    const QByteArray played = copy();
    EXPECT_TRUE(editor->session().hasUnsavedWork());

    // Against the ROM as Save Rom writes it: only the four bytes of the new game's start.
    ASSERT_TRUE(editor->session().saveRom());
    const QByteArray saved = readFile(romPath);
    const QList<qsizetype> changed = differences(played, saved);
    EXPECT_EQ(played.size(), saved.size());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.first(), goldSilverLayout().spawnOffset);
    EXPECT_LT(changed.last(), goldSilverLayout().spawnOffset + 4);
    // Group 1, map 1, at the first warp.
    const EventRef warp{EventKind::Warp, 1};
    EXPECT_EQ(played.mid(goldSilverLayout().spawnOffset, 4),
              spawn(1, 1, editor->document().eventTables().x(warp),
                    editor->document().eventTables().y(warp)));
    EXPECT_TRUE(editor->status().text().contains("from the first warp"));

    // From the step under the pointer: pixel (100, 40) is step (3, 1).
    ASSERT_TRUE(editor->playTest().run(QPoint(100, 40)));
    EXPECT_EQ(copy().mid(goldSilverLayout().spawnOffset, 4), spawn(1, 1, 3, 1));
    // A pointer off the map: the house's own first warp.
    ASSERT_TRUE(editor->session().chooseMap("NEW BARK TOWN · player's house"));
    QString note;
    const QByteArray house = editor->playTest().bytes(QPoint(-5, 900), note);
    EXPECT_EQ(house.mid(goldSilverLayout().spawnOffset, 2), spawn(1, 2, 0, 0).left(2));

    // Every copy goes with the editor.
    const QStringList copies = editor->playTest().files();
    EXPECT_EQ(copies.size(), 2);
    editor.reset();
    for (const QString& path : copies)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST_F(PlayTestTest, WithoutGroupAndNumberOrGoldTheStartIsLeftAndSaid) {
    // A folder made before the keys: the comment names the map.
    QByteArray maps = readFile(QDir(folder.path()).filePath("Maps.Ini"));
    maps.replace("Group=", "Old=").replace("Number=", "Older=");
    writeFile(QDir(folder.path()), "Maps.Ini", maps);
    EXPECT_EQ(config->mapRecord("ROUTE 29").group, 2);
    EXPECT_EQ(config->mapRecord("ROUTE 29").number, 1);
    ASSERT_TRUE(editor->session().chooseMap("ROUTE 29"));
    QString note;
    EXPECT_EQ(editor->playTest().bytes(std::nullopt, note).mid(goldSilverLayout().spawnOffset, 2),
              spawn(2, 1, 0, 0).left(2));

    // Neither keys nor the comment's form: the copy is the saved ROM.
    maps.replace("Comment=", "Remark=");
    writeFile(QDir(folder.path()), "Maps.Ini", maps);
    ASSERT_TRUE(editor->session().chooseMap("ROUTE 29"));
    EXPECT_EQ(editor->playTest().bytes(std::nullopt, note), gold.bytes());
    EXPECT_TRUE(note.contains("no map group and number")) << note.toStdString();

    // Another ROM: the bytes as they are.
    QByteArray other = gold.bytes();
    other.replace(0x134, 11, "SOMETHINGXX");
    start(other);
    ASSERT_TRUE(editor->session().chooseMap("ROUTE 29"));
    EXPECT_EQ(editor->playTest().bytes(std::nullopt, note), other);
    EXPECT_TRUE(note.contains("not Gold, Silver or Crystal")) << note.toStdString();
}

TEST_F(PlayTestTest, TheEmulatorCommandIsASettingAndAMissingOneIsSaid) {
    ASSERT_TRUE(editor->session().chooseMap("ROUTE 29"));
    // The default, changed through the question, kept.
    editor->session().romFolders().setSetting("PlayTest/Emulator", QString());
    EXPECT_EQ(editor->playTest().emulatorCommand(), "mgba-qt %f");
    prompter.texts.push_back("no-such-emulator-here --fullscreen \"%f\"");
    ASSERT_TRUE(editor->playTest().chooseEmulator());
    EXPECT_EQ(editor->playTest().emulatorCommand(), "no-such-emulator-here --fullscreen \"%f\"");
    EXPECT_FALSE(editor->playTest().run());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(prompter.lastText().contains("\"no-such-emulator-here\" was not found"));
    EXPECT_TRUE(prompter.lastText().contains("Settings > Emulator..."));
    EXPECT_TRUE(editor->playTest().files().isEmpty()); // no copy made for nothing

    // The file is one argument wherever %f stands, however the command quotes it; without %f
    // it comes last.
    editor->session().romFolders().setSetting("PlayTest/Emulator", "sh -c \"exit 0\" --rom=%f");
    ASSERT_TRUE(editor->playTest().run());
    EXPECT_EQ(started.size(), 4);
    EXPECT_EQ(started[2], "exit 0");
    EXPECT_TRUE(started[3].startsWith("--rom=/")) << started[3].toStdString();
    editor->session().romFolders().setSetting("PlayTest/Emulator", "sh -c true");
    ASSERT_TRUE(editor->playTest().run());
    EXPECT_TRUE(started.last().endsWith("/gold.gbc"));

    // A launch that fails is said too.
    editor->playTest().setLauncher([](const QString&, const QStringList&) {
        return std::optional<QString>("Permission denied");
    });
    EXPECT_FALSE(editor->playTest().run());
    EXPECT_TRUE(prompter.lastText().contains("Permission denied"));
}
