// The history of edits: one undoable step per user action, the unsaved state, the guard before
// unsaved work is dropped, and the crash journal.

#include "core/rom/map_file.h"
#include "core/session/journal.h"
#include "core/workbench/workbench.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

const EventRef kPerson1{EventKind::Person, 1};

// Each test starts from a patchable ROM with two maps. Town is 20 × 18 cells at $1000 and carries
// warp, signpost, person and encounter tables. Small is 4 × 4 at $1400. Town is already chosen.
class EditorHistoryTest : public EditorTest {
protected:
    void SetUp() override {
        fixture.rom = patchableRom(0x18000);
        fixture.writeText("Main.Ini", "[Places]\n1=Town\n2=Small\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\n"
                                      "[Small]\nStart Offset=$1400\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n");
        // Both maps use tileset 1, whose block table holds 10 blocks at $200, so the blocks
        // painted below (3, 5, 7, 9) are all in range.
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(0x200, 10);
        fixture.writeText("Events.ini", "[Town]\nWarp offset=$2000\nWarps=3\nSingposts=2\n"
                                        "Singpost offset=$2010\nPeoples=4\nPeople offset=$2020\n");
        fixture.writeText("Pok\u00E9mons.ini", "[Town]\nStart offset=$3000\n");
        // Warp 2 on cell (1, 2), signposts on (5, 3) and (0, 0), person 1 on (4, 6).
        fixture.rom.replace(0x2000, 15, QByteArray::fromHex("030501180502010203040a0b0c0d0e"));
        fixture.rom.replace(0x2010, 10, QByteArray::fromHex("0305030a140000000000"));
        fixture.rom.replace(0x2020, 13, QByteArray::fromHex("290a080301ffff00006f401206"));
        // start() is run only after the files and ROM bytes are in place, so the session loads the
        // patched image.
        start();
        ASSERT_TRUE(editor->session().chooseMap("Town"));
    }

    // Cells, events and encounters as a map file holds them, and the two pictures.
    struct Shown {
        // The encoded map file, compared byte for byte, so a step that changes any cell, event
        // field or encounter makes two states differ.
        QByteArray state;
        QImage map;
        QImage events;
        // The defaulted equality compares the bytes and both images, so an undo that restores the
        // data but leaves a picture stale fails the comparison.
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() {
        // The event picture is refreshed first so it reflects the current tables before it is
        // copied.
        editor->pictures().updateEvents();
        // 360 is the cell count of Town, 20 × 18, which is also why the saved ROM is compared over
        // 360 bytes at $1000.
        return {MapFile::encode(editor->document().cellGrid(), 360,
                                editor->document().eventTables(),
                                editor->document().encounterTables()),
                editor->pictures().mapPicture(), editor->pictures().eventPicture()};
    }
    // A stroke along the top row from cell 0 to cell `cells` − 1 with block 3.
    void paintStroke(int cells, int block = 3) {
        // Each palette entry is 64 pixels apart, so block 3 is pressed at 128 and block 1 at 0.
        editor->paletteChoice().press(64 * (block - 1));
        editor->mapInput().mouseMove({10, 10});
        editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
        // Map cells are 64 pixels wide with 20 per row: c % 20 and c / 20 walk left to right and
        // then wrap. With 20 cells the stroke covers exactly Town's top row.
        for (int c = 1; c < cells; ++c)
            editor->mapInput().mouseMove({64 * (c % 20) + 10, 64 * (c / 20) + 10});
        editor->mapInput().mouseRelease();
    }
    void dragPerson() {
        // Event cells are 32 pixels, so +16 aims at the centre. The press lands on person 1's cell
        // (4, 6) and the release on cell (9, 2).
        editor->eventInput().mouseMove({4 * 32 + 16, 6 * 32 + 16});
        editor->eventInput().mousePress({4 * 32 + 16, 6 * 32 + 16}, InputTrigger::LeftButton);
        editor->eventInput().mouseMove({9 * 32 + 16, 2 * 32 + 16});
        editor->eventInput().mouseRelease();
    }
    QStringList captions() const {
        QStringList texts;
        // Walks the history from oldest to newest, giving one caption per step.
        for (int i = 0; i < editor->document().history().count(); ++i)
            texts << editor->document().history().text(i);
        return texts;
    }
    QString journalPath() const { return Journal::pathFor(romPath); }
};

} // namespace

// states[k] holds what is shown after k steps, so undoing step k must give states[k − 1] and
// redoing it must give states[k] again.
TEST_F(EditorHistoryTest, FiveStepsUndoAndRedoByteForByte) {
    std::vector<Shown> states{shown()};
    paintStroke(20);
    states.push_back(shown());
    dragPerson();
    states.push_back(shown());
    // The warp's fields: two changes of one field are one step.
    editor->eventInput().mousePress({1 * 32 + 16, 2 * 32 + 16}, InputTrigger::LeftButton);
    editor->eventInput().mouseRelease();
    ASSERT_EQ(editor->view().selectedEvent(), (EventRef{EventKind::Warp, 2}));
    ASSERT_TRUE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 2, 7));
    // A second write to the same field, byte 2, must merge with the first, so the captions list
    // only one "Change Warp 2".
    ASSERT_TRUE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 2, 71));
    states.push_back(shown());
    editor->encounterChoice().chooseSlot(TimeOfDay::Day, 3);
    ASSERT_TRUE(editor->encounterChoice().setSpecies(TimeOfDay::Day, 24));
    states.push_back(shown());
    ASSERT_TRUE(editor->document().randomizeEncounters({}));
    states.push_back(shown());

    EXPECT_EQ(captions(), QStringList({"Paint", "Move Person 1", "Change Warp 2", "Change Species",
                                       "Randomize"}));
    EXPECT_EQ(editor->document().history().undoText(), "Randomize");

    // Each undo shows the state before its step, pictures included; each redo the one after.
    QSignalSpy selected(&editor->view(), &MapViewState::eventSelected);
    // Undo order is Randomize, Change Species, Change Warp 2, Move Person 1, Paint. The last two
    // that touch events select warp 2 and then person 1, so the final selection signal carries
    // person 1.
    for (int step = 5; step >= 1; --step) {
        editor->undo();
        EXPECT_TRUE(shown() == states[static_cast<size_t>(step - 1)]) << "undo of step " << step;
    }
    // Undoing the drag and the field selected the event they changed.
    ASSERT_GE(selected.count(), 2);
    EXPECT_EQ(selected.last().at(0).value<EventRef>(), kPerson1);
    // After five undos the history is at its start, which is also the saved state, so nothing
    // counts as unsaved.
    EXPECT_FALSE(editor->document().history().canUndo());
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    for (int step = 1; step <= 5; ++step) {
        editor->redo();
        EXPECT_TRUE(shown() == states[static_cast<size_t>(step)]) << "redo of step " << step;
    }

    // "Save Rom" after a mix writes exactly what is shown.
    editor->undo();
    editor->undo();
    editor->undo();
    const QByteArray saved = savedRom();
    const QByteArray shownState = shown().state;
    // The first 360 bytes of the encoded state are the cells. They must land at Town's start
    // offset, $1000.
    EXPECT_TRUE(saved.mid(0x1000, 360) == shownState.left(360));
    EXPECT_TRUE(saved.mid(0x3000, 42) == shownState.right(42));
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x2020 + 1]),
              editor->document().eventTables().byte(kPerson1, 1) + 4);
}

TEST_F(EditorHistoryTest, TheUnsavedStateFollowsTheSavedFile) {
    // Six changes are expected below: unsaved after the stroke, saved after undo, unsaved after
    // redo, saved after save, unsaved after undo, saved after redo.
    QSignalSpy unsaved(&editor->session(), &RomSession::unsavedWorkChanged);
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    paintStroke(3);
    EXPECT_TRUE(editor->session().hasUnsavedWork());
    editor->undo();
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    editor->redo();
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    EXPECT_EQ(editor->document().history().count(), 1) << "a save keeps the history";
    // Unsaved is judged against the file, not against an empty history: after a save, undoing
    // makes the map differ from the file.
    editor->undo(); // the file holds the stroke, the map no longer
    EXPECT_TRUE(editor->session().hasUnsavedWork());
    editor->redo();
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    EXPECT_EQ(unsaved.count(), 6);

    // A patch changes the image, not the history.
    editor->session().toggleStartMenuOption(0);
    EXPECT_TRUE(editor->session().hasUnsavedWork());
    EXPECT_EQ(editor->document().history().count(), 1);
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_FALSE(editor->session().hasUnsavedWork());

    // Choosing a map, a rebuild and loading a ROM empty it; picking and choosing are no steps.
    editor->mapInput().mousePress({10, 10}, InputTrigger::RightButton, {});
    editor->paletteChoice().press(64);
    editor->encounterChoice().chooseSlot(TimeOfDay::Morning, 2);
    EXPECT_EQ(editor->document().history().count(), 1);
    // The work is saved here, so choosing Small needs no guard answer and simply clears the
    // history.
    ASSERT_TRUE(editor->session().chooseMap("Small"));
    EXPECT_EQ(editor->document().history().count(), 0);
}

TEST_F(EditorHistoryTest, TheGuardAsksOnlyWhenWorkIsUnsavedAndCancelChangesNothing) {
    struct Path {
        const char* what;
        std::function<bool()> run;
    };
    const QString otherRom = writeFile(fixture.dir(), "other.gbc", fixture.rom);
    // Each path would leave the current map or ROM and so must pass the guard. Each returns false
    // when the guard cancels it.
    const Path paths[] = {
        {"another map", [&] { return editor->session().chooseMap("Small"); }},
        {"the same map", [&] { return editor->session().chooseMap("Town"); }},
        {"Try", [&] { return editor->session().tryMap("1000", 4, 4, 1); }},
        {"Load Rom...",
         [&] {
             // The prompter hands this file name to the open dialog, so "Load Rom..." can go on
             // without user input.
             prompter.fileNames = {otherRom};
             return editor->session().loadRom();
         }},
        {"another data folder",
         [&] { return editor->session().switchDataFolder(fixture.dir().path()); }},
    };
    QSignalSpy kept(&editor->session(), &RomSession::workKept);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        // Nothing unsaved: nothing asked.
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
        ASSERT_TRUE(editor->session().chooseMap("Town"));
        prompter.shown.clear();
        EXPECT_TRUE(path.run());
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();

        // Unsaved, Cancel: everything stays.
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
        ASSERT_TRUE(editor->session().chooseMap("Town"));
        paintStroke(2);
        const Shown before = shown();
        prompter.shown.clear();
        prompter.answers = {Prompter::Answer::Cancel};
        // The count of file dialogs is taken before the run to prove that Cancel stops the path
        // before any dialog is opened.
        const qsizetype dialogs = prompter.dialogs.size();
        EXPECT_FALSE(path.run());
        EXPECT_EQ(prompter.dialogs.size(), dialogs) << "no file dialog after Cancel";
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Save changes to the ROM?");
        EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::SaveDiscardCancel);
        EXPECT_EQ(editor->document().map().name, "Town");
        EXPECT_TRUE(shown() == before);
        EXPECT_EQ(editor->document().history().count(), 1);
        EXPECT_EQ(editor->session().romFileName(), romPath);
        prompter.fileNames.clear();

        // Discard: goes on; the file keeps its bytes.
        prompter.answers = {Prompter::Answer::Discard};
        EXPECT_TRUE(path.run());
        // Discard goes on without writing, so the file still holds the fixture bytes.
        EXPECT_TRUE(readFile(romPath) == fixture.rom);

        // Save: the ROM is written first.
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
        ASSERT_TRUE(editor->session().chooseMap("Town"));
        paintStroke(2, 5);
        prompter.answers = {Prompter::Answer::Save};
        EXPECT_TRUE(path.run());
        // paintStroke(2, 5) puts block 5 into cell 0, which is the first byte of Town at $1000.
        // Finding it in the file proves the save happened before the path went on.
        EXPECT_EQ(readFile(romPath)[0x1000], 5);
        // The ROM file is restored so the next path starts from the fixture bytes again.
        writeFile(fixture.dir(), "game.gbc", fixture.rom);
    }
    // Five paths give five workKept signals in all.
    EXPECT_EQ(kept.count(), 5);
}

TEST_F(EditorHistoryTest, TheJournalBringsTheEditsBackAfterACrash) {
    paintStroke(20);
    dragPerson();
    paintStroke(4, 7);
    // The undone 4-cell stroke must not come back on restore. The journal records the undo as well
    // as the edits.
    editor->undo(); // the journal keeps the undo too
    editor->encounterChoice().chooseSlot(TimeOfDay::Night, 7);
    // Two level changes on the same slot. The restored state must show the last one, 42.
    editor->encounterChoice().setLevel(TimeOfDay::Night, 4);
    editor->encounterChoice().setLevel(TimeOfDay::Night, 42);
    const Shown before = shown();
    editor->session().journal().write();
    ASSERT_TRUE(QFileInfo::exists(journalPath()));
    // Writing the journal leaves the ROM file untouched.
    EXPECT_TRUE(readFile(romPath) == fixture.rom);

    // The program dies: no question, no save. The next start offers the edits back.
    editor.reset();
    config = std::make_unique<Config>(fixture.dir());
    editor = std::make_unique<Workbench>(*config, prompter);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    prompter.shown.clear();
    prompter.answers = {Prompter::Answer::Yes};
    // The Yes answer accepts the restore. That brings Town back with the edits, and they count as
    // unsaved because the file never held them.
    editor->session().journal().offerRestore();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Restore the unsaved edits of Town from "))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(editor->document().map().name, "Town");
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(editor->session().hasUnsavedWork());
    // Replayed as steps that undo one by one, back to the file's state.
    while (editor->document().history().canUndo())
        editor->undo();
    EXPECT_FALSE(editor->session().hasUnsavedWork());

    // Saving deletes it; No deletes it too.
    editor->redo();
    editor->session().journal().write();
    ASSERT_TRUE(QFileInfo::exists(journalPath()));
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    paintStroke(2, 9);
    editor->session().journal().write();
    editor.reset();
    editor = std::make_unique<Workbench>(*config, prompter);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    // Answering No deletes the journal and loads no map.
    prompter.answers = {Prompter::Answer::No};
    editor->session().journal().offerRestore();
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    EXPECT_FALSE(editor->document().hasMap());
}

TEST_F(EditorHistoryTest, AJournalThatDoesNotFitTheRomIsSetAsideAndSaid) {
    paintStroke(5);
    editor->session().journal().write();
    const QByteArray journal = readFile(journalPath());
    editor.reset();
    struct Case {
        const char* what;
        QByteArray rom;
        QByteArray journal;
        const char* says;
    };
    QByteArray changedRom = fixture.rom;
    // One changed byte makes the ROM no longer match the journal.
    changedRom[5] = 'x';
    const Case cases[] = {
        {"a ROM changed since", changedRom, journal, "the ROM file has changed"},
        {"a damaged journal", fixture.rom, journal.left(journal.size() - 3), "damaged"},
        {"not a journal", fixture.rom, "hello", "not a Tarnwick journal"},
    };
    // For each case the journal must be renamed aside with its bytes intact, the user warned once
    // with the reason, and no map loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(fixture.dir(), "game.gbc", c.rom);
        writeFile(fixture.dir(), "game.gbc.tarnwick-journal", c.journal);
        // A fresh workbench per case, so each one offers a restore on load as a new start would.
        editor = std::make_unique<Workbench>(*config, prompter);
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
        prompter.shown.clear();
        editor->session().journal().offerRestore();
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].title, "Warning");
        EXPECT_TRUE(prompter.lastText().contains(c.says)) << prompter.lastText().toStdString();
        EXPECT_TRUE(prompter.lastText().contains("It was renamed to"));
        EXPECT_FALSE(QFileInfo::exists(journalPath()));
        const QStringList aside =
            fixture.dir().entryList({"game.gbc.tarnwick-journal.set-aside-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(readFile(fixture.dir().filePath(aside[0])) == c.journal);
        // The set-aside file is removed so the next case again finds exactly one.
        QFile::remove(fixture.dir().filePath(aside[0]));
        EXPECT_FALSE(editor->document().hasMap());
    }
}

TEST_F(EditorHistoryTest, FillAndReplaceAreOneStepEach) {
    // 1 1 2 1 / 1 2 2 1 / 1 1 2 2 / 3 1 1 2 on the 4 × 4 map.
    const QByteArray cells = QByteArray::fromHex("01010201"
                                                 "01020201"
                                                 "01010202"
                                                 "03010102");
    // The new cells are written to the ROM file and the ROM is reloaded, so Small is read with
    // this grid.
    fixture.rom.replace(0x1400, 16, cells);
    writeFile(fixture.dir(), "game.gbc", fixture.rom);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    ASSERT_TRUE(editor->session().chooseMap("Small"));
    // Reads the 16 cells in row order, so the result compares directly with the hex strings.
    const auto shownCells = [this] {
        QByteArray bytes;
        for (int i = 0; i < 16; ++i)
            bytes.append(static_cast<char>(editor->document().cellGrid().cell(i)));
        return bytes;
    };
    const QImage before = editor->pictures().mapPicture();
    editor->paletteChoice().press(64 * 8); // block 9
    struct Case {
        const char* what;
        bool replace;
        const char* after;
    };
    const Case cases[] = {
        // Connected through edges only: the 1s of the right column and the corner stay.
        {"fill", false,
         "09090201"
         "09020201"
         "09090202"
         "03090902"},
        {"replace", true,
         "09090209"
         "09020209"
         "09090202"
         "03090902"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shift with a left press fills from cell (0, 0). Ctrl and Shift together replace every
        // cell with the same block. Either one is undone before the next case.
        ASSERT_TRUE(c.replace
                        ? editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton,
                                                        Qt::ControlModifier | Qt::ShiftModifier)
                        : editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton,
                                                        Qt::ShiftModifier));
        EXPECT_EQ(shownCells().toHex(), QByteArray(c.after));
        EXPECT_EQ(editor->document().history().undoText(), c.replace ? "Replace" : "Fill");
        editor->undo();
        EXPECT_TRUE(shownCells() == cells);
        // The undo must redraw the map picture, not only the cells.
        EXPECT_TRUE(editor->pictures().mapPicture() == before);
    }
    // Nothing to change: no step.
    editor->paletteChoice().press(0); // block 1
    // Filling cell (0, 0), which already holds block 1, with block 1 changes nothing, so the press
    // reports false and adds no step.
    EXPECT_FALSE(
        editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, Qt::ShiftModifier));
    // A press left of the map hits no cell and is refused.
    EXPECT_FALSE(
        editor->mapInput().mousePress({-5, 10}, InputTrigger::LeftButton, Qt::ShiftModifier));
    EXPECT_EQ(editor->document().history().index(), 0);
}

TEST_F(EditorHistoryTest, RecentRomsNewestFirstAndAMissingOneTakenOff) {
    RomFolders& folders = editor->session().romFolders();
    // The list is cleared first so only the loads below count.
    folders.clearRecentRoms();
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << writeFile(fixture.dir(), QStringLiteral("rom%1.gbc").arg(i), fixture.rom);
    for (const QString& path : paths)
        ASSERT_TRUE(editor->session().loadRomFile(path));
    ASSERT_TRUE(editor->session().loadRomFile(paths[5])); // again: to the front, once
    // Ten loads leave the eight newest, which drops rom0 and rom1. Reloading rom5 moves it to the
    // front without a second copy.
    QStringList expected = {paths[5], paths[9], paths[8], paths[7],
                            paths[6], paths[4], paths[3], paths[2]};
    EXPECT_EQ(folders.recentRoms(), expected);

    // Opening one asks first about unsaved work, and Cancel keeps everything.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    paintStroke(2);
    prompter.answers = {Prompter::Answer::Cancel};
    // Cancel at the guard refuses the open and keeps rom5 loaded.
    EXPECT_FALSE(editor->session().openRecentRom(paths[9]));
    EXPECT_EQ(editor->session().romFileName(), paths[5]);
    prompter.answers = {Prompter::Answer::Discard};
    EXPECT_TRUE(editor->session().openRecentRom(paths[9]));
    EXPECT_EQ(editor->session().romFileName(), paths[9]);
    EXPECT_EQ(folders.recentRoms().first(), paths[9]);

    QFile::remove(paths[8]);
    prompter.shown.clear();
    // A recent ROM whose file has been deleted is not opened. The user is told once, the entry is
    // taken off the list, and the current ROM stays.
    EXPECT_FALSE(editor->session().openRecentRom(paths[8]));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains("is no longer there"))
        << prompter.lastText().toStdString();
    EXPECT_FALSE(folders.recentRoms().contains(paths[8]));
    EXPECT_EQ(editor->session().romFileName(), paths[9]);
}
