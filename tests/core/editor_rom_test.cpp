/*
 * Tests how a rom session, reached through a workbench and a scripted prompter, loads, saves and
 * patches ROM files in a temporary folder. Each test first queues the file names and answers the
 * prompter will hand out. It then makes the session call and checks the messages and dialogs the
 * prompter recorded, together with the bytes in memory or on disk.
 */
#include "core/rom/patches.h"
#include "core/workbench/workbench.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

class EditorRomTest : public ::testing::Test {
protected:
    // The temporary folder is removed when each test's fixture is destroyed, so files never carry
    // over between tests.
    QTemporaryDir folder;
    QDir dir{folder.path()};
    Config config{dir};
    ScriptedPrompter prompter;
    // Declared after config and prompter because members are built in declaration order and the
    // workbench takes both.
    Workbench editor{config, prompter};

    // Writes the bytes under the fixture folder and returns the path, which tests pass to
    // loadRomFile or queue as a dialog answer.
    QString makeRom(const QString& name, const QByteArray& bytes) {
        return writeFile(dir, name, bytes);
    }
};

} // namespace

// With nothing loaded, both save and save-as fail, each showing the same error once, opening no
// file dialog and writing no file.
TEST_F(EditorRomTest, SavingWithoutARomShowsTheErrorAndNoDialog) {
    EXPECT_FALSE(editor.session().saveRom());
    EXPECT_FALSE(editor.session().saveRomAs());
    ASSERT_EQ(prompter.shown.size(), 2);
    for (const auto& shown : prompter.shown) {
        EXPECT_EQ(shown.title, "Error");
        EXPECT_EQ(shown.text, "You haven't loaded rom! Please load rom before saving.");
        EXPECT_EQ(shown.icon, Prompter::Icon::Error);
    }
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 0);
}

// The status line moves from the load hint to the map hint, and the one recorded dialog shows the
// title, filter and empty default extension the session asks for.
TEST_F(EditorRomTest, LoadShowsItsDialogAndEnablesTheRomState) {
    const QString path = makeRom("game.gbc", patternedRom(4096));
    QSignalSpy loaded(&editor.session(), &RomSession::romLoaded);
    EXPECT_EQ(editor.status().text(), "Click \"File/Load...\" to load rom.");
    // Queued before loadRom because the scripted prompter answers the open dialog from this list.
    prompter.fileNames.push_back(path);
    ASSERT_TRUE(editor.session().loadRom());
    ASSERT_EQ(prompter.dialogs.size(), 1);
    EXPECT_EQ(prompter.dialogs[0].title, QString::fromUtf8("Select Pokémon Gold or Silver rom"));
    EXPECT_EQ(prompter.dialogs[0].filter,
              "GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*");
    EXPECT_EQ(prompter.dialogs[0].defaultExtension, "");
    EXPECT_EQ(editor.session().romFileName(), path);
    EXPECT_EQ(editor.status().text(), "Select map.");
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// The spy is made after the first load, so it counts only the two loads below, neither of which
// succeeds.
TEST_F(EditorRomTest, CancelledOrFailedLoadChangesNothing) {
    const QString first = makeRom("first.gb", QByteArray("first"));
    ASSERT_TRUE(editor.session().loadRomFile(first));
    QSignalSpy loaded(&editor.session(), &RomSession::romLoaded);

    // An empty name stands for a cancelled dialog: the load fails without any message.
    prompter.fileNames.push_back(QString());
    EXPECT_FALSE(editor.session().loadRom());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // A path that does not exist fails with one message naming it, and the first ROM, its name and
    // its bytes stay.
    const QString missing = dir.filePath("missing.gb");
    prompter.fileNames.push_back(missing);
    EXPECT_FALSE(editor.session().loadRom());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.contains(missing));
    EXPECT_EQ(editor.session().romFileName(), first);
    EXPECT_EQ(editor.session().rom().bytes(), QByteArray("first"));
    EXPECT_EQ(loaded.count(), 0);
}

// A 262144-byte image saved unchanged must match the file byte for byte, with no message.
TEST_F(EditorRomTest, SaveRightAfterLoadWritesAnIdenticalFile) {
    const QByteArray content = patternedRom(262144);
    const QString path = makeRom("game.gbc", content);
    ASSERT_TRUE(editor.session().loadRomFile(path));
    ASSERT_TRUE(editor.session().saveRom());
    EXPECT_TRUE(readFile(path) == content);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Save As writes the copy with the "gb" default extension but leaves romFileName on the loaded
// path.
TEST_F(EditorRomTest, SaveAsKeepsTheRomFileName) {
    const QString path = makeRom("game.gbc", patchableRom(100000));
    ASSERT_TRUE(editor.session().loadRomFile(path));
    const QString copy = dir.filePath("copy.gb");
    prompter.fileNames.push_back(copy);
    ASSERT_TRUE(editor.session().saveRomAs());
    EXPECT_EQ(prompter.dialogs.last().title, "Save rom");
    EXPECT_EQ(prompter.dialogs.last().defaultExtension, "gb");
    EXPECT_EQ(editor.session().romFileName(), path);

    // The next plain save goes to the loaded file, not the Save As target.
    prompter.fileNames.clear();
    // Yes answers the confirmation makeAllMartsFree asks; the patched zeros then show up in the
    // loaded file only, not in the copy.
    prompter.answers.push_back(Prompter::Answer::Yes);
    editor.session().makeAllMartsFree();
    ASSERT_TRUE(editor.session().saveRom());
    EXPECT_EQ(readFile(path).mid(goldSilverLayout().freeMarts.offset, 3), QByteArray(3, '\0'));
    EXPECT_NE(readFile(copy).mid(goldSilverLayout().freeMarts.offset, 3), QByteArray(3, '\0'));

    // A cancelled Save As writes nothing.
    const QByteArray before = readFile(copy);
    // Cancelling the Save As dialog returns false and leaves the copy's bytes as they were.
    prompter.fileNames.push_back(QString());
    EXPECT_FALSE(editor.session().saveRomAs());
    EXPECT_TRUE(readFile(copy) == before);
}

// The folder "gone" is never created, so writing fails; the single error names the target path.
TEST_F(EditorRomTest, AFailedSaveKeepsTheOldFileAndNamesThePath) {
    const QString path = makeRom("game.gbc", patternedRom(1000));
    ASSERT_TRUE(editor.session().loadRomFile(path));
    const QString target = dir.filePath("gone/copy.gb");
    prompter.fileNames.push_back(target);
    EXPECT_FALSE(editor.session().saveRomAs());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.shown[0].text.contains(target));
}

// No leaves the bytes unchanged; a second call answered with Closed goes on, so shown holds the
// first question, the second question and then "Done!" at index 2.
TEST_F(EditorRomTest, FreeMartsAsksThenPatchesOnlyOnYes) {
    ASSERT_TRUE(editor.session().loadRomFile(makeRom("game.gbc", patchableRom(100000))));
    const QByteArray before = editor.session().rom().bytes();

    prompter.answers.push_back(Prompter::Answer::No);
    editor.session().makeAllMartsFree();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Are you sure that you want make all marts free?");
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(editor.session().rom().bytes(), before);

    prompter.answers.push_back(Prompter::Answer::Closed); // closing the box goes on
    editor.session().makeAllMartsFree();
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(prompter.shown[2].text, "Done!");
    EXPECT_EQ(prompter.shown[2].icon, Prompter::Icon::Information);
    EXPECT_EQ(editor.session().rom().bytes().mid(goldSilverLayout().freeMarts.offset, 3),
              QByteArray(3, '\0'));
}

// A 1000-byte ROM ends before the patch's offset, so the error comes without a question and the
// ROM is not grown.
TEST_F(EditorRomTest, FreeMartsOnAShortRomRefusesWithoutAsking) {
    ASSERT_TRUE(editor.session().loadRomFile(makeRom("tiny.gb", QByteArray(1000, 'x'))));
    editor.session().makeAllMartsFree();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.shown[0].text.contains("90705"));
    EXPECT_EQ(editor.session().rom().size(), 1000);
}

// Option 3 starts shown; hiding it writes three zeros at 76829, and showing it again restores the
// original image exactly, all without messages.
TEST_F(EditorRomTest, StartMenuToggleFollowsTheCheckMark) {
    const QByteArray bytes = patchableRom(100000);
    ASSERT_TRUE(editor.session().loadRomFile(makeRom("game.gbc", bytes)));
    for (bool shown : editor.session().startMenuOptions())
        EXPECT_TRUE(shown);

    editor.session().toggleStartMenuOption(3); // PACK
    EXPECT_FALSE(editor.session().startMenuOptions()[3]);
    EXPECT_EQ(editor.session().rom().bytes().mid(76829, 3), QByteArray(3, '\0'));
    editor.session().toggleStartMenuOption(3);
    EXPECT_TRUE(editor.session().startMenuOptions()[3]);
    EXPECT_EQ(editor.session().rom().bytes(), bytes);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Other code where a patch's call should be (a hack that moved the routine, a ROM of another
// game): the patch is refused with what was found, and nothing is asked or changed.
TEST_F(EditorRomTest, PatchesRefuseARomWhoseBytesDoNotFit) {
    QByteArray bytes = patchableRom(100000);
    // The three bytes here are not the call the free-marts check expects, so its problem text
    // quotes both the found and the expected bytes.
    bytes.replace(90705, 3, QByteArray("\xCD\x52\x62", 3));
    bytes[76876 + 2] = 0x12; // EXIT calls elsewhere
    ASSERT_TRUE(editor.session().loadRomFile(makeRom("game.gbc", bytes)));
    const RomSession& session = editor.session();
    // The problems are worked out from the loaded bytes, before any patch is tried.
    ASSERT_TRUE(session.freeMartsProblem().has_value());
    EXPECT_TRUE(session.freeMartsProblem()->contains("offset 90705 (16251 hexadecimal)"));
    EXPECT_TRUE(session.freeMartsProblem()->contains("holds CD 52 62"));
    EXPECT_TRUE(session.freeMartsProblem()->contains("CD 8A 62"));
    ASSERT_TRUE(session.startMenuProblem().has_value());
    EXPECT_TRUE(session.startMenuProblem()->contains("EXIT"));
    EXPECT_TRUE(session.startMenuProblem()->contains("holds CD 67 12"));
    // When the start-menu check fails, every option reads as not shown.
    for (bool shown : session.startMenuOptions())
        EXPECT_FALSE(shown);

    // Both actions are refused with one error each, ending "Nothing was changed.", without a
    // question; the image stays equal and nothing is marked unsaved.
    editor.session().makeAllMartsFree();
    editor.session().toggleStartMenuOption(3);
    ASSERT_EQ(prompter.shown.size(), 2);
    for (const auto& shown : prompter.shown) {
        EXPECT_EQ(shown.title, "Error");
        EXPECT_TRUE(shown.text.endsWith("Nothing was changed.")) << shown.text.toStdString();
    }
    EXPECT_TRUE(prompter.shown[0].text.contains("holds CD 52 62"));
    EXPECT_EQ(session.rom().bytes(), bytes);
    EXPECT_FALSE(session.hasUnsavedWork());
}

// The grid flag lives in the config folder: a fresh Config(dir) reads it back, and a second
// workbench on the same config starts with it on.
TEST_F(EditorRomTest, GridToggleIsStoredAndReadAtStart) {
    EXPECT_FALSE(editor.session().grid());
    editor.session().toggleGrid();
    EXPECT_TRUE(editor.session().grid());
    EXPECT_TRUE(Config(dir).grid());
    Workbench restarted(config, prompter);
    EXPECT_TRUE(restarted.session().grid());
    restarted.session().toggleGrid();
    EXPECT_FALSE(Config(dir).grid());
}
