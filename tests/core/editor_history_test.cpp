// The history of edits: one undoable step per user action, the unsaved state, the guard before
// unsaved work is dropped, and the crash journal.

#include "core/editor/editor.h"
#include "core/editor/journal.h"
#include "core/rom/map_file.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

const EventRef kPerson1{EventKind::Person, 1};

class EditorHistoryTest : public EditorTest {
protected:
    void SetUp() override {
        fixture.rom = patternedRom(0x18000);
        fixture.writeText("Main.Ini", "[Places]\n1=Town\n2=Small\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\n"
                                      "[Small]\nStart Offset=$1400\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n");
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
        start();
        ASSERT_TRUE(editor->chooseMap("Town"));
    }

    // Cells, events and encounters as a map file holds them, and the two pictures.
    struct Shown {
        QByteArray state;
        QImage map;
        QImage events;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() {
        editor->showEventsPage();
        return {MapFile::encode(editor->cells(), 360, editor->events(), editor->encounters()),
                editor->mapPicture(), editor->eventPicture()};
    }
    // A stroke along the top row from cell 0 to cell `cells` − 1 with block 3.
    void paintStroke(int cells, int block = 3) {
        editor->paletteMousePress(64 * (block - 1));
        editor->mapMouseMove(10, 10);
        editor->mapMousePress(10, 10, Editor::MouseButton::Left);
        for (int c = 1; c < cells; ++c)
            editor->mapMouseMove(64 * (c % 20) + 10, 64 * (c / 20) + 10);
        editor->mapMouseRelease();
    }
    void dragPerson() {
        editor->eventMouseMove(4 * 32 + 16, 6 * 32 + 16);
        editor->eventMousePress(4 * 32 + 16, 6 * 32 + 16, Editor::MouseButton::Left);
        editor->eventMouseMove(9 * 32 + 16, 2 * 32 + 16);
        editor->eventMouseRelease();
    }
    QStringList captions() const {
        QStringList texts;
        for (int i = 0; i < editor->history().count(); ++i)
            texts << editor->history().text(i);
        return texts;
    }
    QString journalPath() const { return Journal::pathFor(romPath); }
};

} // namespace

TEST_F(EditorHistoryTest, FiveStepsUndoAndRedoByteForByte) {
    std::vector<Shown> states{shown()};
    paintStroke(20);
    states.push_back(shown());
    dragPerson();
    states.push_back(shown());
    // The warp's fields: two changes of one field are one step.
    editor->eventMousePress(1 * 32 + 16, 2 * 32 + 16, Editor::MouseButton::Left);
    editor->eventMouseRelease();
    ASSERT_EQ(editor->selectedEvent(), (EventRef{EventKind::Warp, 2}));
    ASSERT_TRUE(editor->setEventByte(EventKind::Warp, 2, 7));
    ASSERT_TRUE(editor->setEventByte(EventKind::Warp, 2, 71));
    states.push_back(shown());
    editor->chooseEncounterSlot(TimeOfDay::Day, 3);
    ASSERT_TRUE(editor->setEncounterSpecies(TimeOfDay::Day, 24));
    states.push_back(shown());
    ASSERT_TRUE(editor->randomizeEncounters({}));
    states.push_back(shown());

    EXPECT_EQ(captions(), QStringList({"Paint", "Move Person 1", "Change Warp 2", "Change Species",
                                       "Randomize"}));
    EXPECT_EQ(editor->history().undoText(), "Randomize");

    // Each undo shows the state before its step, pictures included; each redo the one after.
    QSignalSpy selected(editor.get(), &Editor::eventSelected);
    for (int step = 5; step >= 1; --step) {
        editor->undo();
        EXPECT_TRUE(shown() == states[static_cast<size_t>(step - 1)]) << "undo of step " << step;
    }
    // Undoing the drag and the field selected the event they changed.
    ASSERT_GE(selected.count(), 2);
    EXPECT_EQ(selected.last().at(0).value<EventRef>(), kPerson1);
    EXPECT_FALSE(editor->history().canUndo());
    EXPECT_FALSE(editor->hasUnsavedWork());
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
    EXPECT_TRUE(saved.mid(0x1000, 360) == shownState.left(360));
    EXPECT_TRUE(saved.mid(0x3000, 42) == shownState.right(42));
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x2020 + 1]), editor->events().byte(kPerson1, 1) + 4);
}

TEST_F(EditorHistoryTest, TheUnsavedStateFollowsTheSavedFile) {
    QSignalSpy unsaved(editor.get(), &Editor::unsavedWorkChanged);
    EXPECT_FALSE(editor->hasUnsavedWork());
    paintStroke(3);
    EXPECT_TRUE(editor->hasUnsavedWork());
    editor->undo();
    EXPECT_FALSE(editor->hasUnsavedWork());
    editor->redo();
    ASSERT_TRUE(editor->saveRom());
    EXPECT_FALSE(editor->hasUnsavedWork());
    EXPECT_EQ(editor->history().count(), 1) << "a save keeps the history";
    editor->undo(); // the file holds the stroke, the map no longer
    EXPECT_TRUE(editor->hasUnsavedWork());
    editor->redo();
    EXPECT_FALSE(editor->hasUnsavedWork());
    EXPECT_EQ(unsaved.count(), 6);

    // A patch changes the image, not the history.
    editor->toggleStartMenuOption(0);
    EXPECT_TRUE(editor->hasUnsavedWork());
    EXPECT_EQ(editor->history().count(), 1);
    ASSERT_TRUE(editor->saveRom());
    EXPECT_FALSE(editor->hasUnsavedWork());

    // Choosing a map, a rebuild and loading a ROM empty it; picking and choosing are no steps.
    editor->mapMousePress(10, 10, Editor::MouseButton::Right);
    editor->paletteMousePress(64);
    editor->chooseEncounterSlot(TimeOfDay::Morning, 2);
    EXPECT_EQ(editor->history().count(), 1);
    ASSERT_TRUE(editor->chooseMap("Small"));
    EXPECT_EQ(editor->history().count(), 0);
}

TEST_F(EditorHistoryTest, TheGuardAsksOnlyWhenWorkIsUnsavedAndCancelChangesNothing) {
    struct Path {
        const char* what;
        std::function<bool()> run;
    };
    const QString otherRom = writeFile(fixture.dir(), "other.gbc", fixture.rom);
    const Path paths[] = {
        {"another map", [&] { return editor->chooseMap("Small"); }},
        {"the same map", [&] { return editor->chooseMap("Town"); }},
        {"Try", [&] { return editor->tryMap("1000", 4, 4, 1); }},
        {"Load Rom...",
         [&] {
             prompter.fileNames = {otherRom};
             return editor->loadRom();
         }},
        {"another data folder", [&] { return editor->switchDataFolder(fixture.dir().path()); }},
    };
    QSignalSpy kept(editor.get(), &Editor::workKept);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        // Nothing unsaved: nothing asked.
        ASSERT_TRUE(editor->loadRomFile(romPath));
        ASSERT_TRUE(editor->chooseMap("Town"));
        prompter.shown.clear();
        EXPECT_TRUE(path.run());
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();

        // Unsaved, Cancel: everything stays.
        ASSERT_TRUE(editor->loadRomFile(romPath));
        ASSERT_TRUE(editor->chooseMap("Town"));
        paintStroke(2);
        const Shown before = shown();
        prompter.shown.clear();
        prompter.answers = {Prompter::Answer::Cancel};
        const qsizetype dialogs = prompter.dialogs.size();
        EXPECT_FALSE(path.run());
        EXPECT_EQ(prompter.dialogs.size(), dialogs) << "no file dialog after Cancel";
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Save changes to the ROM?");
        EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::SaveDiscardCancel);
        EXPECT_EQ(editor->currentMap().name, "Town");
        EXPECT_TRUE(shown() == before);
        EXPECT_EQ(editor->history().count(), 1);
        EXPECT_EQ(editor->romFileName(), romPath);
        prompter.fileNames.clear();

        // Discard: goes on; the file keeps its bytes.
        prompter.answers = {Prompter::Answer::Discard};
        EXPECT_TRUE(path.run());
        EXPECT_TRUE(readFile(romPath) == fixture.rom);

        // Save: the ROM is written first.
        ASSERT_TRUE(editor->loadRomFile(romPath));
        ASSERT_TRUE(editor->chooseMap("Town"));
        paintStroke(2, 5);
        prompter.answers = {Prompter::Answer::Save};
        EXPECT_TRUE(path.run());
        EXPECT_EQ(readFile(romPath)[0x1000], 5);
        writeFile(fixture.dir(), "game.gbc", fixture.rom);
    }
    EXPECT_EQ(kept.count(), 5);
}

TEST_F(EditorHistoryTest, TheJournalBringsTheEditsBackAfterACrash) {
    paintStroke(20);
    dragPerson();
    paintStroke(4, 7);
    editor->undo(); // the journal keeps the undo too
    editor->chooseEncounterSlot(TimeOfDay::Night, 7);
    editor->setEncounterLevel(TimeOfDay::Night, 4);
    editor->setEncounterLevel(TimeOfDay::Night, 42);
    const Shown before = shown();
    editor->writeJournal();
    ASSERT_TRUE(QFileInfo::exists(journalPath()));
    EXPECT_TRUE(readFile(romPath) == fixture.rom);

    // The program dies: no question, no save. The next start offers the edits back.
    editor.reset();
    config = std::make_unique<Config>(fixture.dir());
    editor = std::make_unique<Editor>(*config, prompter);
    ASSERT_TRUE(editor->loadRomFile(romPath));
    prompter.shown.clear();
    prompter.answers = {Prompter::Answer::Yes};
    editor->offerJournalRestore();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Restore the unsaved edits of Town from "))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(editor->currentMap().name, "Town");
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(editor->hasUnsavedWork());
    // Replayed as steps that undo one by one, back to the file's state.
    while (editor->history().canUndo())
        editor->undo();
    EXPECT_FALSE(editor->hasUnsavedWork());

    // Saving deletes it; No deletes it too.
    editor->redo();
    editor->writeJournal();
    ASSERT_TRUE(QFileInfo::exists(journalPath()));
    ASSERT_TRUE(editor->saveRom());
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    paintStroke(2, 9);
    editor->writeJournal();
    editor.reset();
    editor = std::make_unique<Editor>(*config, prompter);
    ASSERT_TRUE(editor->loadRomFile(romPath));
    prompter.answers = {Prompter::Answer::No};
    editor->offerJournalRestore();
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    EXPECT_FALSE(editor->hasMap());
}

TEST_F(EditorHistoryTest, AJournalThatDoesNotFitTheRomIsSetAsideAndSaid) {
    paintStroke(5);
    editor->writeJournal();
    const QByteArray journal = readFile(journalPath());
    editor.reset();
    struct Case {
        const char* what;
        QByteArray rom;
        QByteArray journal;
        const char* says;
    };
    QByteArray changedRom = fixture.rom;
    changedRom[5] = 'x';
    const Case cases[] = {
        {"a ROM changed since", changedRom, journal, "the ROM file has changed"},
        {"a damaged journal", fixture.rom, journal.left(journal.size() - 3), "damaged"},
        {"not a journal", fixture.rom, "hello", "not a Tarnwick journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(fixture.dir(), "game.gbc", c.rom);
        writeFile(fixture.dir(), "game.gbc.tarnwick-journal", c.journal);
        editor = std::make_unique<Editor>(*config, prompter);
        ASSERT_TRUE(editor->loadRomFile(romPath));
        prompter.shown.clear();
        editor->offerJournalRestore();
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].title, "Warning");
        EXPECT_TRUE(prompter.lastText().contains(c.says)) << prompter.lastText().toStdString();
        EXPECT_TRUE(prompter.lastText().contains("It was renamed to"));
        EXPECT_FALSE(QFileInfo::exists(journalPath()));
        const QStringList aside =
            fixture.dir().entryList({"game.gbc.tarnwick-journal.set-aside-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(readFile(fixture.dir().filePath(aside[0])) == c.journal);
        QFile::remove(fixture.dir().filePath(aside[0]));
        EXPECT_FALSE(editor->hasMap());
    }
}

TEST_F(EditorHistoryTest, FillAndReplaceAreOneStepEach) {
    // 1 1 2 1 / 1 2 2 1 / 1 1 2 2 / 3 1 1 2 on the 4 × 4 map.
    const QByteArray cells = QByteArray::fromHex("01010201"
                                                 "01020201"
                                                 "01010202"
                                                 "03010102");
    fixture.rom.replace(0x1400, 16, cells);
    writeFile(fixture.dir(), "game.gbc", fixture.rom);
    ASSERT_TRUE(editor->loadRomFile(romPath));
    ASSERT_TRUE(editor->chooseMap("Small"));
    const auto shownCells = [this] {
        QByteArray bytes;
        for (int i = 0; i < 16; ++i)
            bytes.append(static_cast<char>(editor->cells().cell(i)));
        return bytes;
    };
    const QImage before = editor->mapPicture();
    editor->paletteMousePress(64 * 8); // block 9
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
        ASSERT_TRUE(c.replace ? editor->replaceEverywhere(10, 10) : editor->fillRegion(10, 10));
        EXPECT_EQ(shownCells().toHex(), QByteArray(c.after));
        EXPECT_EQ(editor->history().undoText(), c.replace ? "Replace" : "Fill");
        editor->undo();
        EXPECT_TRUE(shownCells() == cells);
        EXPECT_TRUE(editor->mapPicture() == before);
    }
    // Nothing to change: no step.
    editor->paletteMousePress(0); // block 1
    EXPECT_FALSE(editor->fillRegion(10, 10));
    EXPECT_FALSE(editor->fillRegion(-5, 10));
    EXPECT_EQ(editor->history().index(), 0);
}

TEST_F(EditorHistoryTest, RecentRomsNewestFirstAndAMissingOneTakenOff) {
    RomFolders& folders = editor->romFolders();
    folders.clearRecentRoms();
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << writeFile(fixture.dir(), QStringLiteral("rom%1.gbc").arg(i), fixture.rom);
    for (const QString& path : paths)
        ASSERT_TRUE(editor->loadRomFile(path));
    ASSERT_TRUE(editor->loadRomFile(paths[5])); // again: to the front, once
    QStringList expected = {paths[5], paths[9], paths[8], paths[7],
                            paths[6], paths[4], paths[3], paths[2]};
    EXPECT_EQ(folders.recentRoms(), expected);

    // Opening one asks first about unsaved work, and Cancel keeps everything.
    ASSERT_TRUE(editor->chooseMap("Town"));
    paintStroke(2);
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(editor->openRecentRom(paths[9]));
    EXPECT_EQ(editor->romFileName(), paths[5]);
    prompter.answers = {Prompter::Answer::Discard};
    EXPECT_TRUE(editor->openRecentRom(paths[9]));
    EXPECT_EQ(editor->romFileName(), paths[9]);
    EXPECT_EQ(folders.recentRoms().first(), paths[9]);

    QFile::remove(paths[8]);
    prompter.shown.clear();
    EXPECT_FALSE(editor->openRecentRom(paths[8]));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains("is no longer there"))
        << prompter.lastText().toStdString();
    EXPECT_FALSE(folders.recentRoms().contains(paths[8]));
    EXPECT_EQ(editor->romFileName(), paths[9]);
}
