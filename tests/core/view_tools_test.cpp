// The zoom of the views, the cell tools (select, copy, paste) and the map opened at start.
#include "core/blocks/block_editing.h"
#include "core/pictures/tile_sheet.h"
#include "core/view/view_drawing.h"
#include "core/view/view_zoom.h"
#include "core/workbench/workbench.h"
#include "editor_fixture.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tarnwick;
using namespace tarnwick::testing;

TEST(ViewZoom, StepsFitAndSettings) {
    ViewZoom zoom;
    EXPECT_EQ(zoom.percent(), 100);
    EXPECT_EQ(zoom.statusText(), "100%");
    zoom.zoomIn();
    zoom.zoomIn();
    zoom.zoomIn();
    EXPECT_EQ(zoom.percent(), 400); // no step past the last
    zoom.zoomOut();
    EXPECT_EQ(zoom.percent(), 200);

    // "Fit Map" follows the room; a step from there goes to the steps on either side.
    zoom.fitMap();
    zoom.fitTo(QSize(1280, 1728), QSize(480, 640));
    EXPECT_TRUE(zoom.fitsMap());
    EXPECT_EQ(zoom.percent(), 37);
    EXPECT_EQ(zoom.statusText(), "Fit 37%");
    EXPECT_EQ(zoom.settingText(), "fit");
    zoom.zoomIn();
    EXPECT_FALSE(zoom.fitsMap());
    EXPECT_EQ(zoom.percent(), 50);
    zoom.fitTo(QSize(64, 64), QSize(1000, 1000)); // not fitting any more: nothing changes
    EXPECT_EQ(zoom.percent(), 50);

    ViewZoom restored;
    restored.restore("200");
    EXPECT_EQ(restored.percent(), 200);
    restored.restore("huge");
    restored.restore("");
    EXPECT_EQ(restored.percent(), 200);
    restored.restore("5000");
    EXPECT_EQ(restored.percent(), 400);
    restored.restore("fit");
    EXPECT_TRUE(restored.fitsMap());
}

TEST(ViewZoom, FitPercentKeepsTheWholePictureInTheRoom) {
    struct Case {
        QSize picture, room;
        int percent;
    };
    const Case cases[] = {
        {{1280, 1152}, {1280, 1152}, 100},
        {{1280, 1728}, {320, 432}, 25},  // a 20 x 27 map at a quarter
        {{1280, 1728}, {100, 100}, 25},  // never below the smallest step
        {{128, 128}, {2000, 2000}, 400}, // nor above the largest
        {{0, 0}, {500, 500}, 100},       // a map without cells
    };
    for (const Case& c : cases) {
        const int percent = ViewZoom::fitPercent(c.picture, c.room);
        EXPECT_EQ(percent, c.percent) << c.room.width();
        if (percent > ViewZoom::kMinPercent && !c.picture.isEmpty()) {
            EXPECT_LE(viewSize(c.picture, percent / 100.0).width(), c.room.width());
            EXPECT_LE(viewSize(c.picture, percent / 100.0).height(), c.room.height());
        }
    }
}

// Every view pixel of a cell, as drawn, is taken back to that cell, at every zoom.
TEST(ViewZoom, MousePositionsLandOnTheCellDrawnThere) {
    for (const int percent : {25, 37, 50, 61, 100, 133, 200, 400}) {
        const double scale = percent / 100.0;
        for (int cell = 0; cell < 30; ++cell) {
            const QRect shown = cellsInView(QRect(cell, cell, 1, 1), 64, scale);
            for (const int x : {shown.left(), shown.right()}) {
                EXPECT_EQ(ViewZoom::toPicture(x, scale) / 64, cell) << percent << " " << x;
            }
        }
        // The cells tile the view without a gap or an overlap.
        EXPECT_EQ(cellsInView(QRect(0, 0, 1, 1), 64, scale).right() + 1,
                  cellsInView(QRect(1, 1, 1, 1), 64, scale).left());
    }
}

// A pointer far outside the view (synthetic events reach the views with any position) is no
// cell of the map, of the events or of the palette, and no arithmetic on it overflows.
TEST(ViewZoom, PixelsFarOutsideThePictureAreNoCell) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    struct Case {
        int pixel;
        int cell; // of 64 pixels, rounding toward minus infinity
    };
    const Case cases[] = {
        {lowest, lowest / 64},
        {lowest + 1, lowest / 64},
        {lowest + 63, lowest / 64},
        {lowest + 64, lowest / 64 + 1},
        {-65, -2},
        {-64, -1},
        {-1, -1},
        {0, 0},
        {63, 0},
        {64, 1},
        {20 * 64 - 1, 19},
        {20 * 64, 20},
        {highest - 63, highest / 64},
        {highest, highest / 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapInput::cellAt({c.pixel, c.pixel}), QPoint(c.cell, c.cell)) << c.pixel;
        EXPECT_EQ(EventInput::stepAt({c.pixel, 0}).x(), c.pixel / 32) << c.pixel;
    }
    // A widget position, with the ring's margin and at any zoom, far outside or not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double scale : {0.25, 0.37, 1.0, 4.0})
        for (const int margin : {0, 64, 192})
            for (const double x : {double(lowest), double(highest), -1e300, 1e300, nan}) {
                const QPoint pixel = ViewZoom::toPicture(QPointF(x, x), margin, scale);
                EXPECT_LE(std::abs(std::int64_t{pixel.x()}), ViewZoom::kFarPixel + margin)
                    << x << scale;
                EXPECT_FALSE(QRect(0, 0, 126 * 64, 126 * 64).contains(pixel)) << x << scale;
            }
    EXPECT_EQ(ViewZoom::toPicture(QPointF(100.4, 64), 64, 1.0), QPoint(36, 0));
    EXPECT_EQ(ViewZoom::toPicture(QPointF(64 + 16, 64 + 32), 64, 0.25), QPoint(66, 130));
    for (const int columns : {1, 3, 200})
        for (const int y : {lowest, -1, highest})
            EXPECT_EQ(PaletteLayout::toPicture({5, y}, 128, columns).y(), -1) << columns << y;
    for (const int far : {lowest, highest}) {
        EXPECT_FALSE(BlockEditing::tileLabel(far, far).isEmpty());
        EXPECT_FALSE(BlockEditing::tileLabel(5, far).isEmpty());
    }
}

TEST(ViewZoom, ZoomingAboutThePointerKeepsItsPicturePoint) {
    // The picture point under the pointer before and after, within a view pixel.
    for (const auto& [from, to] : {std::pair{1.0, 2.0}, {2.0, 4.0}, {1.0, 0.25}, {0.5, 1.0}}) {
        const int scroll = 3000;
        const int pointer = 123;
        const double before = (scroll + pointer) / from;
        const int after = ViewZoom::anchoredScroll(scroll, pointer, from, to);
        EXPECT_NEAR((after + pointer) / to, before, 1.0 / to + 0.5) << from << " " << to;
    }
    EXPECT_EQ(ViewZoom::anchoredScroll(0, 10, 1.0, 0.25), 0); // never before the start
}

TEST(ViewDrawing, AScaledDrawingShowsEachPicturePixelWhereTheMouseFindsIt) {
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    for (const double scale : {0.25, 0.61, 2.0, 4.0}) {
        const QSize size = viewSize(picture.size(), scale);
        QImage view(size, QImage::Format_RGB32);
        view.fill(Qt::black);
        QPainter painter(&view);
        // Drawn in two exposed parts, as a scroll would.
        drawScaledPicture(painter, picture, QRect(0, 0, size.width() / 2, size.height()), scale);
        drawScaledPicture(
            painter, picture,
            QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), scale);
        painter.end();
        for (int x = 0; x < size.width(); ++x) {
            const QRgb expected = picture.pixel(ViewZoom::toPicture(x, scale), 0);
            ASSERT_EQ(view.pixel(x, size.height() / 2), expected) << scale << " " << x;
        }
    }
}

TEST(PaletteLayout, ColumnsMapBackToTheOneColumnPicture) {
    EXPECT_EQ(PaletteLayout::columnsFor(85), 1);
    EXPECT_EQ(PaletteLayout::columnsFor(200), 3);
    EXPECT_EQ(PaletteLayout::size(10, 3), QSize(192, 256));
    EXPECT_EQ(PaletteLayout::size(2, 3), QSize(128, 64));
    // Block k (from 0) at row k / 3, column k % 3.
    EXPECT_EQ(PaletteLayout::toPicture({64 * 2 + 5, 64 + 7}, 10, 3), QPoint(5, 64 * 5 + 7));
    EXPECT_EQ(PaletteLayout::toPicture({64 + 1, 64 * 3 + 1}, 10, 3).y(), -1); // past block 10
    EXPECT_EQ(PaletteLayout::toPicture({64 * 3 + 1, 1}, 10, 3).y(), -1);      // past the columns
    EXPECT_EQ(PaletteLayout::rowOf(64 * 7, 3), 64 * 2);
}

TEST(CellBlock, TextRoundTripAndWhatIsRefused) {
    CellBlock block{3, 2, QByteArray("\x01\x02\xFF\x00\x10\x7F", 6)};
    const QString text = block.toText();
    EXPECT_EQ(text, "Tarnwick cells 3x2\n01 02 FF\n00 10 7F\n");
    const std::optional<CellBlock> back = CellBlock::fromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cells, block.cells);
    // Another system's line ends and spacing.
    ASSERT_TRUE(CellBlock::fromText("Tarnwick cells 3x2\r\n01  02 ff\r\n0 10 7f"));

    for (const char* bad : {"", "hello", "Tarnwick cells 3x2\n01 02 FF\n",         // a row short
                            "Tarnwick cells 3x2\n01 02\n00 10 7F\n",               // a value short
                            "Tarnwick cells 3x2\n01 02 100\n00 10 7F\n",           // not a byte
                            "Tarnwick cells 3x2\n01 02 GG\n00 10 7F\n",            // not hex
                            "Tarnwick cells 0x2\n\n\n", "Tarnwick cells 5000x1\n", // sizes
                            "Tarnwick cells 300x300\n", "Tarnwick cells -1x2\n"})
        EXPECT_FALSE(CellBlock::fromText(QString::fromLatin1(bad))) << bad;
}

namespace {

// A 6 × 5 map whose cell i holds i + 1.
class CellToolsTest : public EditorTest {
protected:
    void SetUp() override {
        fixture.writeText("Main.Ini", "[Places]\n1=Town\n2=Other\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\n"
                                      "Tileset=1\n[Other]\nStart Offset=$1100\nX Size=2\n"
                                      "Y Size=2\nTileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=40\nStart offset=$200\nTiles=a.bmp\n");
        fixture.writeSheet("a.bmp");
        fixture.writeBlockTable(0x200, 40);
        std::vector<std::uint8_t> cells(30);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<std::uint8_t>(i + 1);
        fixture.writeCells(0x1000, cells);
        start();
        ASSERT_TRUE(editor->session().chooseMap("Town"));
    }
    static int px(int cell) { return cell * 64 + 10; }
    int at(int column, int row) const {
        return editor->document().cellGrid().cell(row * 6 + column);
    }
};

} // namespace

TEST_F(CellToolsTest, CopyAndPasteARectangleClippedAtTheMapsEdgeAsOneStep) {
    // Alt+drag from (1, 1) to (3, 2), the drag running past the map on the way.
    editor->mapInput().mousePress({px(3), px(2)}, InputTrigger::LeftButton, Qt::AltModifier);
    editor->mapInput().mouseMove({px(40), px(40)});
    editor->mapInput().mouseMove({px(1), px(1)});
    editor->mapInput().mouseRelease();
    EXPECT_EQ(editor->view().cellSelection(), QRect(1, 1, 3, 2));
    const std::optional<QString> text = editor->mapInput().copyCells();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Tarnwick cells 3x2\n08 09 0A\n0E 0F 10\n");

    // The cells float under the pointer until the left click; the last column and row fall
    // outside the map and are left out.
    ASSERT_TRUE(editor->mapInput().startPaste(*text));
    EXPECT_TRUE(editor->view().cellSelection().isEmpty());
    editor->mapInput().mouseMove({px(4), px(4)});
    EXPECT_EQ(editor->view().hoveredCell(), QPoint(4, 4));
    editor->mapInput().mousePress({px(4), px(4)}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    EXPECT_FALSE(editor->mapInput().pasting());
    EXPECT_EQ(at(4, 4), 0x08);
    EXPECT_EQ(at(5, 4), 0x09);
    EXPECT_EQ(at(3, 4), 4 * 6 + 3 + 1); // left of the paste: unchanged
    EXPECT_EQ(at(4, 3), 3 * 6 + 4 + 1); // above it: unchanged
    EXPECT_EQ(editor->document().history().count(), 1);
    EXPECT_EQ(editor->document().history().undoText(), "Paste");
    editor->undo();
    EXPECT_EQ(at(4, 4), 4 * 6 + 4 + 1);
    EXPECT_EQ(at(5, 4), 4 * 6 + 5 + 1);
}

TEST_F(CellToolsTest, EscapeRightClickAndBadTextChangeNothing) {
    EXPECT_FALSE(editor->mapInput().copyCells());
    EXPECT_TRUE(editor->status().text().startsWith("Nothing to copy"));
    EXPECT_FALSE(editor->mapInput().startPaste("some words"));
    EXPECT_EQ(editor->status().text(), "The clipboard holds no cells to paste.");
    EXPECT_FALSE(editor->mapInput().pasting());

    ASSERT_TRUE(editor->mapInput().startPaste("Tarnwick cells 1x1\n28\n"));
    editor->mapInput().cancel();
    EXPECT_FALSE(editor->mapInput().pasting());
    editor->mapInput().mousePress({px(0), px(0)}, InputTrigger::LeftButton, {});
    editor->mapInput().mouseRelease();
    // The click after Escape paints with the chosen block (0) as any click does.
    EXPECT_NE(at(0, 0), 0x28);

    ASSERT_TRUE(editor->mapInput().startPaste("Tarnwick cells 1x1\n28\n"));
    editor->mapInput().mousePress({px(2), px(2)}, InputTrigger::RightButton, {});
    EXPECT_FALSE(editor->mapInput().pasting());
    EXPECT_NE(at(2, 2), 0x28);

    // Another map puts floating cells and a selection away.
    editor->mapInput().mousePress({px(0), px(0)}, InputTrigger::LeftButton, Qt::AltModifier);
    editor->mapInput().mouseRelease();
    ASSERT_TRUE(editor->mapInput().startPaste("Tarnwick cells 1x1\n28\n"));
    ASSERT_TRUE(editor->session().chooseMap("Other"));
    EXPECT_FALSE(editor->mapInput().pasting());
    EXPECT_TRUE(editor->view().cellSelection().isEmpty());
}

TEST_F(CellToolsTest, TheHoveredCellAndTheChosenBlockAreReported) {
    QSignalSpy overlay(&editor->view(), &MapViewState::overlayChanged);
    QSignalSpy chosen(&editor->view(), &MapViewState::selectedBlockChanged);
    editor->mapInput().mouseMove({px(2), px(3)});
    EXPECT_EQ(editor->view().hoveredCell(), QPoint(2, 3));
    editor->mapInput().mouseMove({px(2) + 5, px(3)});
    EXPECT_EQ(overlay.count(), 1); // the same cell: nothing to redraw
    editor->mapInput().mouseLeave();
    EXPECT_FALSE(editor->view().hoveredCell());
    editor->paletteChoice().press(64 * 4 + 3);
    EXPECT_EQ(editor->view().selectedBlock(), 5);
    editor->mapInput().mousePress({px(1), px(0)}, InputTrigger::RightButton, {});
    EXPECT_EQ(editor->view().selectedBlock(), 2);
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(CellToolsTest, APointerFarOutsideReachesNoCellAndNoEvent) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    for (const QPoint far : {QPoint(lowest, lowest), QPoint(highest, highest),
                             QPoint(lowest, px(2)), QPoint(px(2), highest)}) {
        editor->mapInput().mouseMove({px(2), px(3)});
        editor->mapInput().mouseMove(far);
        EXPECT_FALSE(editor->view().hoveredCell()) << far.x() << " " << far.y();
        EXPECT_FALSE(editor->mapInput().mousePress(far, InputTrigger::LeftButton, {}));
        editor->mapInput().mouseRelease();
        editor->eventInput().mouseMove(far);
        editor->eventInput().mousePress(far, InputTrigger::LeftButton);
        editor->eventInput().mouseRelease();
        editor->blockEditing().pickSheetTile(far.x(), far.y());
    }
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(editor->document().history().count(), 0);
    // A selection dragged far out stops at the map's edge.
    editor->mapInput().mousePress({px(1), px(1)}, InputTrigger::LeftButton, Qt::AltModifier);
    editor->mapInput().mouseMove({lowest, highest});
    editor->mapInput().mouseRelease();
    EXPECT_EQ(editor->view().cellSelection(), QRect(0, 1, 2, 4));
}

// Every cell tool without the mouse: select with Shift+arrows, copy, paste with Space, fill,
// replace and pick at the cursor; the palette steps through its blocks.
TEST_F(CellToolsTest, TheKeyboardReachesEveryCellTool) {
    editor->mapInput().key(InputTrigger::Arrow, {}, {1, 1});
    editor->mapInput().key(InputTrigger::Arrow, Qt::ShiftModifier, {1, 0});
    editor->mapInput().key(InputTrigger::Arrow, Qt::ShiftModifier, {1, 1});
    EXPECT_EQ(editor->view().cellSelection(), QRect(1, 1, 3, 2));
    EXPECT_EQ(editor->status().text(), "Selected 3 x 2 cells");
    editor->mapInput().key(InputTrigger::Arrow, Qt::ShiftModifier,
                           {-1, 0}); // shrinks, from the same corner
    EXPECT_EQ(editor->view().cellSelection(), QRect(1, 1, 2, 2));
    const std::optional<QString> text = editor->mapInput().copyCells();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Tarnwick cells 2x2\n08 09\n0E 0F\n");

    // Outside the selection Shift+arrow starts another.
    editor->mapInput().key(InputTrigger::Arrow, {}, {2, 2}); // (4, 4)
    editor->mapInput().key(InputTrigger::Arrow, Qt::ShiftModifier, {1, 0});
    EXPECT_EQ(editor->view().cellSelection(), QRect(4, 4, 2, 1));

    ASSERT_TRUE(editor->mapInput().startPaste(*text));
    editor->mapInput().key(InputTrigger::Arrow, {}, {-5, -4}); // (0, 0)
    editor->mapInput().key(InputTrigger::Space, {});
    EXPECT_FALSE(editor->mapInput().pasting());
    EXPECT_EQ(at(0, 0), 0x08);
    EXPECT_EQ(at(1, 1), 0x0F);
    EXPECT_EQ(editor->document().history().undoText(), "Paste");

    // Enter picks the cell's block; Shift+Space fills, Ctrl+Shift+Space replaces.
    editor->mapInput().key(InputTrigger::Arrow, {}, {5, 0}); // (5, 0) holds 6
    editor->mapInput().key(InputTrigger::Enter, {});
    EXPECT_EQ(editor->view().selectedBlock(), 6);
    editor->paletteChoice().step(3);
    EXPECT_EQ(editor->view().selectedBlock(), 9);
    editor->mapInput().key(InputTrigger::Space, Qt::ShiftModifier);
    EXPECT_EQ(at(5, 0), 9);
    EXPECT_EQ(editor->document().history().undoText(), "Fill");
    editor->mapInput().key(InputTrigger::Arrow, {}, {-5, 0}); // (0, 0) holds 8
    editor->paletteChoice().step(-100);
    EXPECT_EQ(editor->view().selectedBlock(), 1);
    editor->mapInput().key(InputTrigger::Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(editor->document().history().undoText(), "Replace");
    editor->paletteChoice().step(1000);
    EXPECT_EQ(editor->view().selectedBlock(), 40);
}

TEST_F(CellToolsTest, TheStartMapIsTheLastOneShownThenTheFoldersFirst) {
    // Nothing remembered and no first map named: none.
    EXPECT_EQ(editor->session().startMap(), QString());
    fixture.writeText("Pokémons.ini", "[Settings]\nGrid=0\nFirst Map=Other\n");
    EXPECT_EQ(editor->session().startMap(), "Other");
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    // Loading another ROM (or closing) remembers the map shown with this one.
    ASSERT_TRUE(editor->session().loadRomFile(fixture.writeRom("other.gbc")));
    EXPECT_EQ(editor->session().startMap(), "Other");
    ASSERT_TRUE(editor->session().loadRomFile(romPath));
    EXPECT_EQ(editor->session().startMap(), "Town");
    EXPECT_TRUE(editor->session().openStartMap());
    EXPECT_EQ(editor->document().map().name, "Town");
    // A remembered map the folder no longer lists is passed over.
    editor->session().romFolders().rememberLastMap(romPath, "Gone");
    EXPECT_EQ(editor->session().startMap(), "Other");
    // A named first map that is not listed either: a Gold or Silver folder made before the
    // first map was written down opens its home town.
    fixture.writeText("Pokémons.ini", "[Settings]\nFirst Map=Nowhere\n");
    fixture.writeText("Main.Ini", "[Places]\n1=Town\n2=NEW BARK TOWN 3\n");
    EXPECT_EQ(editor->session().startMap(), "NEW BARK TOWN 3");
}

// A sheet is decoded once while its file stays the same, and read again when it changes or
// goes; a sheet that cannot be read leaves the one in use as it was.
TEST(TileSheetCache, ReadsASheetAgainOnlyWhenItsFileChanged) {
    MapFixture fixture;
    QImage red(256, 96, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QImage blue = red;
    blue.fill(qRgb(0, 0, 255));
    fixture.writeSheet("a.bmp", red);
    const QString path = fixture.dir().filePath("a.bmp");
    TileSheetCache cache;
    TileSheet sheet;
    ASSERT_FALSE(cache.load(path, sheet));
    EXPECT_EQ(sheet.picture().pixel(5, 5), qRgb(255, 0, 0));

    // The same size, another picture: the file's time and identity tell it apart.
    fixture.writeSheet("a.bmp", blue);
    ASSERT_FALSE(cache.load(path, sheet));
    EXPECT_EQ(sheet.picture().pixel(5, 5), qRgb(0, 0, 255));

    QFile::remove(path);
    EXPECT_TRUE(cache.load(path, sheet));
    EXPECT_EQ(sheet.picture().pixel(5, 5), qRgb(0, 0, 255));
    fixture.writeText("a.bmp", "not a picture");
    EXPECT_TRUE(cache.load(path, sheet));
}
