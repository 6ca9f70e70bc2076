/*
 * Covers the main window's layout, zoom and cell tools on one 20 x 27 map named Park. Each test
 * starts with the map open at 100%, where each cell is 64 view pixels. The tests resize the window
 * or trigger View menu actions, then send mouse, wheel or menu input. Expected cell values come
 * from the formula i % 30 + 1, where i is the cell index row * 20 + column. Settings are saved and
 * restored across a close and reopen.
 */
#include "core/view/mnemonics.h"
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// The window growing with the work, the zoom of the views and the cell tools, through the main
// window's own controls.
class ZoomViewTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // A 20 x 27 map whose cell i holds i % 30 + 1.
        fixture_->writeText("Main.Ini", "[Places]\n1=Park\n");
        fixture_->writeText("Maps.Ini", "[Park]\nStart Offset=$1000\nX Size=20\nY Size=27\n"
                                        "Tileset=1\n");
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n");
        fixture_->writeSheet("a.bmp");
        fixture_->writeBlockTable(0x200, 30);
        // The map is 20 * 27 = 540 cells, written one byte per cell from 0x1000.
        std::vector<std::uint8_t> cells(540);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<std::uint8_t>(i % 30 + 1);
        fixture_->writeCells(0x1000, cells);
        open();
        QVERIFY(main().openMap("Park"));
    }
    void cleanup() { close(); }

    void theWindowGrowsAndTheMapViewWithIt() {
        // 508 x 396 is the window's starting size.
        QCOMPARE(main().size(), QSize(508, 396));
        auto* mapScroll = child<QScrollArea>("ScrollBox1");
        auto* paletteScroll = child<QScrollArea>("ScrollBox2");
        // Posted events are flushed so the layout has settled before the map area's starting size
        // is measured.
        QCoreApplication::sendPostedEvents(); // the layout after the progress bar went
        const QSize mapBefore = mapScroll->size();
        QCOMPARE(paletteScroll->width(), 85);
        main().resize(1200, 900);
        // The palette keeps its 85-pixel width, so all 692 extra pixels of width, and all the
        // extra height, go to the map's scroll area.
        QTRY_COMPARE(mapScroll->width(), mapBefore.width() + 1200 - 508);
        QCOMPARE(mapScroll->height(), mapBefore.height() + 900 - 396);
        QCOMPARE(paletteScroll->width(), 85);
        QCOMPARE(paletteScroll->height(), mapScroll->height());

        // A wider palette shows its blocks in columns; a press picks the block shown there.
        auto* splitter = child<QSplitter>("MapSplitter");
        // A 250-pixel palette fits 3 columns of 64. Row 1, column 2 is then palette index 1 * 3 +
        // 2 = 5, which shows block 6.
        splitter->setSizes({1200 - 250, 250});
        QTRY_VERIFY(child<QWidget>("BlockPalette")->width() >= 3 * 64);
        QTest::mouseClick(child<QWidget>("BlockPalette"), Qt::LeftButton, {},
                          QPoint(2 * 64 + 5, 64 + 5));
        QCOMPARE(editor().view().selectedBlock(), 6);

        // Size, place, splitter and zoom come back in the next run.
        main().menuAction("Zoom200")->trigger();
        main().saveSettings();
        // The settings copy is taken before close, and the new window's session gets it before
        // restoreSettings runs.
        RomFolders settings = editor().session().romFolders(); // outlives the windows
        close();
        open();
        editor().session().setRomFolders(&settings);
        main().restoreSettings();
        QCOMPARE(main().size(), QSize(1200, 900));
        QCOMPARE(child<QSplitter>("MapSplitter")->sizes().last(), 250);
        QCOMPARE(editor().view().zoom().percent(), 200);
    }

    void aQuarterShowsTheWholeMapAndTheMousePaintsTheRightCell() {
        main().resize(900, 800);
        main().menuAction("Zoom25")->trigger();
        auto* mapBox = child<QWidget>("MapBox");
        // At 25% a cell is 16 view pixels, so the map is 320 x 432.
        QCOMPARE(mapBox->size(), QSize(20 * 16, 27 * 16));
        auto* mapScroll = child<QScrollArea>("ScrollBox1");
        QTRY_VERIFY(mapScroll->viewport()->width() >= 320 &&
                    mapScroll->viewport()->height() >= 432);
        QCOMPARE(main().findChild<QLabel*>("ZoomPanel")->text(), QString("25%"));

        // Cell (13, 21): view pixels 208 to 223 across, 336 to 351 down.
        QTest::mouseMove(mapBox, QPoint(13 * 16 + 15, 21 * 16));
        // x = 223 is the last pixel of column 13 and y = 336 is the first of row 21, so both edges
        // must map to cell (13, 21). That is index 433 = 0x1B1, holding 433 % 30 + 1 = 14 = 0E, at
        // offset 0x11B1.
        QCOMPARE(main().statusPanelText(0), QString("X: 13 Y: 21 Block: 0E Offset: 11B1"));
        // Palette row 9 is block 10, which the click then paints into cell 433 only, leaving cell
        // 434 at its formula value.
        QTest::mouseClick(child<QWidget>("BlockPalette"), Qt::LeftButton, {}, QPoint(5, 64 * 9));
        QTest::mouseClick(mapBox, Qt::LeftButton, {}, QPoint(13 * 16 + 15, 21 * 16));
        QCOMPARE(editor().document().cellGrid().cell(21 * 20 + 13), std::uint8_t(10));
        QCOMPARE(editor().document().cellGrid().cell(21 * 20 + 14),
                 std::uint8_t((21 * 20 + 14) % 30 + 1));

        // "Fit Map" fits the map into the room, and follows the room.
        main().menuAction("FitMap1")->trigger();
        QVERIFY(editor().view().zoom().fitsMap());
        QVERIFY(mapBox->width() <= mapScroll->viewport()->width());
        QVERIFY(mapBox->height() <= mapScroll->viewport()->height());
        // The map must fill the room to within 27 pixels of its height while never spilling past
        // it.
        QVERIFY(mapBox->height() >= mapScroll->viewport()->height() - 27);
        const int before = editor().view().zoom().percent();
        main().resize(700, 600);
        // Fit Map stays on after the resize, so the smaller room lowers the zoom and the label
        // reads "Fit ...".
        QTRY_VERIFY(editor().view().zoom().percent() < before);
        QVERIFY(mapBox->height() <= mapScroll->viewport()->height());
        QVERIFY(main().findChild<QLabel*>("ZoomPanel")->text().startsWith("Fit "));
    }

    void ctrlWheelZoomsAboutThePointer() {
        main().resize(800, 700);
        auto* mapScroll = child<QScrollArea>("ScrollBox1");
        auto* mapBox = child<QWidget>("MapBox");
        QTRY_VERIFY(mapScroll->viewport()->height() > 300);
        // The view is scrolled down first so that zooming about the pointer must also move the
        // scroll bars.
        mapScroll->verticalScrollBar()->setValue(500);
        const QPoint pointer(200, 150); // in the viewport
        const QPoint pictureBefore = mapBox->mapFrom(mapScroll->viewport(), pointer);
        QWheelEvent wheel(pointer, mapScroll->viewport()->mapToGlobal(pointer), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(mapScroll->viewport(), &wheel);
        // One notch of 120 with Ctrl doubles the zoom from 100% to 200%.
        QCOMPARE(editor().view().zoom().percent(), 200);
        const QPoint pictureAfter = mapBox->mapFrom(mapScroll->viewport(), pointer);
        // The picture point under the pointer doubles at 200%, within 2 pixels of rounding, so the
        // same place of the map stays under the pointer.
        QVERIFY2(qAbs(pictureAfter.x() - 2 * pictureBefore.x()) <= 2 &&
                     qAbs(pictureAfter.y() - 2 * pictureBefore.y()) <= 2,
                 qPrintable(QString("%1,%2 then %3,%4")
                                .arg(pictureBefore.x())
                                .arg(pictureBefore.y())
                                .arg(pictureAfter.x())
                                .arg(pictureAfter.y())));
        // The keys of the View menu.
        QVERIFY(main().menuAction("ZoomIn1")->shortcuts().contains(
            QKeySequence(Qt::CTRL | Qt::Key_Equal)));
        QVERIFY(main().menuAction("ZoomIn1")->shortcuts().contains(
            QKeySequence(Qt::CTRL | Qt::Key_Plus)));
        QCOMPARE(main().menuAction("ZoomOut1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(main().menuAction("ActualSize1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QCOMPARE(main().menuAction("FitMap1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
        main().menuAction("ActualSize1")->trigger();
        QCOMPARE(mapBox->size(), QSize(20 * 64, 27 * 64));
    }

    void playTestRunsTheEmulatorOnACopy() {
        QCOMPARE(main().menuAction("PlayTest1")->shortcut(), QKeySequence(Qt::Key_F5));
        QStringList started;
        // The launcher records the program and its arguments instead of starting anything.
        editor().playTest().setLauncher(
            [&started](const QString& program, const QStringList& arguments) {
                started = QStringList{program} + arguments;
                return std::optional<QString>();
            });
        // The queued text answers the emulator prompt, so the command becomes sh, -c and true.
        // With the ROM path, that makes the 4 entries checked below.
        prompter_->texts.push_back("sh -c true");
        main().menuAction("Emulator1")->trigger();
        main().menuAction("PlayTest1")->trigger();
        QCOMPARE(started.size(), 4);
        // The ROM handed to the emulator is a game.gbc copy, never the open ROM file.
        QVERIFY(started.last().endsWith("/game.gbc"));
        QVERIFY(started.last() != editor().session().romFileName());
        // Not a Gold, Silver or Crystal ROM: the copy starts as the game does, and the status says
        // so.
        QCOMPARE(main().statusPanelText(0),
                 QString("Play test: not Gold, Silver or Crystal, the game starts as usual."));
    }

    void altDragCopiesAndCtrlVPastesUnderThePointer() {
        main().menuAction("Zoom50")->trigger();
        auto* mapBox = child<QWidget>("MapBox");
        // The event view follows the zoom too: 40 x 54 steps of 32 pixels, at half.
        QCOMPARE(child<QWidget>("EventBox")->size(), QSize(640, 864));
        // Alt+drag over cells (1, 1) to (2, 2): 32 view pixels a cell.
        QTest::mousePress(mapBox, Qt::LeftButton, Qt::AltModifier, QPoint(32 + 5, 32 + 5));
        // At 50% a cell is 32 view pixels, so the drag runs from cell (1, 1) to cell (2, 2).
        QTest::mouseMove(mapBox, QPoint(2 * 32 + 5, 2 * 32 + 5));
        QTest::mouseRelease(mapBox, Qt::LeftButton, Qt::AltModifier,
                            QPoint(2 * 32 + 5, 2 * 32 + 5));
        QCOMPARE(editor().view().cellSelection(), QRect(1, 1, 2, 2));
        QVERIFY(editor().document().history().count() == 0); // selecting paints nothing
        QCOMPARE(main().menuAction("CopyCells1")->shortcut(), QKeySequence(QKeySequence::Copy));
        main().menuAction("CopyCells1")->trigger();
        // Cells 21 and 22 hold 22 and 23, and cells 41 and 42 hold 12 and 13, so the rows read 16
        // 17 and 0C 0D in hexadecimal.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Tarnwick cells 2x2\n16 17\n0C 0D\n"));

        // Pasted with its top-left cell on the pointer's cell (19, 26): only the corner cell
        // lies inside the map.
        main().menuAction("PasteCells1")->trigger();
        QVERIFY(editor().mapInput().pasting());
        QTest::mouseMove(mapBox, QPoint(19 * 32 + 3, 26 * 32 + 3));
        // The paste lands when the map is clicked, which ends the pasting mode.
        QTest::mouseClick(mapBox, Qt::LeftButton, {}, QPoint(19 * 32 + 3, 26 * 32 + 3));
        QVERIFY(!editor().mapInput().pasting());
        QCOMPARE(editor().document().cellGrid().cell(26 * 20 + 19), std::uint8_t(0x16));
        QCOMPARE(withoutMnemonic(main().menuAction("Undo1")->text()), QString("Undo Paste"));
        main().menuAction("Undo1")->trigger();
        // Undo restores cell 539 to 539 % 30 + 1 = 30.
        QCOMPARE(editor().document().cellGrid().cell(26 * 20 + 19),
                 std::uint8_t((26 * 20 + 19) % 30 + 1));

        // Escape cancels a paste.
        main().menuAction("PasteCells1")->trigger();
        QVERIFY(editor().mapInput().pasting());
        // CancelCellTool1 leaves pasting mode without a click, so nothing is written.
        main().menuAction("CancelCellTool1")->trigger();
        QVERIFY(!editor().mapInput().pasting());
        QCOMPARE(main().menuAction("CancelCellTool1")->shortcut(), QKeySequence(Qt::Key_Escape));
    }
};

QTEST_MAIN(ZoomViewTest)
#include "zoom_view_test.moc"
