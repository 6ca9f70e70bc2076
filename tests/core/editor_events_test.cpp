/*
 * Tests the Events page of the editor: reading a map's warp, signpost and people tables from the
 * ROM image, drawing them over the map picture, hovering, selecting and dragging them, editing
 * their bytes, rebuilding the tables at new sizes, and carrying a map's cells, events and
 * encounters to and from a .map file. The fixture writes the INI files and hand-made records into
 * a patchable ROM before start() opens the editor. Edits go into the session's ROM image, and the
 * ROM file changes only through savedRom(). Choosing a map reloads its tables from the image,
 * dropping edits not yet written back. The final test injects write faults to check that a failed
 * write leaves every file as it was.
 */
#include "core/rom/map_file.h"
#include "core/rom/patches.h"
#include "core/rom/safe_file.h"
#include "core/workbench/workbench.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// These are the offsets of Town's three tables. Warp and signpost records are 5 bytes each and
// people records 13 bytes, so the tables end before the next one starts.
constexpr int kWarps = 0x2000;     // 2 warps
constexpr int kSignposts = 0x2010; // 2 signposts
constexpr int kPeople = 0x2020;    // 3 people

// Events are numbered from 1 within their kind.
const EventRef kWarp1{EventKind::Warp, 1};
const EventRef kSignpost1{EventKind::Signpost, 1};
const EventRef kSignpost2{EventKind::Signpost, 2};
const EventRef kPerson1{EventKind::Person, 1};
const EventRef kPerson2{EventKind::Person, 2};

// The pixel in the middle of an event cell.
int pixel(int cell) {
    // Event cells are 32 pixels square, so pixel(5) is 176, the middle of cell 5.
    return cell * 32 + 16;
}

class EditorEventsTest : public EditorTest {
protected:
    void SetUp() override {
        // The ROM is 0x18000 = 98304 bytes long, which the Edge map uses to reach past its end.
        fixture.rom = patchableRom(0x18000);
        // All maps but Town share the cells at 0x1100 and differ only in their Events.ini
        // sections. Small has empty signpost and people tables, Nowhere has no section at all,
        // Half has warps only, and Edge has tables that run off the end of the ROM. The keys are
        // spelled "Singpost" and "Peoples" as the editor reads them.
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=10\nY Size=9\n"
                                      "Tileset=1\n"
                                      "[Small]\nStart Offset=$1100\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n"
                                      "[Nowhere]\nStart Offset=$1100\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n"
                                      "[Half]\nStart Offset=$1100\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n"
                                      "[Edge]\nStart Offset=$1100\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(0x200, 10);
        writeEvents("[Town]\nWarp offset=$2000\nWarps=2\nSingposts=2\nSingpost offset=$2010\n"
                    "Peoples=3\nPeople offset=$2020\n"
                    "[Small]\nWarps=1\nWarp offset=$2000\nSingposts=0\nSingpost offset=$2010\n"
                    "Peoples=0\nPeople offset=$2020\n"
                    "[Half]\nWarps=1\nWarp offset=$2000\n"
                    "[Edge]\nWarps=3\nWarp offset=98294\nSingposts=1\nSingpost offset=200\n"
                    "Peoples=1\nPeople offset=300\n");
        // Warps: (5, 3) and (1, 2). Signposts: (5, 3) holding kind 3, and (0, 0).
        writeRecords(kWarps, "0305011805"
                             "0201020304");
        // Signpost 2 at (0, 0) is the record at 0x2015, the one hovered at (-31, 2) below.
        writeRecords(kSignposts, "0305030a14"
                                 "0000000000");
        // People: ROM y 10, x 8 (memory y 6, x 4); y 9, x 7 (5, 3); y 2 (254 in memory), x 4.
        writeRecords(kPeople, "290a080301ffff00006f401206"
                              "2a090703010000000000000707"
                              "2b020403010000000000000000");
        // start() comes after every file and byte is in place, so the editor loads the finished
        // fixture.
        start();
    }

    void writeEvents(const char* text) { fixture.writeText("Events.ini", text); }
    // The records go into fixture.rom itself, so they are in the ROM the editor opens and in the
    // bytes that savedRom() results are compared with.
    void writeRecords(int offset, const char* hex) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        fixture.rom.replace(offset, bytes.size(), bytes);
    }
    // The mouse is moved to the cell first, so the hover state the input keeps matches the pressed
    // cell.
    void press(int x, int y, InputTrigger button = InputTrigger::LeftButton) {
        editor->eventInput().mouseMove({pixel(x), pixel(y)});
        editor->eventInput().mousePress({pixel(x), pixel(y)}, button);
    }
    // A press and its release: selects without moving anything.
    void click(int x, int y) {
        press(x, y);
        editor->eventInput().mouseRelease();
    }
};

} // namespace

TEST_F(EditorEventsTest, ChoosingAMapReadsDrawsAndSavesItsEventsUnchanged) {
    QSignalSpy loaded(&editor->document(), &MapDocument::eventTablesLoaded);
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Choosing a map loads its tables once; the save below reloads them, so the count becomes 2.
    EXPECT_EQ(loaded.count(), 1);
    const EventTables& events = editor->document().eventTables();
    EXPECT_TRUE(events.hasTables());
    EXPECT_TRUE(events.canRebuild());
    EXPECT_EQ(events.count(EventKind::Warp), 2);
    EXPECT_EQ(events.count(EventKind::Person), 3);
    EXPECT_EQ(events.x(kPerson1), 4);
    EXPECT_EQ(events.y(kPerson1), 6);
    // Person 3's ROM y of 2 lies 4 below the memory form and wraps to 254 in 8 bits.
    EXPECT_EQ(events.y({EventKind::Person, 3}), 254);

    // The event picture is the map picture with icons: person 1's at (128, 192).
    const QImage& picture = editor->pictures().eventPicture();
    ASSERT_EQ(picture.size(), editor->pictures().mapPicture().size());
    // Person 1 at memory (4, 6) has its icon at pixel (4 × 32, 6 × 32) = (128, 192). One pixel
    // inside the icon differs from the map, while the pixel at x + 33, in the next cell, does not.
    EXPECT_NE(picture.pixel(128 + 1, 192 + 1),
              editor->pictures().mapPicture().pixel(128 + 1, 192 + 1));
    EXPECT_EQ(picture.pixel(128 + 33, 192 + 1),
              editor->pictures().mapPicture().pixel(128 + 33, 192 + 1));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Saving without edits writes back identical bytes.
    EXPECT_TRUE(savedRom() == fixture.rom);
    EXPECT_EQ(loaded.count(), 2); // read back after the save
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(EditorEventsTest, TheEventPictureShowsTheMapAsItWasAtItsLastUpdate) {
    // The picture is drawn when first asked for; asked before or after a cell is painted, it
    // shows the cell as it was when the map was chosen, until the Events page is shown again.
    for (const bool askedBeforePainting : {true, false}) {
        SCOPED_TRACE(askedBeforePainting);
        ASSERT_TRUE(editor->session().chooseMap("Town"));
        // The map picture uses 64-pixel cells, so this point lies in map cell (9, 8), index 8 × 10
        // + 9 = 89 in the 10-wide Town. The event cell there is (18, 16), which holds no event.
        const QPoint inCell(9 * 64 + 10, 8 * 64 + 10); // no event on map cell (9, 8)
        const QRgb before = editor->pictures().mapPicture().pixel(inCell);
        if (askedBeforePainting) {
            EXPECT_EQ(editor->pictures().eventPicture().pixel(inCell), before);
        }
        // The block is chosen to differ from the cell's current value, so painting is sure to
        // change the picture.
        const int block = editor->document().cellGrid().cell(8 * 10 + 9) == 5 ? 6 : 5;
        // Palette position 64 × (block − 1) selects the block with that value.
        editor->paletteChoice().press(64 * (block - 1));
        editor->mapInput().mousePress({inCell.x(), inCell.y()}, InputTrigger::LeftButton, {});
        editor->mapInput().mouseRelease();
        ASSERT_NE(editor->pictures().mapPicture().pixel(inCell), before);

        // Whether the event picture was first drawn before or after the paint, it still shows the
        // old cell until updateEvents() redraws it from the current map picture.
        EXPECT_EQ(editor->pictures().eventPicture().pixel(inCell), before);
        // Warp 1's icon on event cell (5, 3) lies over the map.
        EXPECT_NE(editor->pictures().eventPicture().pixel(pixel(5), pixel(3)),
                  editor->pictures().mapPicture().pixel(pixel(5), pixel(3)));
        editor->pictures().updateEvents();
        EXPECT_EQ(editor->pictures().eventPicture().pixel(inCell),
                  editor->pictures().mapPicture().pixel(inCell));
    }
}

TEST_F(EditorEventsTest, MapsWithoutTablesOrWithSomeShowWhatTheyHave) {
    struct Case {
        const char* map;
        bool shown;
        bool rebuild;
    };
    const Case cases[] = {{"Town", true, true}, {"Nowhere", false, false}, {"Half", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        ASSERT_TRUE(editor->session().chooseMap(c.map));
        EXPECT_EQ(editor->document().eventTables().hasTables(), c.shown);
        EXPECT_EQ(editor->document().eventTables().canRebuild(), c.rebuild);
    }
    // The last map chosen is Half, whose single warp is read although it has no people table.
    EXPECT_EQ(editor->document().eventTables().count(EventKind::Warp), 1);
    EXPECT_EQ(editor->document().eventTables().count(EventKind::Person), 0);
}

TEST_F(EditorEventsTest, HoverNamesTheEventOnTopAndPressSelectsIt) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy selected(&editor->view(), &MapViewState::eventSelected);
    // (191, 96) is the last pixel column of cell (5, 3). Both warp 1 and signpost 1 lie there, and
    // the status names the signpost, the one on top, with its ROM offset.
    editor->eventInput().mouseMove({5 * 32 + 31, 3 * 32});
    EXPECT_EQ(editor->status().text(), "Y: 3 X: 5 Singpost 1 Offset: 2010");
    // (31, 63) falls in cell (0, 1).
    editor->eventInput().mouseMove({31, 63});
    EXPECT_EQ(editor->status().text(), "Y: 1 X: 0 No event");
    // x = -31 still counts as column 0, so the status names signpost 2 at (0, 0), offset 0x2010 +
    // 5.
    editor->eventInput().mouseMove({-31, 2});
    EXPECT_EQ(editor->status().text(), "Y: 0 X: 0 Singpost 2 Offset: 2015");
    editor->eventInput().mouseMove({pixel(4), pixel(5)});
    EXPECT_EQ(editor->status().text(), "Y: 5 X: 4 No event");
    editor->eventInput().mouseMove({pixel(4), pixel(6)});
    EXPECT_EQ(editor->status().text(), "Y: 6 X: 4 People 1 Offset: 2020");

    // A right press changes nothing; a middle press selects like the left one.
    press(5, 3, InputTrigger::RightButton);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(editor->eventInput().dragging());
    press(5, 3, InputTrigger::MiddleButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].value<EventRef>(), kSignpost1);
    EXPECT_TRUE(editor->eventInput().dragging());
    editor->eventInput().mouseRelease();
    EXPECT_FALSE(editor->eventInput().dragging());

    // A press on an empty cell selects nothing and starts no drag.
    press(9, 9);
    EXPECT_EQ(editor->view().selectedEvent().kind, EventKind::None);
    EXPECT_FALSE(editor->eventInput().dragging());
    // The press on an empty cell still sends eventSelected, with kind None, which clears the
    // selection.
    EXPECT_EQ(selected.last()[0].value<EventRef>().kind, EventKind::None);
}

TEST_F(EditorEventsTest, DraggingMovesTheSelectedEventAndTheSaveAddsThePeoplesFour) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy redrawn(&editor->pictures(), &MapPictures::eventPictureChanged);
    press(4, 6);
    ASSERT_EQ(editor->view().selectedEvent(), kPerson1);
    // Each move during the drag redraws the event picture once, so two moves give a count of 2.
    editor->eventInput().mouseMove({pixel(3), pixel(6)});
    editor->eventInput().mouseMove({pixel(2), pixel(7)});
    // The status names what lay on the cell before the person arrived.
    EXPECT_EQ(editor->status().text(), "Y: 7 X: 2 No event");
    EXPECT_EQ(redrawn.count(), 2);
    editor->eventInput().mouseRelease();
    // A move after the release no longer drags, so the person stays at (2, 7).
    editor->eventInput().mouseMove({pixel(8), pixel(8)});
    EXPECT_EQ(editor->document().eventTables().x(kPerson1), 2);
    EXPECT_EQ(editor->document().eventTables().y(kPerson1), 7);

    // A warp dragged off the map to the left keeps the low 8 bits.
    press(5, 3);
    ASSERT_EQ(editor->view().selectedEvent(), kSignpost1);
    // The signpost is dropped at y 1, changing its byte 0, and off the map's left edge, where its
    // x is stored as 255.
    editor->eventInput().mouseMove({-40, pixel(1)});
    editor->eventInput().mouseRelease();
    EXPECT_EQ(editor->document().eventTables().x(kSignpost1), 255);

    const QByteArray saved = savedRom();
    // Only the changed position bytes are written: signpost 1's bytes 0 and 1, and person 1's y
    // and x. Person 1 at memory (2, 7) is saved as y 7 + 4 = 11 and x 2 + 4 = 6.
    EXPECT_EQ(changedOffsets(fixture.rom, saved),
              (QList<int>{kSignposts, kSignposts + 1, kPeople + 1, kPeople + 2}));
    EXPECT_EQ(saved[kPeople + 1], 11);
    EXPECT_EQ(saved[kPeople + 2], 6);
    // Read back after the save: the tables hold the saved positions.
    EXPECT_EQ(editor->document().eventTables().y(kPerson1), 7);
}

TEST_F(EditorEventsTest, DialogEditsChangeOnlyTheSelectedExistingRecord) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    click(1, 2); // warp 2
    // Values are kept to their low 8 bits: 261 is stored as 5, and -1 as 255.
    EXPECT_TRUE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 4, 261));
    EXPECT_EQ(editor->document().eventTables().byte({EventKind::Warp, 2}, 4), 5);
    EXPECT_TRUE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 3, -1));
    EXPECT_EQ(editor->document().eventTables().byte({EventKind::Warp, 2}, 3), 255);
    // Not this dialog's byte, or another kind than the selected one.
    EXPECT_FALSE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 0, 9));
    EXPECT_FALSE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Signpost, 3, 9));
    EXPECT_FALSE(editor->document().setSignpostHiddenItem(editor->view().selectedEvent(), true));
    EXPECT_FALSE(editor->document().setPersonHidden(editor->view().selectedEvent(), true, 1));

    // A signpost whose kind byte is 3 keeps it until "Hidden Item" is clicked.
    click(5, 3);
    EXPECT_EQ(editor->document().eventTables().byte(kSignpost1, 2), 3);
    // Turning "Hidden Item" off stores 0 in byte 2, and turning it on stores 7. Signpost 2's byte
    // 2 is left alone.
    EXPECT_TRUE(editor->document().setSignpostHiddenItem(editor->view().selectedEvent(), false));
    EXPECT_EQ(editor->document().eventTables().byte(kSignpost1, 2), 0);
    EXPECT_TRUE(editor->document().setSignpostHiddenItem(editor->view().selectedEvent(), true));
    EXPECT_EQ(editor->document().eventTables().byte(kSignpost1, 2), 7);
    EXPECT_EQ(editor->document().eventTables().byte(kSignpost2, 2), 0);

    // Person 1 is tied to flag 18; untying stores 255 twice; tying takes the list's flag.
    click(4, 6);
    EXPECT_TRUE(editor->document().setPersonFlag(editor->view().selectedEvent(), 40));
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 11), 40);
    // Untying the person from its flag stores 255 in both byte 11 and byte 12. setPersonFlag is
    // refused while the person is untied; tying again with flag 3 stores 3 in byte 11, and tying
    // with -1 stores 255.
    EXPECT_TRUE(editor->document().setPersonHidden(editor->view().selectedEvent(), false, 40));
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 11), 255);
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 12), 255);
    EXPECT_FALSE(editor->document().setPersonFlag(editor->view().selectedEvent(),
                                                  3)); // the list is used only while tied
    EXPECT_TRUE(editor->document().setPersonHidden(editor->view().selectedEvent(), true, 3));
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 11), 3);
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 12), 6);
    EXPECT_TRUE(editor->document().setPersonHidden(editor->view().selectedEvent(), true, -1));
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 11), 255);
    // 300 is stored as its low 8 bits, 300 − 256 = 44.
    EXPECT_TRUE(editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Person,
                                                10, 300));
    EXPECT_EQ(editor->document().eventTables().byte(kPerson1, 10), 44);
    EXPECT_FALSE(editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Person,
                                                 1, 0)); // the position is dragged

    // Another map whose person table is empty: the selection names no record any more.
    const QByteArray before = savedRom();
    ASSERT_TRUE(editor->session().chooseMap("Small"));
    // The selection survives the change of map, but Small has no person 1, so every edit aimed at
    // it is refused.
    EXPECT_EQ(editor->view().selectedEvent(), kPerson1);
    EXPECT_FALSE(editor->document().eventTables().exists(kPerson1));
    EXPECT_FALSE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Person, 0, 1));
    EXPECT_FALSE(editor->document().setPersonHidden(editor->view().selectedEvent(), false, 0));
    EXPECT_TRUE(savedRom() == before);

    // Edits not saved are dropped by choosing a map.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    click(5, 0); // nothing there
    click(1, 2);
    ASSERT_TRUE(
        editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Warp, 2, 77));
    // Choosing Town again reloads its tables from the ROM image, so the unsaved 77 gives way to
    // the stored value 2.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_EQ(editor->document().eventTables().byte({EventKind::Warp, 2}, 2), 2);
}

TEST_F(EditorEventsTest, TablesCutShortAreToldOnceAndNeverGrowTheRom) {
    // Warps are 5 bytes, so warp 1 covers 98294–98298 and warp 2 covers 98299–98303. Warp 3 would
    // need bytes from 98304 on, past the end of the ROM, so only 2 warps are read, with one
    // warning.
    ASSERT_TRUE(editor->session().chooseMap("Edge")); // 3 warps from 98294 in 98304 bytes: 2 fit
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Warning");
    EXPECT_TRUE(prompter.lastText().contains("\"Edge\"")) << prompter.lastText().toStdString();
    EXPECT_TRUE(prompter.lastText().contains("only 2 of its 3 warps from offset 98294"));
    EXPECT_EQ(editor->document().eventTables().count(EventKind::Warp), 2);
    press(editor->document().eventTables().x({EventKind::Warp, 2}),
          editor->document().eventTables().y({EventKind::Warp, 2}));
    editor->eventInput().mouseMove({pixel(1), pixel(1)});
    editor->eventInput().mouseRelease();
    const QByteArray saved = savedRom();
    EXPECT_EQ(saved.size(), fixture.rom.size());
    // Dragging warp 2 to (1, 1) changes its bytes 0 and 1 at 98299 and 98300. The save keeps the
    // ROM at its size and shows no second warning.
    EXPECT_EQ(changedOffsets(fixture.rom, saved), (QList<int>{98299, 98300}));
    EXPECT_EQ(prompter.shown.size(), 1);
}

TEST_F(EditorEventsTest, RebuildWritesPlaceholdersAndTheLocation) {
    writeEvents("[Town]\nWarps=3\nWarp offset=100\nSingposts=2\nSingpost offset=200\n"
                "Peoples=4\nPeople offset=300\n");
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy rebuilt(&editor->eventStructure(), &EventStructure::rebuilt);
    // The counts are for warps, signposts and people, in that order.
    ASSERT_TRUE(editor->eventStructure().rebuild({2, 1, 1}));
    // Enough room: only the confirmation, then "Done!".
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].title, "Question");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Event locations will change. \"Events.ini\""));
    EXPECT_EQ(prompter.shown[1].text, "Done!");
    EXPECT_EQ(rebuilt.count(), 1);

    const QByteArray written = QByteArray::fromHex("02"
                                                   "0000011805"
                                                   "0100011805"
                                                   "00"
                                                   "01"
                                                   "000100c840"
                                                   "01"
                                                   "2904060301ffff00006f40ffff");
    // The rebuilt tables are written into the ROM image starting at offset 99; every other byte
    // stays as it was.
    QByteArray expected = fixture.rom;
    expected.replace(99, written.size(), written);
    EXPECT_EQ(editor->session().rom().bytes().mid(99, written.size()).toHex().toStdString(),
              written.toHex().toStdString());
    EXPECT_TRUE(editor->session().rom().bytes() == expected);
    // Events.ini is rewritten with CRLF line ends, giving the new counts and the offsets where the
    // tables now start.
    EXPECT_EQ(readFile(config->eventsIni().path()),
              "[Town]\r\nWarps=2\r\nWarp offset=100\r\nSingposts=1\r\nSingpost offset=112\r\n"
              "Peoples=1\r\nPeople offset=118\r\n");
    // The rebuilt person 1 is a placeholder at (2, 0), not the old record at (4, 6).
    EXPECT_EQ(editor->document().eventTables().x(kPerson1), 2);
    EXPECT_EQ(editor->document().eventTables().y(kPerson1), 0);
    // The ROM file changes only with the next save.
    EXPECT_TRUE(readFile(romPath) == fixture.rom);
}

TEST_F(EditorEventsTest, RebuildAsksBeforeAnythingAndRefusesWhatCannotBeWritten) {
    writeEvents("[Town]\nWarps=3\nWarp offset=100\nSingposts=2\nSingpost offset=200\n"
                "Peoples=4\nPeople offset=300\n"
                "[Small]\nWarps=1\nWarp offset=98300\nSingposts=0\nSingpost offset=10\n"
                "Peoples=0\nPeople offset=20\n"
                "[Half]\nWarps=1\nWarp offset=$2000\n");
    const QByteArray ini = readFile(config->eventsIni().path());
    ASSERT_TRUE(editor->session().chooseMap("Town"));

    // 90 bytes needed, 77 available, and the bytes after the tables are not known to be room:
    // refused before any question (they never run over what follows); No to the question stops.
    EXPECT_FALSE(editor->eventStructure().rebuild({3, 2, 5}));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.lastText().contains("94 bytes, 13 more than their place holds"))
        << prompter.lastText().toStdString();
    // Declining the question also stops the rebuild.
    prompter.answers = {Prompter::Answer::No};
    EXPECT_FALSE(editor->eventStructure().rebuild({3, 2, 4}));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[1].title, "Question");

    struct Case {
        const char* map;
        EventCounts counts;
        const char* says;
    };
    const Case cases[] = {
        {"Small", {1, 1, 1}, "98299 to 98325"},
        {"Half", {0, 0, 0}, "greater than 0"},
        {"Town", {256, 0, 0}, "not 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        ASSERT_TRUE(editor->session().chooseMap(c.map));
        prompter.shown.clear();
        EXPECT_FALSE(editor->eventStructure().rebuild(c.counts));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].title, "Error");
        EXPECT_TRUE(prompter.lastText().contains(c.says)) << prompter.lastText().toStdString();
    }
    // None of these refusals touched the ROM image or Events.ini.
    EXPECT_TRUE(editor->session().rom().bytes() == fixture.rom);
    EXPECT_EQ(readFile(config->eventsIni().path()), ini);
}

TEST_F(EditorEventsTest, APatchOverAnEventTableSurvivesTheSave) {
    writeEvents("[Town]\nWarps=2\nWarp offset=90700\n");
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // The patch writes zeros over kPatchLength bytes at freeMarts.offset, which here lie over
    // Town's warp table.
    editor->session().makeAllMartsFree();
    const QByteArray saved = savedRom();
    EXPECT_EQ(saved.mid(goldSilverLayout().freeMarts.offset, kPatchLength),
              QByteArray(kPatchLength, '\0'));
    // After the save, the tables are read back from the patched image, so warp 2's byte 0 at 90700
    // + 5 = 90705 shows the patch's 0, and the save did not restore the old warp bytes over it.
    EXPECT_EQ(editor->document().eventTables().byte({EventKind::Warp, 2}, 0),
              0); // 90705 is warp 2's byte 0
}

TEST_F(EditorEventsTest, MapFilesCarryCellsEventsAndEncountersBackAndForth) {
    // A 20 × 18 map with 3 warps, 2 signposts and 4 people: 360 + 15 + 10 + 52 + 42 bytes.
    fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\nTileset=1\n"
                                  "[Origin]\nStart Offset=0\nX Size=2\nY Size=2\nTileset=1\n");
    writeEvents("[Town]\nWarp offset=$2000\nWarps=3\nSingposts=2\nSingpost offset=$2010\n"
                "Peoples=4\nPeople offset=$2020\n");
    // The file name is "Pokémons.ini"; its section gives Town's encounter table, whose 42 bytes at
    // 0x3000 end the map file.
    fixture.writeText("Pok\u00E9mons.ini", "[Town]\nStart offset=$3000\n");
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    const QString path = fixture.dir().filePath("town.map");
    prompter.fileNames = {path};
    ASSERT_TRUE(editor->document().saveMapFile());
    EXPECT_EQ(prompter.dialogs[0].filter, "Maps (*.map)|*.map|All Files (*.*)|*.*");
    EXPECT_EQ(prompter.dialogs[0].defaultExtension, "map");
    EXPECT_EQ(prompter.dialogs[0].fileName, "Town.map");
    const QByteArray file = readFile(path);
    // The map file is laid out as 360 cells (20 × 18), 3 warps × 5 = 15 bytes, 2 signposts × 5 =
    // 10 bytes, 4 people × 13 = 52 bytes, then 42 encounter bytes: 479 in all.
    ASSERT_EQ(file.size(), 479);
    EXPECT_TRUE(file.left(360) == fixture.rom.mid(0x1000, 360));
    // Person 1 is stored in its in-memory form: ROM bytes 10 and 8 become 6 and 4.
    EXPECT_EQ(file[360 + 15 + 10 + 1], 6);
    EXPECT_EQ(file[360 + 15 + 10 + 2], 4);
    EXPECT_TRUE(file.right(42) == fixture.rom.mid(0x3000, 42));

    // Change all three, then load the file back: everything is as it was saved.
    editor->paletteChoice().press(64 * 2);
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    click(4, 6);
    editor->document().setEventByte(editor->view().selectedEvent(), EventKind::Person, 0, 99);
    editor->encounterChoice().chooseSlot(TimeOfDay::Night, 7);
    editor->encounterChoice().setSpecies(TimeOfDay::Night, 200);
    prompter.fileNames = {path};
    ASSERT_TRUE(editor->document().loadMapFile());
    // This is the first load, so the dialog offers no file name; the next load offers the last
    // path used.
    EXPECT_EQ(prompter.dialogs.last().fileName, QString()); // nothing loaded before
    // Loading back replaces the painted cell, the person byte and the night encounter with the
    // file's contents. The ROM image stays unchanged until "Save Rom", and since the file held the
    // ROM's own values, saving gives back the original ROM.
    EXPECT_TRUE(MapFile::encode(editor->document().cellGrid(), 360,
                                editor->document().eventTables(),
                                editor->document().encounterTables()) == file);
    EXPECT_TRUE(editor->session().rom().bytes() ==
                fixture.rom); // the ROM image waits for "Save Rom"
    EXPECT_TRUE(savedRom() == fixture.rom);

    // A short file fills as far as it reaches; an empty one changes nothing.
    const QString shortPath = writeFile(fixture.dir(), "short.map", QByteArray(365, '\x07'));
    prompter.fileNames = {shortPath};
    ASSERT_TRUE(editor->document().loadMapFile());
    EXPECT_EQ(prompter.dialogs.last().fileName, path); // the previous file is offered
    EXPECT_EQ(editor->document().cellGrid().cell(359), 7);
    EXPECT_EQ(editor->document().eventTables().byte(kWarp1, 4), 7);
    EXPECT_EQ(editor->document().eventTables().byte({EventKind::Warp, 2}, 0),
              static_cast<std::uint8_t>(file[365]));
    const QByteArray beforeEmpty =
        MapFile::encode(editor->document().cellGrid(), 360, editor->document().eventTables(),
                        editor->document().encounterTables());
    prompter.fileNames = {writeFile(fixture.dir(), "empty.map", QByteArray())};
    ASSERT_TRUE(editor->document().loadMapFile());
    EXPECT_TRUE(MapFile::encode(editor->document().cellGrid(), 360,
                                editor->document().eventTables(),
                                editor->document().encounterTables()) == beforeEmpty);

    // A map at offset 0 gets "Huh?" and no dialog.
    ASSERT_TRUE(editor->session().chooseMap("Origin"));
    const qsizetype dialogs = prompter.dialogs.size();
    EXPECT_FALSE(editor->document().saveMapFile());
    EXPECT_FALSE(editor->document().loadMapFile());
    EXPECT_EQ(prompter.lastText(), "Huh?");
    EXPECT_EQ(prompter.shown.last().title, "");
    EXPECT_EQ(prompter.dialogs.size(), dialogs);
}

TEST_F(EditorEventsTest, AWriteTheDiskRefusesChangesNothingAndSaysWhy) {
    writeEvents("[Town]\nWarps=3\nWarp offset=100\nSingposts=2\nSingpost offset=200\n"
                "Peoples=4\nPeople offset=300\n");
    const QByteArray ini = readFile(config->eventsIni().path());
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // A painted cell, so that a save has something to write.
    editor->mapInput().mouseMove({10, 10});
    // The painted cell gives "Save Rom" something to write.
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    const QString mapFile = fixture.dir().filePath("town.map");
    writeFile(fixture.dir(), "town.map", "old map file");

    struct Case {
        const char* what;
        const char* failingFile;
        std::function<bool()> run;
        QString path;
        QByteArray old;
        // After a failed "Save Rom" the image has already received the edits, so only the other
        // two cases check that the image is unchanged.
        bool imageStays; // a save first writes the edits into the image, as it should
    };
    const Case cases[] = {
        {"Re-Build Events", "Events.ini",
         [&] {
             return editor->eventStructure().rebuild({2, 1, 1});
         },
         config->eventsIni().path(), ini, true},
        {"Save Rom", ".gbc", [&] { return editor->session().saveRom(); }, romPath, fixture.rom,
         false},
        {"Save Map...", ".map",
         [&] {
             prompter.fileNames = {mapFile};
             return editor->document().saveMapFile();
         },
         mapFile, "old map file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each operation is failed at the Write, Sync and Close steps in turn, with the fault
        // matched only to the file whose path ends as the case names it.
        for (const WriteStep step : {WriteStep::Write, WriteStep::Sync, WriteStep::Close}) {
            prompter.shown.clear();
            // The image is captured before each attempt, so it can be checked afterwards for the
            // cases whose image must stay.
            const QByteArray image = editor->session().rom().bytes();
            setWriteFaultForTesting([&](WriteStep failing, const QString& path) {
                return failing == step && path.endsWith(QLatin1String(c.failingFile)) ? ENOSPC : 0;
            });
            EXPECT_FALSE(c.run());
            setWriteFaultForTesting({});
            ASSERT_FALSE(prompter.shown.isEmpty());
            EXPECT_EQ(prompter.shown.last().title, "Error");
            EXPECT_TRUE(prompter.lastText().contains("No space left on device"))
                << prompter.lastText().toStdString();
            // A failed operation never also shows "Done!".
            for (const auto& shown : prompter.shown)
                EXPECT_NE(shown.text, "Done!");
            // The file on disk must hold exactly its old bytes after the failure.
            EXPECT_TRUE(readFile(c.path) == c.old);
            if (c.imageStays) {
                EXPECT_TRUE(editor->session().rom().bytes() == image);
            }
        }
    }
}
