// The routing of the mouse and the keyboard to the tools, the rectangle fill, and the faults
// the document split mended: undo during a stroke, a bad Try Map address, unsaved patches in
// the crash journal.
#include "core/rom/patches.h"
#include "core/session/journal.h"
#include "core/tools/tool_routing.h"
#include "core/workbench/workbench.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

TEST(ToolRouting, EveryButtonAndKeyReachesOneTool) {
    using T = InputTrigger;
    using C = ToolCall;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = ctrl | shift;
    struct Case {
        InputView view;
        InputTrigger trigger;
        Qt::KeyboardModifiers modifiers;
        bool pasting;
        ToolCall call;
    };
    const auto map = InputView::Map;
    const auto events = InputView::Events;
    const Case cases[] = {
        {map, T::LeftButton, none, false, C::Paint},
        {map, T::LeftButton, shift, false, C::Fill},
        {map, T::LeftButton, ctrlShift, false, C::Replace},
        {map, T::LeftButton, ctrl, false, C::FillRectangle},
        {map, T::LeftButton, alt, false, C::Select},
        {map, T::LeftButton, alt | shift, false, C::Select}, // Alt wins over the rest
        {map, T::LeftButton, Qt::KeypadModifier, false, C::Paint},
        {map, T::RightButton, none, false, C::Pick},
        {map, T::RightButton, alt, false, C::Pick},
        {map, T::RightButton, ctrl, false, C::None}, // the view's menu instead
        {map, T::MiddleButton, shift, false, C::Pick},
        {map, T::Space, none, false, C::Paint},
        {map, T::Space, shift, false, C::Fill},
        {map, T::Space, ctrlShift, false, C::Replace},
        {map, T::Space, ctrl, false, C::FillRectangle},
        {map, T::Enter, none, false, C::Pick},
        {map, T::Arrow, none, false, C::MoveCursor},
        {map, T::Arrow, shift, false, C::Select},
        // Floating cells: a left press or Space puts them down, the rest puts them away.
        {map, T::LeftButton, none, true, C::PlacePaste},
        {map, T::LeftButton, ctrlShift, true, C::PlacePaste},
        {map, T::RightButton, none, true, C::PutAwayPaste},
        {map, T::RightButton, ctrl, true, C::None},
        {map, T::MiddleButton, none, true, C::PutAwayPaste},
        {map, T::Space, none, true, C::PlacePaste},
        {map, T::Space, shift, true, C::None},
        {map, T::Space, ctrl, true, C::None},
        {map, T::Enter, none, true, C::PutAwayPaste},
        {map, T::Arrow, none, true, C::MoveCursor},
        {map, T::Arrow, shift, true, C::None},
        {events, T::LeftButton, none, false, C::MoveEvent},
        {events, T::LeftButton, ctrl, false, C::MoveEvent},
        {events, T::MiddleButton, none, false, C::MoveEvent},
        {events, T::RightButton, none, false, C::None},
        {events, T::Space, none, false, C::PickOrDropEvent},
        {events, T::Enter, none, false, C::OpenEvent},
        {events, T::Arrow, none, false, C::MoveCursor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routeInput(c.view, c.trigger, c.modifiers, c.pasting), c.call)
            << "view " << int(c.view) << " trigger " << int(c.trigger) << " modifiers "
            << c.modifiers.toInt() << " pasting " << c.pasting;
    EXPECT_EQ(buttonTrigger(Qt::BackButton), T::MiddleButton);
}

// A 6 × 5 town of tileset 1 (10 blocks) whose cells count up from 0.
class ToolsTest : public EditorTest {
protected:
    void SetUp() override {
        fixture.rom = patchableRom(0x18000);
        fixture.writeText("Main.Ini", "[Places]\n1=Town\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=a.bmp\n");
        fixture.writeSheet("a.bmp");
        fixture.writeBlockTable(0x200, 10);
        for (int i = 0; i < 30; ++i)
            fixture.rom[0x1000 + i] = static_cast<char>(i % 7);
        start();
        ASSERT_TRUE(editor->session().chooseMap("Town"));
        editor->paletteChoice().press(64 * 8); // block 9
    }
    std::uint8_t cell(int column, int row) {
        return editor->document().cellGrid().cell(row * 6 + column);
    }
    static QPoint at(int column, int row) { return {column * 64 + 20, row * 64 + 20}; }
    const QUndoStack& history() { return editor->document().history(); }
};

TEST_F(ToolsTest, CtrlDragFillsTheDraggedRectangleAsOneStep) {
    MapInput& input = editor->mapInput();
    EXPECT_TRUE(input.mousePress(at(4, 3), InputTrigger::LeftButton, Qt::ControlModifier));
    // Nothing changes while the rectangle is dragged; it is drawn over the map.
    input.mouseMove(at(3, 2));
    input.mouseMove(at(1, 1));
    input.mouseMove(at(1, 1) + QPoint(5, 5)); // within the same cell the size stays said
    EXPECT_EQ(cell(2, 2), 14 % 7);
    EXPECT_EQ(input.overlay().rectangle, QRect(QPoint(1, 1), QPoint(4, 3)));
    EXPECT_EQ(editor->status().text(), "Fill 4 x 3 cells");
    input.mouseRelease();

    EXPECT_TRUE(input.overlay().rectangle.isEmpty());
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(cell(column, row), column >= 1 && column <= 4 && row >= 1 && row <= 3
                                             ? 9
                                             : (row * 6 + column) % 7)
                << column << "," << row;
    ASSERT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoText(), "Fill Rectangle");
    editor->undo();
    EXPECT_EQ(cell(2, 2), 14 % 7);
    EXPECT_EQ(cell(4, 3), 22 % 7);
}

TEST_F(ToolsTest, TheRectangleStopsAtTheMapsEdgeAndEscapeDropsIt) {
    MapInput& input = editor->mapInput();
    // A press outside the map starts nothing.
    EXPECT_FALSE(input.mousePress(at(7, 1), InputTrigger::LeftButton, Qt::ControlModifier));
    input.mouseRelease();
    EXPECT_EQ(history().count(), 0);

    input.mousePress(at(4, 3), InputTrigger::LeftButton, Qt::ControlModifier);
    input.mouseMove({64 * 9, 64 * 9});
    input.mouseRelease();
    EXPECT_EQ(cell(5, 4), 9);
    EXPECT_EQ(cell(3, 4), (4 * 6 + 3) % 7);
    EXPECT_EQ(history().count(), 1);

    input.mousePress(at(0, 0), InputTrigger::LeftButton, Qt::ControlModifier);
    input.mouseMove(at(2, 2));
    input.cancel();
    input.mouseRelease();
    EXPECT_EQ(cell(1, 1), 7 % 7);
    EXPECT_EQ(history().count(), 1);
}

TEST_F(ToolsTest, CtrlSpaceFillsTheCellsShiftArrowsSelected) {
    MapInput& input = editor->mapInput();
    // From the cell the pointer was over last, after it left the view: the keyboard goes on
    // where the user works.
    input.mouseMove(at(2, 1));
    input.mouseLeave();
    EXPECT_FALSE(editor->view().hoveredCell());
    input.key(InputTrigger::Arrow, Qt::ShiftModifier, {1, 0});
    input.key(InputTrigger::Arrow, Qt::ShiftModifier, {0, 1});
    EXPECT_EQ(editor->view().cellSelection(), QRect(QPoint(2, 1), QPoint(3, 2)));
    EXPECT_TRUE(input.key(InputTrigger::Space, Qt::ControlModifier));
    EXPECT_EQ(history().undoText(), "Fill Rectangle");
    EXPECT_EQ(cell(2, 1), 9);
    EXPECT_EQ(cell(3, 2), 9);
    EXPECT_EQ(cell(4, 2), (2 * 6 + 4) % 7);

    // Without a selection only the cursor's cell.
    input.cancel();
    input.key(InputTrigger::Arrow, {}, {1, 1});
    editor->paletteChoice().press(64);
    input.key(InputTrigger::Space, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), 2);
    EXPECT_EQ(cell(4, 2), (2 * 6 + 4) % 7);
    EXPECT_EQ(history().count(), 2);
}

TEST_F(ToolsTest, UndoDuringAStrokeEndsTheStrokeFirst) {
    MapInput& input = editor->mapInput();
    input.mousePress(at(0, 0), InputTrigger::LeftButton, {});
    input.mouseMove(at(1, 0));
    input.mouseMove(at(2, 0));
    // Ctrl+Z with the button still down: the stroke becomes its step, then that step goes.
    editor->undo();
    EXPECT_FALSE(input.dragging());
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(cell(2, 0), 2);
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().index(), 0);
    // The rest of the drag and its release paint nothing more.
    input.mouseMove(at(3, 0));
    input.mouseRelease();
    EXPECT_EQ(cell(3, 0), 3);
    editor->redo();
    EXPECT_EQ(cell(1, 0), 9);
    EXPECT_EQ(cell(2, 0), 9);
    EXPECT_EQ(cell(3, 0), 3);
    EXPECT_TRUE(editor->session().hasUnsavedWork());
}

TEST_F(ToolsTest, UndoDuringAnEventDragEndsTheDragFirst) {
    fixture.writeText("Events.ini", "[Town]\nWarp offset=$2000\nWarps=1\nSingposts=0\n"
                                    "Singpost offset=$2010\nPeoples=0\nPeople offset=$2020\n");
    fixture.rom.replace(0x2000, 5, QByteArray::fromHex("0103010000"));
    start();
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    const EventRef warp{EventKind::Warp, 1};
    EventInput& input = editor->eventInput();
    input.mousePress({3 * 32 + 4, 1 * 32 + 4}, InputTrigger::LeftButton);
    input.mouseMove({6 * 32 + 4, 2 * 32 + 4});
    editor->undo();
    EXPECT_FALSE(input.dragging());
    EXPECT_EQ(editor->document().eventTables().x(warp), 3);
    EXPECT_EQ(editor->document().eventTables().y(warp), 1);
    input.mouseMove({8 * 32 + 4, 2 * 32 + 4});
    input.mouseRelease();
    EXPECT_EQ(editor->document().eventTables().x(warp), 3);
    editor->redo();
    EXPECT_EQ(editor->document().eventTables().x(warp), 6);
    EXPECT_EQ(history().undoText(), "Move Warp 1");
}

TEST_F(ToolsTest, AGestureStartedDuringAStrokeEndsItAsAStepFirst) {
    MapInput& input = editor->mapInput();
    input.mousePress(at(0, 0), InputTrigger::LeftButton, {});
    input.mouseMove(at(1, 0));
    // A second left press (Ctrl held now) starts a rectangle: the stroke so far is its step.
    input.mousePress(at(3, 3), InputTrigger::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(history().count(), 1);
    EXPECT_EQ(history().undoText(), "Paint");
    input.mouseMove(at(4, 4));
    input.mouseRelease();
    EXPECT_EQ(history().count(), 2);
    EXPECT_EQ(cell(4, 4), 9);
    editor->undo();
    editor->undo();
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(cell(1, 0), 1);
}

TEST_F(ToolsTest, AnotherMapDropsAnOpenStrokeWithoutAStep) {
    MapInput& input = editor->mapInput();
    input.mousePress(at(0, 0), InputTrigger::LeftButton, {});
    input.mouseMove(at(1, 0));
    // The journal brings a map back while the button is still down.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_FALSE(input.dragging());
    input.mouseMove(at(2, 0));
    input.mouseRelease();
    EXPECT_EQ(history().count(), 0);
    EXPECT_EQ(cell(1, 0), 1);
    EXPECT_EQ(cell(2, 0), 2);
}

TEST_F(ToolsTest, ABadTryAddressIsRefusedBeforeTheUnsavedWorkQuestion) {
    editor->mapInput().mousePress(at(0, 0), InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    ASSERT_TRUE(editor->session().hasUnsavedWork());
    prompter.shown.clear();
    EXPECT_FALSE(editor->session().tryMap("XYZ", 4, 4, 1));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.lastText(), "'$XYZ' is not a valid integer value");
    EXPECT_EQ(editor->document().map().name, "Town");
    EXPECT_TRUE(editor->session().hasUnsavedWork());
}

TEST_F(ToolsTest, UnsavedPatchesAreInTheCrashJournal) {
    start();
    editor->session().makeAllMartsFree();
    editor->session().toggleStartMenuOption(2);
    const QByteArray patched = editor->session().rom().bytes();
    ASSERT_NE(patched, readFile(romPath));
    editor->session().journal().write();
    ASSERT_TRUE(QFileInfo::exists(Journal::pathFor(romPath)));

    // The program is gone; the next start offers the patches back with no map open.
    editor.reset();
    editor = std::make_unique<Workbench>(*config, prompter);
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    prompter.shown.clear();
    editor->session().journal().offerRestore();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("Restore the unsaved edits of "));
    EXPECT_EQ(editor->session().rom().bytes(), patched);
    EXPECT_TRUE(editor->session().hasUnsavedWork());
    EXPECT_FALSE(editor->document().hasMap());
    EXPECT_EQ(editor->session().startMenuOptions(), readStartMenuOptions(editor->session().rom()));

    // A save puts them in the file and the journal goes.
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_EQ(readFile(romPath), patched);
    EXPECT_FALSE(QFileInfo::exists(Journal::pathFor(romPath)));
}

TEST(JournalFormat, AJournalWithoutPatchesReadsAsBeforeAndOneWithThemRoundTrips) {
    Journal journal;
    journal.romSize = 4;
    journal.romSha256 = QByteArray(32, 'x');
    journal.mapName = "Town";
    journal.written = QDateTime::fromMSecsSinceEpoch(1000);
    journal.steps = {QByteArray("step")};
    const QByteArray plain = encodeJournal(journal);
    journal.romChanges = {{0x10, QByteArray("\0\0\0", 3)}};
    const QByteArray patched = encodeJournal(journal);
    // The patches only add to the end.
    EXPECT_TRUE(patched.startsWith(plain));
    const auto decoded = decodeJournal(patched);
    ASSERT_TRUE(std::holds_alternative<Journal>(decoded));
    EXPECT_EQ(std::get<Journal>(decoded).romChanges, journal.romChanges);
    EXPECT_TRUE(std::get<Journal>(decodeJournal(plain)).romChanges.isEmpty());
    // A cut or padded end is damage, not patches.
    EXPECT_TRUE(std::holds_alternative<QString>(decodeJournal(patched.chopped(1))));
    EXPECT_TRUE(std::holds_alternative<QString>(decodeJournal(plain + QByteArray(4, '\0'))));
}

// A journal written by Tarnwick 1.4, before the editor was split into a session, a document and
// tools: on the demo ROM's Fernhollow Town, a two-cell stroke (undone and redone), a one-cell
// stroke and a drag of warp 1.
TEST(JournalCompatibility, AJournalOfTheEarlierEditorIsRestored) {
    QTemporaryDir folder;
    const QDir demo(QStringLiteral(TARNWICK_SOURCE_DIR "/data/demo"));
    const QDir dir(folder.path());
    for (const QString& name : demo.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(name), dir.filePath(name)));
    dir.mkdir("Tiles");
    for (const QString& name : QDir(demo.filePath("Tiles")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath("Tiles/" + name), dir.filePath("Tiles/" + name)));
    const QString rom = dir.filePath("Demo.gbc");
    // The journal was written for the demo ROM as 1.4 shipped it, with other bytes at the free
    // marts call and so another header checksum.
    QByteArray earlier = readFile(rom);
    earlier.replace(90705, 3, QByteArray("\xCD\x52\x62", 3));
    earlier[0x14F] = static_cast<char>(0xB7);
    ASSERT_FALSE(writeFile(dir, "Demo.gbc", earlier).isEmpty());
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(TARNWICK_SOURCE_DIR "/tests/data/journal-1.4/Demo.gbc.tarnwick-journal"),
        Journal::pathFor(rom)));

    Config config{dir};
    ScriptedPrompter prompter;
    Workbench restored(config, prompter);
    ASSERT_TRUE(restored.session().loadRomFile(rom));
    restored.session().journal().offerRestore();
    ASSERT_EQ(prompter.shown.size(), 1) << prompter.lastText().toStdString();
    ASSERT_TRUE(prompter.lastText().startsWith("Restore the unsaved edits of Fernhollow Town"))
        << prompter.lastText().toStdString();
    ASSERT_EQ(restored.document().map().name, "Fernhollow Town");

    // The same gestures with today's tools.
    Workbench made(config, prompter);
    QFile::remove(Journal::pathFor(rom));
    ASSERT_TRUE(made.session().loadRomFile(rom));
    ASSERT_TRUE(made.session().chooseMap("Fernhollow Town"));
    made.paletteChoice().press(64 * 2);
    made.mapInput().mousePress({70, 70}, InputTrigger::LeftButton, {});
    made.mapInput().mouseMove({140, 70});
    made.mapInput().mouseMove({200, 70});
    made.mapInput().mouseRelease();
    made.undo();
    made.redo();
    made.paletteChoice().press(64 * 4);
    made.mapInput().mousePress({10, 200}, InputTrigger::LeftButton, {});
    made.mapInput().mouseRelease();
    const EventRef warp{EventKind::Warp, 1};
    const EventTables& events = made.document().eventTables();
    const QPoint from(events.x(warp) * 32 + 4, events.y(warp) * 32 + 4);
    made.eventInput().mousePress(from, InputTrigger::LeftButton);
    made.eventInput().mouseMove(from + QPoint(64, 0));
    made.eventInput().mouseRelease();

    const int cells = static_cast<int>(made.document().map().cellCount());
    for (int i = 0; i < cells; ++i)
        ASSERT_EQ(restored.document().cellGrid().cell(i), made.document().cellGrid().cell(i)) << i;
    EXPECT_EQ(EventEdit::recordBytes(restored.document().eventTables(), warp),
              EventEdit::recordBytes(events, warp));
    EXPECT_NE(made.document().cellGrid().cell(1 + made.document().map().width), 0);
    // One step of the history for each step of the journal, as restored before.
    EXPECT_EQ(restored.document().history().count(), 5);
    EXPECT_TRUE(restored.session().hasUnsavedWork());
}

} // namespace
