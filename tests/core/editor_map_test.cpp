/*
 * Exercises the map editor end to end against a ROM and a set of ini files that each test's setup
 * writes fresh into the fixture's data folder, then drives the editor's session, palette and map
 * input the way a user would. Each test checks the visible results: cells in the document's grid,
 * pixels in the map, palette and event pictures, status texts, signals, the prompter's messages
 * and dialogs, and which bytes a save changes in the ROM file. Screen positions map to squares 64
 * pixels wide, so a press at x = 5 × 64 + 3 lands in column 5. Palette rows map to blocks numbered
 * from 1.
 */
#include "core/pictures/bitmap_file.h"
#include "core/pictures/map_picture.h"
#include "core/pictures/picture_export.h"
#include "core/session/help_commands.h"
#include "core/workbench/workbench.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kTownOffset = 0x1000; // 20 × 18, tileset 1
constexpr int kFarOffset = 0x9C3E0; // 20 × 2, tileset 1: cell (3, 1) lies at 9C3F7

// Shared setup for every map test; each test starts with no map chosen and a prompter that has
// shown nothing.
class EditorMapTest : public EditorTest {
protected:
    void SetUp() override {
        // 0xA0000 is 655,360 bytes; the refusal cases below count their ends against that length.
        fixture.rom = patternedRom(0xA0000);
        putPatchCalls(fixture.rom, false); // every start menu entry hidden
        // Main.Ini lists "house" in small letters while Maps.Ini has a [House] section with
        // small-letter keys, so lookups must ignore the case of names and keys.
        fixture.writeText("Main.Ini", "[Towns]\n1=Town\n2=house\n3=Cave\n4=Far\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\nComment=Town|the starting town\n"
                                      "[House]\nstart offset=8192\nx size=4\ny size=4\n"
                                      "tileset=1\n"
                                      "[Cave]\nStart Offset=$3000\nX Size=3\nY Size=2\n"
                                      "Tileset=2\n"
                                      "[Far]\nStart Offset=$9C3E0\nX Size=20\nY Size=2\n"
                                      "Tileset=1\n");
        // Tileset 1 names its sheet as Tiles\Outdoor.bmp but the sheet is written as
        // tiles/OUTDOOR.BMP, so the path must resolve across separators and case.
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\n"
                                          "Tiles=Tiles\\Outdoor.bmp\n"
                                          "[2]\nBlocks=20\nStart offset=$400\nTiles=cave.bmp\n");
        fixture.writeSheet("tiles/OUTDOOR.BMP");
        fixture.writeSheet("cave.bmp");
        fixture.writeBlockTable(0x200, 10);
        fixture.writeBlockTable(0x400, 20);
        // 360 cells fill the town's 20 × 18 grid; values repeat 0 to 11 along the rows, so cell i
        // holds i % 12.
        std::vector<std::uint8_t> town(360);
        for (size_t i = 0; i < town.size(); ++i)
            town[i] = static_cast<std::uint8_t>(i % 12); // 0 and 11 have no block image
        fixture.writeCells(kTownOffset, town);
        // Offset 23 is cell (3, 1) of the 20-wide Far map (1 × 20 + 3); the status test reads this
        // value back as block 2A.
        fixture.rom[kFarOffset + 23] = 0x2A;
        // Starts the editor only after every file and ROM byte is in place, so it reads this data
        // on start.
        start();
    }
};

} // namespace

// Map names come back in case-insensitive order, which puts "house" between "Far" and "Town".
TEST_F(EditorMapTest, CategoryListsItsMapsSorted) {
    EXPECT_EQ(editor->session().categoryMaps("towns"),
              (QStringList{"Cave", "Far", "house", "Town"}));
    EXPECT_FALSE(editor->document().hasMap());
}

// Choosing a map emits the window title and the map's comment, shows a loading status, builds
// block images with one progress run per tileset and draws the map.
TEST_F(EditorMapTest, ChoosingAMapBuildsItsTilesetOnceAndDrawsIt) {
    QSignalSpy chosen(&editor->session(), &RomSession::mapChosen);
    QSignalSpy status(&editor->status(), &StatusLine::changed);
    QSignalSpy progressStarted(&editor->pictures(), &MapPictures::progressStarted);
    QSignalSpy progressFinished(&editor->pictures(), &MapPictures::progressFinished);
    ASSERT_TRUE(editor->session().chooseMap("Town"));

    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "Tarnwick - Town");
    EXPECT_EQ(chosen[0][1].toString(), "Town|the starting town");
    ASSERT_GE(status.count(), 1);
    EXPECT_EQ(status[0][0].toString(), "Loading Tileset1 please wait...");
    EXPECT_EQ(progressStarted.count(), 1);
    // The progress range is the tileset's block count, 10 for tileset 1.
    EXPECT_EQ(progressStarted[0][0].toInt(), 10);
    EXPECT_EQ(progressFinished.count(), 1);
    EXPECT_TRUE(editor->pictures().mapTakesInput());

    const CurrentMap& map = editor->document().map();
    EXPECT_EQ(map.startOffset, kTownOffset);
    // The end offset is the last cell's byte: 0x1000 + 20 × 18 − 1 = 0x1000 + 359.
    EXPECT_EQ(map.endOffset(), kTownOffset + 359);
    // The palette is one 64-pixel square wide and one square high per block: 10 × 64 = 640.
    EXPECT_EQ(editor->pictures().paletteSize(), QSize(64, 640));
    // 20 columns × 64 = 1280 and 18 rows × 64 = 1152.
    EXPECT_EQ(editor->pictures().mapPicture().size(), QSize(1280, 1152));
    // Cell 5 (column 5, row 0) has value 5: block image in slot 4.
    EXPECT_EQ(editor->pictures().mapPicture().pixel(5 * 64 + 20, 10),
              expectedBlockPixel(4, 20, 10));
    // Palette row 4 shows slot 4, the same image a cell of value 5 shows.
    EXPECT_EQ(editor->pictures().palettePicture().pixel(20, 64 * 4 + 10),
              expectedBlockPixel(4, 20, 10));

    // "house" (small-letter keys) shares tileset 1: nothing is built again.
    status.clear();
    // The name differs in case from the "house" entry in Main.Ini and is still found.
    ASSERT_TRUE(editor->session().chooseMap("House"));
    // The progress count stays at 1, so tileset 1's images are reused rather than built again.
    EXPECT_EQ(progressStarted.count(), 1);
    for (const auto& call : status)
        EXPECT_FALSE(call[0].toString().startsWith("Loading Tileset"));
    // The house is 4 × 4 squares: 4 × 64 = 256 pixels a side.
    EXPECT_EQ(editor->pictures().mapPicture().size(), QSize(256, 256));

    ASSERT_TRUE(editor->session().chooseMap("Cave"));
    // Tileset 2 differs, so a second progress run starts and the palette grows to its 20 blocks.
    EXPECT_EQ(progressStarted.count(), 2);
    EXPECT_EQ(editor->pictures().paletteSize(), QSize(64, 20 * 64));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A value whose image slot is missing, such as 0, draws the plain empty colour instead of a block.
TEST_F(EditorMapTest, CellsWithoutABlockImageShowThePlainColour) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Cell 0 has value 0 and cell 11 value 11 (slot 10 exists: block count + 1 images).
    EXPECT_EQ(editor->pictures().mapPicture().pixel(10, 10), kEmptySquareColour);
    // Cell 11 has value 11 and draws slot 10, the last of tileset 1's eleven images.
    EXPECT_EQ(editor->pictures().mapPicture().pixel(11 * 64 + 10, 10),
              expectedBlockPixel(10, 10, 10));
    // Value 12 needs slot 11, which tileset 1 does not have.
    EXPECT_EQ(editor->document().cellGrid().cell(12 + 0), 0);
}

// Each of these maps must be refused with one error message naming the bad value, while the
// current map, its unsaved paint and its picture stay as they were.
TEST_F(EditorMapTest, RefusedMapsLeaveTheCurrentMapWhole) {
    fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                  "Tileset=1\n"
                                  "[Tileset 0]\nTileset=0\n[Tileset 51]\nTileset=51\n"
                                  "[Many blocks]\nTileset=3\n[Wide]\nX Size=60\nY Size=60\n"
                                  "Tileset=1\n[Negative]\nX Size=-2\nY Size=-3\nTileset=1\n"
                                  "[Before start]\nStart Offset=-5\nX Size=2\nY Size=2\n"
                                  "Tileset=1\n"
                                  "[No sheet]\nTileset=4\n[Not a bitmap]\nTileset=5\n"
                                  // Cells that would reach past the end of the 655,360 bytes.
                                  "[Past the end]\nStart Offset=655354\nX Size=4\nY Size=3\n"
                                  "Tileset=1\n"
                                  "[Highest offset]\nStart Offset=2147483647\nX Size=4\n"
                                  "Y Size=3\nTileset=1\n"
                                  "[Highest single]\nStart Offset=2147483645\nX Size=1\n"
                                  "Y Size=1\nTileset=1\n"
                                  // No cells, but sides that no map view can have.
                                  "[Wide nothing]\nX Size=2147483647\nY Size=0\nTileset=1\n"
                                  "[High nothing]\nX Size=0\nY Size=2147483647\nTileset=1\n"
                                  "[Forty million]\nX Size=40000000\nY Size=0\nTileset=1\n");
    fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\n"
                                      "Tiles=Tiles\\Outdoor.bmp\n[3]\nBlocks=128\n"
                                      "[4]\nTiles=Tiles\\gone.bmp\n[5]\nTiles=fake.bmp\n");
    writeFile(fixture.dir(), "fake.bmp", "GIF89a");
    // Paints cell 0 of the town with block 3 (palette row 2) so the checks below can see that a
    // refusal keeps unsaved paint.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    editor->paletteChoice().press(64 * 2); // block 3
    editor->mapInput().mouseMove({10, 10});
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    // A copy of the painted picture; each refused choice must leave the map picture equal to it.
    const QImage picture = editor->pictures().mapPicture();
    QSignalSpy chosen(&editor->session(), &RomSession::mapChosen);

    struct Case {
        const char* map;
        const char* named; // what the message must name
        const char* also = "";
    };
    // Worked values: "Wide" needs 60 × 60 = 3600 cells; "Past the end" ends at 655354 + 4 × 3 − 1
    // = 655365, past the last byte 655359; "Highest offset" ends at 2147483647 + 11 = 2147483658,
    // which is beyond the int range yet must still be printed rightly.
    const Case cases[] = {
        {"Tileset 0", "0"},
        {"Tileset 51", "51"},
        {"Many blocks", "128"},
        {"Wide", "3600"},
        {"Negative", "-2"},
        {"Before start", "-5"},
        {"No sheet", "gone.bmp"},
        {"Not a bitmap", "fake.bmp"},
        {"Past the end", "offset 655365", "655360 bytes"},
        {"Highest offset", "offset 2147483658", "\"Highest offset\""},
        {"Highest single", "offset 2147483645", "\"Highest single\""},
        {"Wide nothing", "2147483647 x 0", "\"Wide nothing\""},
        {"High nothing", "0 x 2147483647"},
        {"Forty million", "40000000 x 0"},
    };
    // SCOPED_TRACE names the failing map in any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        prompter.shown.clear();
        EXPECT_FALSE(editor->session().chooseMap(c.map));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].title, "Error");
        EXPECT_TRUE(prompter.shown[0].text.contains(c.named)) << prompter.lastText().toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains(c.also)) << prompter.lastText().toStdString();
        EXPECT_EQ(editor->document().map().name, "Town");
        // Cell 0 still holds the painted 3, so the refused choice did not reload or replace the
        // grid.
        EXPECT_EQ(editor->document().cellGrid().cell(0), 3);
        EXPECT_TRUE(editor->pictures().mapPicture() == picture);
    }
    // No refused choice emits mapChosen.
    EXPECT_EQ(chosen.count(), 0);

    // The painted cell is still saved at the town's own offset.
    const QByteArray before = fixture.rom;
    // Saving after the refusals writes only the painted cell, at the town's own first byte.
    EXPECT_EQ(changedOffsets(before, savedRom()), QList<int>{kTownOffset});
}

// Status texts give coordinates in decimal and block values and offsets in hexadecimal.
TEST_F(EditorMapTest, StatusTextsNameCellBlockAndOffset) {
    ASSERT_TRUE(editor->session().chooseMap("Far"));
    // x = 3 × 64 + 5 is column 3 and y = 64 + 63 is the bottom pixel of row 1, so the cell is 1 ×
    // 20 + 3 = 23 at 0x9C3E0 + 23 = 0x9C3F7.
    editor->mapInput().mouseMove({3 * 64 + 5, 64 + 63});
    EXPECT_EQ(editor->status().text(), "X: 3 Y: 1 Block: 2A Offset: 9C3F7");
    // Palette row 0 is block 01, whose data starts at tileset 1's offset 0x200.
    editor->paletteChoice().hover(10);
    EXPECT_EQ(editor->status().text(), "Block: 01 Offset: 200");
    // Row 9 is block 0A at 0x200 + 9 × 16 = 0x290; block data steps 16 bytes per row.
    editor->paletteChoice().hover(64 * 9 + 63);
    EXPECT_EQ(editor->status().text(), "Block: 0A Offset: 290");
}

// Left presses paint the selected block and start a drag, moves paint while dragging, and right
// presses pick a cell's value into the palette choice.
TEST_F(EditorMapTest, PaintingDraggingAndPicking) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy changed(&editor->pictures(), &MapPictures::mapPictureChanged);
    QSignalSpy scrolled(&editor->view(), &MapViewState::paletteScrollRequested);

    // Nothing picked yet: painting writes 0.
    editor->mapInput().mouseMove({64 + 1, 1});
    // With no palette choice yet, the selected value is 0, so cell 1 is painted 0 over its 1.
    editor->mapInput().mousePress({64 + 1, 1}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    EXPECT_EQ(editor->document().cellGrid().cell(1), 0);
    EXPECT_EQ(editor->pictures().mapPicture().pixel(64 + 5, 5), kEmptySquareColour);

    editor->paletteChoice().press(0);
    EXPECT_EQ(editor->view().selectedBlock(), 1);
    // Row 6 (y = 64 × 6 + 30) picks block 7.
    editor->paletteChoice().press(64 * 6 + 30);
    EXPECT_EQ(editor->view().selectedBlock(), 7);

    changed.clear();
    // Press at (128, 64) is column 2, row 1: cell 22.
    editor->mapInput().mouseMove({2 * 64, 64});
    editor->mapInput().mousePress({2 * 64, 64}, InputTrigger::LeftButton, {});
    EXPECT_TRUE(editor->mapInput().dragging());
    editor->mapInput().mouseMove({3 * 64, 64});
    // Points past the right edge or left of the map paint nothing and must not wrap into another
    // row.
    editor->mapInput().mouseMove({20 * 64 + 3, 64}); // beyond the right edge: nothing
    editor->mapInput().mouseMove({-1, 64});
    EXPECT_EQ(editor->document().cellGrid().cell(20 + 2), 7);
    EXPECT_EQ(editor->document().cellGrid().cell(20 + 3), 7);
    // Cell 40 is the next row's first cell and must keep its value, 40 % 12.
    EXPECT_EQ(editor->document().cellGrid().cell(40), 40 % 12);
    // One change signal for each painted cell; the moves outside the map emit none.
    ASSERT_EQ(changed.count(), 2);
    // The signal carries only the repainted 64-pixel square at (128, 64), not the whole map.
    EXPECT_EQ(changed[0][0].toRect(), QRect(128, 64, 64, 64)); // one square, not the map
    // A cell of value 7 draws image slot 6, one below its value.
    EXPECT_EQ(editor->pictures().mapPicture().pixel(3 * 64 + 9, 64 + 9),
              expectedBlockPixel(6, 9, 9));

    // A release of any button ends the drag; a right press picks and scrolls.
    editor->mapInput().mousePress({5 * 64, 0}, InputTrigger::RightButton, {});
    // Cell 5 holds 5, so the right press selects block 5.
    EXPECT_EQ(editor->view().selectedBlock(), 5);
    // The right press does not end the left drag started above.
    EXPECT_TRUE(editor->mapInput().dragging());
    editor->mapInput().mouseRelease();
    EXPECT_FALSE(editor->mapInput().dragging());
    // After the release, a move no longer paints: cell 24 keeps 24 % 12.
    editor->mapInput().mouseMove({4 * 64, 64});
    EXPECT_EQ(editor->document().cellGrid().cell(24), 24 % 12);
    editor->mapInput().mouseMove({0, 0});
    editor->mapInput().mousePress({0, 0}, InputTrigger::RightButton, {});
    // Cell 0 holds 0, so the selection becomes 0.
    EXPECT_EQ(editor->view().selectedBlock(), 0);
    ASSERT_EQ(scrolled.count(), 2);
    // The palette scroll targets row value − 1: (5 − 1) × 64 = 256, and for value 0 it is (0 − 1)
    // × 64 = −64.
    EXPECT_EQ(scrolled[0][0].toInt(), 256);
    EXPECT_EQ(scrolled[1][0].toInt(), -64);

    // Saving writes exactly the painted cells; another map drops unsaved paint.
    const QByteArray before = fixture.rom;
    // Only the three painted cells differ from the file: offsets +1, +22 (row 1, column 2) and
    // +23.
    EXPECT_EQ(changedOffsets(before, savedRom()),
              (QList<int>{kTownOffset + 1, kTownOffset + 22, kTownOffset + 23}));
    editor->paletteChoice().press(0);
    // Paints cell 0 with block 1 without saving; choosing the town again reads its cells back from
    // the ROM, dropping that paint.
    editor->mapInput().mousePress({0, 0}, InputTrigger::LeftButton, {});
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_EQ(editor->document().cellGrid().cell(0), 0);
}

TEST_F(EditorMapTest, SaveUnchangedWritesAnIdenticalFile) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Choosing a map and saving without painting rewrites the file byte for byte.
    EXPECT_TRUE(savedRom() == fixture.rom);
}

// A map whose last cell is the ROM's last byte is accepted, and a map with no cells is accepted
// even at an offset no cell could use.
TEST_F(EditorMapTest, MapsReachingTheLastByteOrWithoutCellsAreKept) {
    fixture.writeText("Maps.Ini", "[Last byte]\nStart Offset=655348\nX Size=4\nY Size=3\n"
                                  "Tileset=1\n"
                                  "[Nothing far]\nStart Offset=2147483647\nX Size=5\nY Size=0\n"
                                  "Tileset=1\n");
    ASSERT_TRUE(editor->session().chooseMap("Last byte"));
    // 655348 + 4 × 3 − 1 = 655359, the last byte of the 655,360.
    EXPECT_EQ(editor->document().map().endOffset(), 655359);
    EXPECT_EQ(editor->document().cellGrid().cell(11),
              static_cast<std::uint8_t>(fixture.rom[655359]));
    EXPECT_TRUE(savedRom() == fixture.rom);

    ASSERT_TRUE(editor->session().chooseMap("Nothing far"));
    // Y Size 0 gives 5 × 0 = 0 cells, so the far offset is never read and no picture is drawn.
    EXPECT_EQ(editor->document().map().cellCount(), 0);
    EXPECT_TRUE(editor->pictures().mapPicture().isNull());
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(savedRom() == fixture.rom);

    // There is no picture of no cells: the command says so before any dialog.
    const QString picture = fixture.dir().filePath("nothing.png");
    prompter.fileNames = {picture};
    // Exporting a map with no cells fails with a message naming the map, before any file dialog
    // and without creating the file.
    EXPECT_FALSE(
        saveMapPicture(editor->session().prompter(), editor->document(), editor->pictures()));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.lastText().contains("Nothing far")) << prompter.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(picture));
}

TEST_F(EditorMapTest, SaveIntoAShorterSecondRomIsRefusedWhole) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Keeps the first 0x1000 + 100 bytes, so the town's cells up to +359 no longer fit.
    const QByteArray shorter = fixture.rom.left(kTownOffset + 100);
    const QString shorterPath = writeFile(fixture.dir(), "short.gbc", shorter);
    ASSERT_TRUE(editor->session().loadRomFile(shorterPath));
    // The save is refused as a whole: the message names the map, its end offset and the shorter
    // length, and the file keeps its bytes.
    EXPECT_FALSE(editor->session().saveRom());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Error");
    EXPECT_TRUE(prompter.lastText().contains("Town"));
    EXPECT_TRUE(prompter.lastText().contains(QString::number(kTownOffset + 359)));
    EXPECT_TRUE(prompter.lastText().contains(QString::number(kTownOffset + 100)));
    EXPECT_TRUE(readFile(shorterPath) == shorter);
    EXPECT_EQ(editor->session().rom().size(), kTownOffset + 100);
}

// A patch writes the ROM image at once; cells of the current map that it touched must not be
// written back over it by the next save.
TEST_F(EditorMapTest, PatchesOverlappingTheMapSurviveTheNextSave) {
    // Both maps overlap bytes that patches write: the mart's cells start at 90700 and the menu's
    // cells 3 to 5 sit at 76829 to 76831.
    fixture.writeText("Maps.Ini", "[Mart]\nStart Offset=90700\nX Size=4\nY Size=3\n"
                                  "Tileset=1\n"
                                  "[Menu]\nStart Offset=76826\nX Size=4\nY Size=3\n"
                                  "Tileset=1\n");
    ASSERT_TRUE(editor->session().chooseMap("Mart"));
    editor->paletteChoice().press(0); // block 1, painted over the patch's first byte
    // (64 + 10, 64 + 10) is column 1, row 1 of the 4-wide map: cell 5, byte 90705.
    editor->mapInput().mousePress({64 + 10, 64 + 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    // The patch rewrites bytes under the map at once and the grid follows: cell 5 shows the
    // patch's value, not the painted 1.
    editor->session().makeAllMartsFree();
    EXPECT_EQ(editor->document().cellGrid().cell(5), 0);
    EXPECT_EQ(editor->pictures().mapPicture().pixel(64 + 10, 64 + 10), kEmptySquareColour);
    QByteArray saved = savedRom();
    // The save writes the patch's three bytes, 90705 to 90707, with no painted value over them.
    EXPECT_EQ(changedOffsets(fixture.rom, saved), (QList<int>{90705, 90706, 90707}));

    ASSERT_TRUE(editor->session().chooseMap("Menu"));
    const int pack = 3; // at 76829: cells 3, 4 and 5
    // Setup hid every start menu entry, so entry 3 starts off.
    ASSERT_FALSE(editor->session().startMenuOptions()[pack]);
    editor->session().toggleStartMenuOption(pack);
    // Turning the entry on writes 0xCD (205) into cell 3, so the grid is reloaded from the patched
    // bytes.
    EXPECT_EQ(editor->document().cellGrid().cell(3), 205);
    const QByteArray before = saved;
    saved = savedRom();
    // The save after the toggle differs from the previous save only in those three bytes.
    EXPECT_EQ(changedOffsets(before, saved), (QList<int>{76829, 76830, 76831}));
    EXPECT_EQ(saved.mid(76829, 3), QByteArray("\xCD\x67\x6C"));
}

TEST_F(EditorMapTest, GridOutlinesBothPicturesAndTogglesBack) {
    // With no tileset loaded the toggle only stores the setting; the config file reads it back.
    editor->session().toggleGrid(); // before any tileset: only the setting
    EXPECT_TRUE(Config(fixture.dir()).grid());
    EXPECT_FALSE(editor->pictures().mapTakesInput());
    editor->session().toggleGrid();

    ASSERT_TRUE(editor->session().chooseMap("Town"));
    const QImage plain = editor->pictures().mapPicture();
    editor->session().toggleGrid();
    const QImage& map = editor->pictures().mapPicture();
    // The grid draws black on both vertical edges of a square (x = 64 and 64 + 63) and on its
    // bottom row (y = 63), leaving the inside as the block image.
    EXPECT_EQ(map.pixel(64 + 0, 30), qRgb(0, 0, 0));
    EXPECT_EQ(map.pixel(64 + 63, 30), qRgb(0, 0, 0));
    EXPECT_EQ(map.pixel(64 + 30, 63), qRgb(0, 0, 0));
    EXPECT_EQ(map.pixel(64 + 30, 30), expectedBlockPixel(0, 30, 30));
    // Palette row 127 also gets its outline: the palette picture covers 128 block rows.
    EXPECT_EQ(editor->pictures().palettePicture().pixel(0, 64 * 127 + 5),
              qRgb(0, 0, 0)); // every row
    editor->session().toggleGrid();
    // Toggling back redraws the map without lines, equal to the picture taken before the grid.
    EXPECT_TRUE(editor->pictures().mapPicture() == plain);
    EXPECT_FALSE(Config(fixture.dir()).grid());
}

// The map picture is drawn lazily: mapPictureArea draws just the squares an area touches,
// mapPicture draws all of it, and the event picture is only refreshed by choosing a map or
// updateEvents.
TEST_F(EditorMapTest, AMapIsDrawnWhereItIsLookedAtAndWholeWhenAsked) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    const QImage whole = editor->pictures().mapPicture().copy();
    const auto cell = [](int column, int row) { return QRect(64 * column, 64 * row, 64, 64); };
    // Another map first, so that the town's picture lies in memory holding other pixels.
    ASSERT_TRUE(editor->session().chooseMap("Far"));
    // Drawing the Far map first leaves other pixels in memory, so the town's undrawn squares
    // cannot match by chance.
    editor->pictures().mapPicture();
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    MapPictures& pictures = editor->pictures();
    // The sizes are known before any square is drawn.
    EXPECT_EQ(pictures.mapPictureSize(), whole.size());
    EXPECT_EQ(pictures.eventPictureSize(), whole.size());

    // What a view shows: the cells an area touches, also at the edges and past them.
    const QRect areas[] = {{70, 70, 1, 1},
                           {-100, -100, 50, 50},
                           {-10, 600, 20, 200},
                           {1250, 1100, 300, 300},
                           {640, 0, 0, 0}};
    for (const QRect& area : areas)
        pictures.mapPictureArea(area);
    for (const QRect& drawn : {cell(1, 1), cell(0, 9), cell(0, 12), cell(19, 17)})
        EXPECT_TRUE(pictures.mapPictureArea(drawn).copy(drawn) == whole.copy(drawn));

    // A cell painted before it was ever shown, then the grid, then the whole picture.
    editor->paletteChoice().press(64 * 3); // block 4
    // (5 × 64 + 3, 5 × 64 + 3) is cell 5 × 20 + 5 = 105, painted before its square was ever drawn.
    editor->mapInput().mousePress({5 * 64 + 3, 5 * 64 + 3}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    EXPECT_EQ(editor->document().cellGrid().cell(5 * 20 + 5), 4);
    QImage expected = whole;
    // The expected picture gets tileset 1's slot 3, the image a cell of value 4 draws.
    drawBlockSquare(expected, 5 * 64, 5 * 64, pictures.blockImages().image(1, 3), false);
    EXPECT_TRUE(pictures.mapPicture() == expected);
    // The event picture (the town has no events) keeps the map as it was when it was updated,
    // on choosing the map: before the cell was painted, without the grid.
    editor->session().toggleGrid();
    pictures.mapPictureArea(cell(2, 2));
    // Even after the grid and another lazy draw, the event picture still equals the town as
    // chosen, before the paint.
    EXPECT_TRUE(pictures.eventPicture() == whole);
    editor->session().toggleGrid();
    EXPECT_TRUE(pictures.mapPicture() == expected);
    pictures.updateEvents();
    // updateEvents copies the current map, with its painted cell, into the event picture.
    EXPECT_TRUE(pictures.eventPicture() == expected);
}

TEST_F(EditorMapTest, FreeMemoryReleasesEveryOtherTileset) {
    // The two values on either side of 1,000,000 bytes show the megabyte count: 999,702 gives 0
    // and 1,012,044 gives 1.
    EXPECT_EQ(freedMemoryMessage(0), "0bytes (0mb) RAM Freed!");
    EXPECT_EQ(freedMemoryMessage(81 * 12342), "999702bytes (0mb) RAM Freed!");
    EXPECT_EQ(freedMemoryMessage(82 * 12342), "1012044bytes (1mb) RAM Freed!");

    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Only the current tileset's images exist, so nothing is released.
    EXPECT_EQ(editor->pictures().releaseBlockImages(), 0);
    ASSERT_TRUE(editor->session().chooseMap("Cave"));
    // After Cave, tileset 1's eleven images are released, counted as 11 × 12342 bytes, and the
    // current tileset 2 stays.
    EXPECT_EQ(editor->pictures().releaseBlockImages(), 11 * 12342);
    reportFreedMemory(editor->session().prompter(), 11 * 12342);
    EXPECT_EQ(prompter.lastText(), "135762bytes (0mb) RAM Freed!");
    EXPECT_EQ(prompter.shown.last().title, "Information");

    QSignalSpy progress(&editor->pictures(), &MapPictures::progressStarted);
    // Cave's tileset was kept, so choosing it again starts no progress run.
    ASSERT_TRUE(editor->session().chooseMap("Cave"));
    EXPECT_EQ(progress.count(), 0);
    // Tileset 1 was released, so the town rebuilds it with a new progress run and loading status.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_EQ(progress.count(), 1);
    EXPECT_EQ(editor->status().text(), "Loading Tileset1 please wait...");
}

// Each export takes the next queued file name; the extension chooses the format regardless of
// case, and an empty name ends the export with false.
TEST_F(EditorMapTest, PicturesExportAsBitmapsOrPng) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    editor->paletteChoice().press(0);
    // Paints cell 0 with block 1 so the PNG shows a square that differs from the ROM.
    editor->mapInput().mousePress({0, 0}, InputTrigger::LeftButton, {});
    const QString mapFile = fixture.dir().filePath("town.DIB");
    const QString tilesetFile = fixture.dir().filePath("tiles.dib");
    const QString pngFile = fixture.dir().filePath("town.PNG");
    prompter.fileNames = {mapFile, tilesetFile, pngFile, QString()};
    ASSERT_TRUE(
        saveMapPicture(editor->session().prompter(), editor->document(), editor->pictures()));
    ASSERT_TRUE(saveTilesetPicture(editor->session().prompter(), editor->pictures()));
    ASSERT_TRUE(
        saveMapPicture(editor->session().prompter(), editor->document(), editor->pictures()));
    EXPECT_FALSE(saveTilesetPicture(editor->session().prompter(), editor->pictures()));
    EXPECT_EQ(prompter.dialogs[0].filter,
              "Device Intependent Bitmap (*.DIB)|*.DIB|PNG picture (*.png)|*.png|"
              "All files (*.*)|*.*");
    EXPECT_EQ(prompter.dialogs[0].defaultExtension, "DIB");

    const QByteArray mapBytes = readFile(mapFile);
    // A 24-bit bitmap of 1280 × 1152 pixels is 54 header bytes plus 1280 × 1152 × 3 = 4,423,680
    // pixel bytes.
    EXPECT_EQ(mapBytes.size(), 4423734);
    EXPECT_TRUE(mapBytes == encodeBitmap24(editor->pictures().mapPicture()));
    // The tileset picture is 64 × 8192 pixels (128 rows of 64): 54 + 64 × 8192 × 3 = 1,572,918
    // bytes.
    EXPECT_EQ(readFile(tilesetFile).size(), 1572918);
    const QImage png(pngFile, "PNG");
    ASSERT_EQ(png.size(), QSize(1280, 1152));
    // Block 1 draws image slot 0 at the painted square.
    EXPECT_EQ(png.pixel(10, 10), expectedBlockPixel(0, 10, 10)); // the painted block
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(EditorMapTest, AboutAndReadMe) {
    showAbout(editor->session().prompter());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "About");
    // The about text is three lines: version, an empty line and the credits.
    const QStringList lines = prompter.shown[0].text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Tarnwick Version 1.4");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Made by "));
    // Four commas after "Thanks to" means five names in that list.
    EXPECT_EQ(lines[2].mid(lines[2].indexOf("Thanks to")).count(','), 4);
    // The data folder's guide, or the program's when the data folder has none.
    fixture.writeText("ReadMe.txt", "guide");
    openReadMe(editor->session().prompter(), editor->session().config(), editor->userGuide());
    // The ReadMe in the data folder is opened first.
    EXPECT_EQ(prompter.openedDocuments, QStringList{fixture.dir().filePath("ReadMe.txt")});
    QFile::remove(fixture.dir().filePath("ReadMe.txt"));
    const QString programGuide =
        QDir(QCoreApplication::applicationDirPath()).filePath("ReadMe.txt");
    // The test only writes and later removes the program's guide when it was not there, so an
    // existing one is left in place.
    const bool made = !QFileInfo::exists(programGuide); // the build copies the demo's there
    if (made)
        writeFile(QDir(QCoreApplication::applicationDirPath()), "ReadMe.txt", "program guide");
    // With the data folder's ReadMe gone, the guide next to the program is opened.
    openReadMe(editor->session().prompter(), editor->session().config(), editor->userGuide());
    EXPECT_EQ(prompter.openedDocuments.last(), programGuide);
    if (made)
        QFile::remove(programGuide);
}

// Loading another ROM keeps the current map and its unsaved cells, and the next save writes all of
// the map's cells into the new file.
TEST_F(EditorMapTest, ASecondRomKeepsTheMapAndReceivesItsCells) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    editor->paletteChoice().press(64 * 3); // block 4
    // (128, 0) is cell 2, painted with block 4 (palette row 3).
    editor->mapInput().mousePress({64 * 2, 0}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();

    // 0x2000 bytes are enough to hold the town, whose cells end at 0x1000 + 359.
    const QByteArray other = QByteArray(0x2000, '\x77');
    const QString otherPath = writeFile(fixture.dir(), "other.gbc", other);
    ASSERT_TRUE(editor->session().loadRomFile(otherPath));
    EXPECT_EQ(editor->document().map().name, "Town");
    EXPECT_EQ(editor->document().cellGrid().cell(2), 4);
    ASSERT_TRUE(editor->session().saveRom());
    const QByteArray saved = readFile(otherPath);
    ASSERT_EQ(saved.size(), other.size());
    EXPECT_EQ(saved.left(kTownOffset), other.left(kTownOffset));
    EXPECT_EQ(saved.mid(kTownOffset + 360), other.mid(kTownOffset + 360));
    // The town's 360 cells are copied from the first ROM, with cell 2 changed to 4; bytes outside
    // them keep the second file's values.
    EXPECT_EQ(saved.mid(kTownOffset, 360), fixture.rom.mid(kTownOffset, 360).replace(2, 1, "\x04"));
}

// tryMap reads the offset as hexadecimal without a "$" and then loads the map by the same path as
// a chosen map, under the name "Testing map".
TEST_F(EditorMapTest, TryingAMapShowsAnyAddressByTheSameRoad) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy tried(&editor->session(), &RomSession::mapTried);
    QSignalSpy chosen(&editor->session(), &RomSession::mapChosen);
    // "1a0" is 416; 4 × 3 = 12 cells end at 416 + 11 = 427, and tileset 2 gives 20 blocks.
    ASSERT_TRUE(editor->session().tryMap("1a0", 4, 3, 2));
    ASSERT_EQ(tried.count(), 1);
    EXPECT_EQ(tried[0][0].toString(), "Testing map");
    const CurrentMap& map = editor->document().map();
    EXPECT_EQ(map.name, "Testing map");
    EXPECT_EQ(map.startOffset, 416);
    EXPECT_EQ(map.endOffset(), 427);
    EXPECT_EQ(map.blockCount, 20);
    // A tried map carries no encounter address, so the document has no encounters.
    EXPECT_EQ(map.encounterAddress, 0);
    EXPECT_FALSE(editor->document().hasEncounters());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(editor->document().cellGrid().cell(i),
                  static_cast<std::uint8_t>(fixture.rom[416 + i]));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "Tarnwick - Testing map");
    EXPECT_FALSE(chosen[0][2].toBool()); // the event view keeps its hint
    EXPECT_EQ(editor->pictures().mapPicture().size(), QSize(4 * 64, 3 * 64));

    ASSERT_TRUE(editor->session().tryMap("ff", 1, 1, 1));
    EXPECT_EQ(editor->document().map().startOffset, 255);

    // Not hexadecimal, or past the end of the ROM: refused, and the tried map stays.
    for (const char* text : {"", "xyz", "-1", "$10", "123456789"}) {
        prompter.shown.clear();
        EXPECT_FALSE(editor->session().tryMap(text, 2, 2, 1)) << text;
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.lastText(),
                  QStringLiteral("'$%1' is not a valid integer value").arg(text));
    }
    // 0x9FFFF is valid hexadecimal, but four cells from it run past 655,359, so the refusal names
    // the tried map.
    EXPECT_FALSE(editor->session().tryMap("9FFFF", 2, 2, 1));
    EXPECT_TRUE(prompter.lastText().contains("Testing map")) << prompter.lastText().toStdString();
    EXPECT_EQ(editor->document().map().startOffset, 255);
    // Eight calls so far, refused ones included, and mapTried was emitted once for each.
    EXPECT_EQ(tried.count(), 8);

    // A tried map is painted and saved like any other.
    editor->paletteChoice().press(0);
    // The map at 0xFF is 1 × 1, so cell 0 is byte 255.
    editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    EXPECT_EQ(changedOffsets(fixture.rom, savedRom()), QList<int>{255});
}

// The block editor edits one block's tiles in memory and writes only that block into the ROM file
// on save, then redraws both pictures.
TEST_F(EditorMapTest, TheBlockEditorPlacesTilesAndSavesTheBlockIntoTheRomFileAtOnce) {
    EXPECT_FALSE(editor->blockEditing().open());
    // Without a loaded tileset the block editor refuses to open and warns.
    EXPECT_EQ(prompter.lastText(), "Load tileset first!");
    EXPECT_EQ(prompter.shown.last().title, "Warning");

    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Painted but not saved: the block editor's Save does not write it.
    editor->paletteChoice().press(64 * 4);
    // Paints cell 19 with block 5 (palette row 4) without saving; the block editor's save must not
    // write it.
    editor->mapInput().mousePress({64 * 19 + 5, 5}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    ASSERT_TRUE(editor->blockEditing().open());
    EXPECT_EQ(editor->blockEditing().blockEditor().tileset(), 1);
    EXPECT_EQ(editor->blockEditing().blockEditor().blockOffset(), 0x200);
    // Within the block editor, row 2 is block 02 at 0x200 + 2 × 16 = 0x220.
    EXPECT_EQ(editor->blockEditing().blockLabel(64 * 2 + 5), "Block: 02");
    EXPECT_EQ(editor->blockEditing().blockOffsetLabel(64 * 2 + 5), "Offset: 220");
    // The sheet is cut into 16-pixel tiles, 16 per row: (163, 18) is column 10 of row 1, tile 1 ×
    // 16 + 10 = 26 = 0x1A; (0, 97) is row 6, tile 96 = 0x60.
    EXPECT_EQ(BlockEditing::tileLabel(10 * 16 + 3, 16 + 2), "Tile: 1A");
    EXPECT_EQ(BlockEditing::tileLabel(0, 97), "Tile: 60");

    editor->blockEditing().chooseBlock(64 * 2 + 5); // block 2: cells of value 3 show it
    EXPECT_EQ(editor->blockEditing().blockEditor().blockOffset(), 0x220);
    EXPECT_EQ(editor->blockEditing().blockEditor().tiles()[1], fixtureTile(2, 1));
    // Picks tile 1A from the sheet and places it at (3, 3), the block's first tile.
    editor->blockEditing().pickSheetTile(10 * 16 + 3, 16 + 2);
    editor->blockEditing().placeTile(3, 3);
    // x = 64 is past the box's last column, so nothing is placed.
    editor->blockEditing().placeTile(64, 10); // the box's last column places nothing
    EXPECT_EQ(editor->blockEditing().blockEditor().tiles()[0], 0x1A);
    EXPECT_EQ(editor->blockEditing().blockEditor().tiles()[3], fixtureTile(2, 3));
    // Placing tiles changes only the editor's copy; the ROM file is untouched until save.
    EXPECT_TRUE(readFile(romPath) == fixture.rom); // placing changes only the editor

    ASSERT_TRUE(editor->blockEditing().save());
    // Save writes 0x1A (26) at the block's first byte, and the file differs from the fixture only
    // there, without the painted cell 19.
    EXPECT_EQ(editor->session().rom().byteAt(0x220), 26);
    const QByteArray file = readFile(romPath);
    EXPECT_EQ(changedOffsets(fixture.rom, file), QList<int>{0x220});
    // Cell 3 of the town has value 3: it shows the new block, tile 1A at its top left.
    EXPECT_EQ(editor->pictures().mapPicture().pixel(3 * 64 + 5, 5), tileColour(0x1A));
    EXPECT_EQ(editor->pictures().palettePicture().pixel(5, 64 * 2 + 5), tileColour(0x1A));

    // Another tileset in the main window: the editor follows to its block 0.
    ASSERT_TRUE(editor->session().chooseMap("Cave"));
    // Choosing a map with tileset 2 moves the open block editor to that tileset's first block at
    // 0x400.
    EXPECT_EQ(editor->blockEditing().blockEditor().tileset(), 2);
    EXPECT_EQ(editor->blockEditing().blockEditor().blockOffset(), 0x400);
}
