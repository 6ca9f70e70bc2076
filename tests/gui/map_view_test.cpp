/*
 * Drives the main window through its own widgets against a small fixture of ini files, a tile
 * sheet, a block table and cells. Each test gets a fresh window: init writes the files and opens
 * it, and cleanup closes it. Maps are chosen through the MainBox and SubBox combo boxes or
 * openMap. Mouse and key events then go to MapBox, BlockPalette and the secondary windows. The
 * checks read the document's cell grid, the undo texts, the window title and the status panel,
 * while the prompter stub records every message and hands back queued answers.
 */
#include "core/view/mnemonics.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWindow>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// Choosing and painting a map through the main window's own controls.
class MapViewTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Places lists Town, Broken and Cave in that order, yet the SubBox test expects "Broken"
        // at index 0, so the list shown does not keep the file's order.
        fixture_->writeText("Main.Ini", "[Places]\n1=Town\n2=Broken\n3=Cave\n");
        // Town is 6 x 5 cells at $1000 and Cave 2 x 2 at $1100. Broken names tileset 77, which
        // Tilesets.ini never defines, so opening Broken is refused.
        fixture_->writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\n"
                                        "Tileset=1\nComment=Town|the starting town\n"
                                        "[Broken]\nTileset=77\n"
                                        "[Cave]\nStart Offset=$1100\nX Size=2\nY Size=2\n"
                                        "Tileset=2\n");
        // Both tilesets start their block table at $200. Tileset 1 has 30 blocks, matching the
        // 30-entry table written below, and tileset 2 has 4 blocks on the larger sheet.
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n"
                                            "[2]\nBlocks=4\nStart offset=$200\nTiles=big.bmp\n");
        fixture_->writeSheet("a.bmp");
        // A 256 x 256 sheet of 16-pixel tiles is 16 x 16 = 256 tiles, so tile ids above 0x7F exist
        // only on this sheet.
        fixture_->writeSheet("big.bmp", fixtureSheet(256, 256)); // 256 tiles, as Crystal's
        fixture_->writeBlockTable(0x200, 30);
        // Town's 30 cells hold 0 to 29 in order, so every unpainted cell's value equals its index.
        // For example, cell (1, 1) is index 1 * 6 + 1 = 7 and holds 07, and the later tests
        // compute their expected values this way.
        std::vector<std::uint8_t> cells(30);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<std::uint8_t>(i);
        fixture_->writeCells(0x1000, cells);
        open();
    }
    // Closing after each test means the next init writes the files again and opens a new window,
    // so no painting or settings carry over between tests.
    void cleanup() { close(); }

    void choosingACategoryFillsTheMapListWithoutChoosingAMap() {
        auto* subBox = child<QComboBox>("SubBox");
        choose(child<QComboBox>("MainBox"), "Places");
        QVERIFY(subBox->isEnabled());
        QCOMPARE(subBox->count(), 3);
        QCOMPARE(subBox->itemText(0), QString("Broken"));
        // Index -1 means the category was filled but no map was picked, so the document stays
        // empty and saving a map picture stays disabled.
        QCOMPARE(subBox->currentIndex(), -1);
        QVERIFY(!editor().document().hasMap());
        QVERIFY(!main().menuAction("SaveMapPic1")->isEnabled());
    }

    void choosingAMapShowsItAndARefusedOneChangesNothing() {
        choose(child<QComboBox>("MainBox"), "Places");
        auto* subBox = child<QComboBox>("SubBox");
        choose(subBox, "Town");
        QCOMPARE(main().windowTitle(), QString("Tarnwick - Town[*]"));
        auto* mapBox = child<QWidget>("MapBox");
        // Each cell is 64 view pixels at the starting zoom, so Town's 6 x 5 cells give 384 x 320.
        QCOMPARE(mapBox->size(), QSize(6 * 64, 5 * 64));
        QCOMPARE(mapBox->statusTip(), QString("Town|the starting town"));
        // The default palette is one column of all 30 blocks of tileset 1, so it is 64 wide and 30
        // * 64 = 1920 tall.
        QCOMPARE(child<QWidget>("BlockPalette")->size(), QSize(64, 30 * 64));
        QVERIFY(child<QProgressBar>("Progress")->isHidden());
        QVERIFY(main().menuAction("SaveMapPic1")->isEnabled());
        QVERIFY(main().menuAction("SaveTilesetPic1")->isEnabled());

        // Broken's tileset 77 is missing: exactly one message names it, and the title, the list
        // selection and the map size all stay Town's.
        choose(subBox, "Broken");
        QCOMPARE(prompter_->shown.size(), 1);
        QVERIFY(prompter_->lastText().contains("77"));
        QCOMPARE(main().windowTitle(), QString("Tarnwick - Town[*]"));
        QCOMPARE(subBox->currentText(), QString("Town"));
        QCOMPARE(mapBox->size(), QSize(6 * 64, 5 * 64));
    }

    // Ctrl+drag with the mouse fills the dragged rectangle with the chosen block, one step.
    void ctrlDragFillsARectangle() {
        QVERIFY(main().openMap("Town"));
        auto* mapBox = child<QWidget>("MapBox");
        // The palette row at y = 6 * 64 + 20 is row 6, which shows block 7, because palette row r
        // holds block r + 1.
        QTest::mouseClick(child<QWidget>("BlockPalette"), Qt::LeftButton, {},
                          QPoint(20, 64 * 6 + 20));
        QCOMPARE(editor().view().selectedBlock(), 7);
        // at(column, row) points 20 pixels inside a cell, well clear of its edges.
        const auto at = [](int column, int row) { return QPoint(column * 64 + 20, row * 64 + 20); };
        QTest::mouseMove(mapBox, at(1, 1));
        QTest::mousePress(mapBox, Qt::LeftButton, Qt::ControlModifier, at(1, 1));
        // A drag moves with the button held.
        QMouseEvent move(QEvent::MouseMove, at(3, 2), mapBox->mapToGlobal(at(3, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::ControlModifier);
        // The event carries LeftButton among the held buttons and Ctrl as modifier, so the view
        // treats it as a Ctrl drag rather than a hover.
        QApplication::sendEvent(mapBox, &move);
        // While dragging, only the status reports the rectangle, here columns 1 to 3 and rows 1 to
        // 2. Cell (3, 2), index 2 * 6 + 3 = 15, still holds 15, so nothing is written until
        // release.
        QCOMPARE(main().statusPanelText(0), QString("Fill 3 x 2 cells"));
        QCOMPARE(int(editor().document().cellGrid().cell(2 * 6 + 3)), 15);
        QTest::mouseRelease(mapBox, Qt::LeftButton, Qt::ControlModifier, at(3, 2));
        // After release, the status reports the cell under the pointer, (3, 2), and its new block
        // 07.
        QVERIFY(main().statusPanelText(0).startsWith("X: 3 Y: 2 Block: 07"));
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column) {
                // The filled rectangle is inclusive at both corners, columns 1 to 3 and rows 1 to
                // 2. Every cell outside it keeps its original value, which is its index.
                const bool inside = column >= 1 && column <= 3 && row >= 1 && row <= 2;
                QCOMPARE(int(editor().document().cellGrid().cell(row * 6 + column)),
                         inside ? 7 : row * 6 + column);
            }
        QCOMPARE(main().menuAction("Undo1")->text(), QString("&Undo Fill Rectangle"));
        main().menuAction("Undo1")->trigger();
        // A single Undo restores cell 15 and clears the modified mark, so the whole rectangle was
        // one history step.
        QCOMPARE(int(editor().document().cellGrid().cell(2 * 6 + 3)), 15);
        QVERIFY(main().isWindowModified() == false);
    }

    void openMapChoosesItsCategoryAndTheMap() {
        // The lowercase name still finds Cave, and openMap also selects its category and its entry
        // in the two combo boxes.
        QVERIFY(main().openMap("cave"));
        QCOMPARE(child<QComboBox>("MainBox")->currentText(), QString("Places"));
        QCOMPARE(child<QComboBox>("SubBox")->currentText(), QString("Cave"));
        QCOMPARE(main().windowTitle(), QString("Tarnwick - Cave[*]"));
        QCOMPARE(child<QWidget>("MapBox")->size(), QSize(2 * 64, 2 * 64));
        // An unknown name returns false and leaves the open map, title included, untouched.
        QVERIFY(!main().openMap("Nowhere"));
        QCOMPARE(main().windowTitle(), QString("Tarnwick - Cave[*]"));
    }

    void mousePaintsPicksAndScrollsThePalette() {
        choose(child<QComboBox>("MainBox"), "Places");
        choose(child<QComboBox>("SubBox"), "Town");
        auto* mapBox = child<QWidget>("MapBox");
        auto* palette = child<QWidget>("BlockPalette");

        QTest::mouseMove(palette, QPoint(10, 64 * 2 + 5));
        // Palette row 2 is block 03, and its offset 220 is 0x20 past the table start at 0x200.
        QCOMPARE(main().statusPanelText(0), QString("Block: 03 Offset: 220"));
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(10, 64 * 2 + 5));
        QCOMPARE(editor().view().selectedBlock(), 3);

        QTest::mouseMove(mapBox, QPoint(64 + 10, 64 + 10));
        // Cell (1, 1) is index 7, holding 07, and its offset is 0x1000 + 7, so the offset is the
        // map start plus the cell index.
        QCOMPARE(main().statusPanelText(0), QString("X: 1 Y: 1 Block: 07 Offset: 1007"));
        // A press on (1, 1), a move to (2, 1) and a release make one stroke that paints cells 7
        // and 8 with the chosen block 3.
        QTest::mousePress(mapBox, Qt::LeftButton, {}, QPoint(64 + 10, 64 + 10));
        QTest::mouseMove(mapBox, QPoint(2 * 64 + 10, 64 + 10));
        QTest::mouseRelease(mapBox, Qt::LeftButton, {}, QPoint(2 * 64 + 10, 64 + 10));
        QCOMPARE(editor().document().cellGrid().cell(7), 3);
        QCOMPARE(editor().document().cellGrid().cell(8), 3);
        // The grab reads the redrawn widget, so this checks that the map picture itself changed
        // after the stroke, not just the grid.
        QCOMPARE(mapBox->grab().toImage().pixel(64 + 20, 64 + 20), expectedBlockPixel(2, 20, 20));

        // A right click on the cell of value 29 brings that palette row to the top.
        QTest::mouseMove(mapBox, QPoint(5 * 64 + 1, 4 * 64 + 1));
        // Cell (5, 4) is index 4 * 6 + 5 = 29 and holds 29, so the right click picks block 29
        // rather than painting.
        QTest::mouseClick(mapBox, Qt::RightButton, {}, QPoint(5 * 64 + 1, 4 * 64 + 1));
        QCOMPARE(editor().view().selectedBlock(), 29);
        auto* paletteScroll = child<QScrollArea>("ScrollBox2");
        // Block 29 sits in palette row 28, so the palette scrolls to 28 * 64, clamped to the
        // scroll bar's maximum.
        QCOMPARE(paletteScroll->verticalScrollBar()->value(),
                 std::min(64 * 28, paletteScroll->verticalScrollBar()->maximum()));
        // A value above zero proves the palette actually scrolled even when the clamp applies.
        QVERIFY(paletteScroll->verticalScrollBar()->value() > 0);
    }

    // Town and then Cave are opened first so there are images to release. The message gives the
    // freed byte count and the whole megabytes, here 0, and the window must stay open afterwards.
    void freeMemoryReportsReleasedImages() {
        choose(child<QComboBox>("MainBox"), "Places");
        choose(child<QComboBox>("SubBox"), "Town");
        choose(child<QComboBox>("SubBox"), "Cave");
        main().menuAction("FreeMemory1")->trigger();
        QCOMPARE(prompter_->lastText(), QString("382602bytes (0mb) RAM Freed!"));
        QVERIFY(main().isVisible());
    }

    void theBlockEditorSavesAPlacedTile() {
        main().menuAction("BlockEditor1")->trigger();
        // Without an open map there is no tileset, so the block editor only shows this message.
        QCOMPARE(prompter_->lastText(), QString("Load tileset first!"));
        choose(child<QComboBox>("MainBox"), "Places");
        choose(child<QComboBox>("SubBox"), "Town");
        main().menuAction("BlockEditor1")->trigger();
        // Index 0 of the secondary windows is the block editor.
        QWidget* window = windows_->secondaryWindows()[0];
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Block Editor - Tileset1"));
        // The sheet click at x = 10 * 16 + 3, y = 16 + 2 picks tile 1 * 16 + 10 = 26 = 0x1A. The
        // right click on TileBox at (3, 3) places it in the block's first place, and Button1 saves
        // it to the block table's first byte at 0x200.
        QTest::mouseClick(window->findChild<QWidget*>("Image1"), Qt::LeftButton, {},
                          QPoint(10 * 16 + 3, 16 + 2));
        QTest::mouseClick(window->findChild<QWidget*>("TileBox"), Qt::RightButton, {},
                          QPoint(3, 3));
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(readFile(editor().session().romFileName()).at(0x200), char(0x1A));

        // The same with the keyboard: a tile of the sheet, a place in the block, Save.
        auto* sheet = window->findChild<QWidget*>("Image1");
        sheet->setFocus();
        // From tile 26, three steps left give 23 and one step down adds a row of 16, giving 39 =
        // 0x27. The second place then holds it, so the save writes 0x27 at 0x201.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(sheet, Qt::Key_Left);
        QTest::keyClick(sheet, Qt::Key_Down);
        QTest::keyClick(sheet, Qt::Key_Space); // tile 7 + 2 * 16
        auto* place = window->findChild<QWidget*>("TileBox");
        place->setFocus();
        QTest::keyClick(place, Qt::Key_Right);
        QTest::keyClick(place, Qt::Key_Return);
        QTest::keyClick(window->findChild<QPushButton*>("Button1"), Qt::Key_Space);
        QCOMPARE(readFile(editor().session().romFileName()).at(0x201), char(0x27));
    }

    // A sheet of 256 tiles is shown whole in a window grown to hold it; a click on its lower half
    // picks a tile id above 0x7F. A sheet of 96 tiles shrinks it back.
    void theBlockEditorShowsASheetOf256TilesWhole() {
        choose(child<QComboBox>("MainBox"), "Places");
        choose(child<QComboBox>("SubBox"), "Town");
        main().menuAction("BlockEditor1")->trigger();
        QWidget* window = windows_->secondaryWindows()[0];
        auto* sheet = window->findChild<QWidget*>("Image1");
        // Tileset 1's sheet is 256 x 98, and the window's size is kept to check that it shrinks
        // back later.
        QCOMPARE(sheet->size(), QSize(256, 98));
        const QSize small = window->size();

        // Switching the map while the block editor is open moves the editor to Cave's tileset 2,
        // with its retitled window and 256 x 256 sheet.
        choose(child<QComboBox>("SubBox"), "Cave");
        QCOMPARE(window->windowTitle(), QString("Block Editor - Tileset2"));
        QCOMPARE(sheet->size(), QSize(256, 256));
        QVERIFY(window->height() > small.height());
        QVERIFY(sheet->geometry().bottom() < window->height()); // the whole sheet shows
        // Column 15, row 13 of the 16-pixel grid is tile 13 * 16 + 15 = 223 = 0xDF, which lies in
        // the sheet's lower half.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(15 * 16 + 3, 13 * 16 + 3));
        QTest::mouseClick(window->findChild<QWidget*>("TileBox"), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(editor().blockEditing().blockEditor().tiles()[0], 0xDF);
        // The block editor's picture at (3, 3) takes the colour the fixture gives tile 0xDF, so
        // the placed tile is also drawn.
        QCOMPARE(editor().blockEditing().picture().pixel(3, 3), tileColour(0xDF));

        choose(child<QComboBox>("SubBox"), "Town");
        QCOMPARE(sheet->size(), QSize(256, 98));
        QCOMPARE(window->size(), small);
    }

    void tryingAMapThroughItsWindow() {
        choose(child<QComboBox>("MainBox"), "Places");
        auto* subBox = child<QComboBox>("SubBox");
        choose(subBox, "Town");
        main().menuAction("TryMap1")->trigger();
        // Index 6 of the secondary windows is the try-map window.
        QWidget* window = windows_->secondaryWindows()[6];
        QVERIFY(window->isVisible());
        auto* address = window->findChild<QLineEdit*>("Edit1");
        // The address is typed as "1A0" and the map starts at 0x1A0, so Edit1 is read as
        // hexadecimal. The two spin boxes give a 4 x 3 map.
        QTest::keyClicks(address, "1A0");
        window->findChild<QSpinBox*>("SpinEdit1")->setValue(4);
        window->findChild<QSpinBox*>("SpinEdit2")->setValue(3);
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(main().windowTitle(), QString("Tarnwick - Testing map[*]"));
        // A tried map is not in the list, so the SubBox has no selection and shows "Testing map"
        // only as placeholder text.
        QCOMPARE(subBox->currentIndex(), -1);
        QCOMPARE(subBox->placeholderText(), QString("Testing map"));
        QCOMPARE(child<QWidget>("MapBox")->size(), QSize(4 * 64, 3 * 64));
        QCOMPARE(editor().document().map().startOffset, 0x1A0);
        QTest::mouseClick(window->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    void editMenuUndoesAStrokeAndTheCaptionMarksUnsavedWork() {
        choose(child<QComboBox>("MainBox"), "Places");
        auto* subBox = child<QComboBox>("SubBox");
        choose(subBox, "Town");
        // "Edit" and "View" stand between "File" and "Settings".
        QStringList menus;
        for (QAction* action : main().menuBar()->actions())
            menus << action->text();
        // The order is compared as menu texts with their & mnemonics, so it also fixes each menu's
        // accelerator letter.
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "&Settings", "&Tools", "&Help"}));
        QAction* undo = main().menuAction("Undo1");
        QAction* redo = main().menuAction("Redo1");
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QVERIFY(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

        auto* mapBox = child<QWidget>("MapBox");
        // A stroke from cell (0, 0) to (1, 0) makes one Paint step and marks the window modified.
        QTest::mousePress(mapBox, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(mapBox, QPoint(64 + 10, 10));
        QTest::mouseRelease(mapBox, Qt::LeftButton, {}, QPoint(64 + 10, 10));
        QCOMPARE(withoutMnemonic(undo->text()), QString("Undo Paint"));
        QVERIFY(main().isWindowModified());
        // windowTitle keeps the [*] placeholder, while the native window's title shows * only
        // while modified, so both states are read from windowHandle.
        QCOMPARE(main().windowHandle()->title(), QString("Tarnwick - Town*"));
        undo->trigger();
        QVERIFY(!main().isWindowModified());
        QCOMPARE(main().windowHandle()->title(), QString("Tarnwick - Town"));
        QCOMPARE(withoutMnemonic(redo->text()), QString("Redo Paint"));
        // Redo leaves unsaved work again, so switching the map and closing must both ask first.
        redo->trigger();

        // Another map: asked; Cancel keeps the map and the list's selection.
        prompter_->answers = {Prompter::Answer::Cancel};
        choose(subBox, "Cave");
        // Cancel on the save question keeps Town open and puts the SubBox selection back on Town.
        QCOMPARE(prompter_->lastText(), QString("Save changes to the ROM?"));
        QCOMPARE(editor().document().map().name, QString("Town"));
        QCOMPARE(subBox->currentText(), QString("Town"));
        // Closing: Cancel keeps the window open.
        prompter_->answers = {Prompter::Answer::Cancel};
        // close returns false while Cancel is the answer. Discard then lets it close without
        // saving.
        QVERIFY(!main().close());
        QVERIFY(main().isVisible());
        prompter_->answers = {Prompter::Answer::Discard};
        QVERIFY(main().close());
    }

    void shiftClickFillsAndTheMenusShowTheirKeys() {
        choose(child<QComboBox>("MainBox"), "Places");
        choose(child<QComboBox>("SubBox"), "Town");
        // Every cell of the town holds another value: a fill changes the clicked cell only,
        // a replace every cell of its value.
        QTest::mouseClick(child<QWidget>("BlockPalette"), Qt::LeftButton, {}, QPoint(10, 64 * 20));
        QTest::mouseClick(child<QWidget>("MapBox"), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(64 + 10, 10));
        // Town's neighbouring cells all differ, so the Shift fill at (1, 0) changes only cell 1,
        // and cell 2 still holds 2.
        QCOMPARE(editor().document().cellGrid().cell(1), std::uint8_t(21));
        QCOMPARE(editor().document().cellGrid().cell(2), std::uint8_t(2));
        QCOMPARE(withoutMnemonic(main().menuAction("Undo1")->text()), QString("Undo Fill"));
        // Ctrl+Shift replaces every cell holding the clicked cell's value 2, and in Town that is
        // cell 2 alone.
        QTest::mouseClick(child<QWidget>("MapBox"), Qt::LeftButton,
                          Qt::ControlModifier | Qt::ShiftModifier, QPoint(2 * 64 + 10, 10));
        QCOMPARE(editor().document().cellGrid().cell(2), std::uint8_t(21));
        QCOMPARE(withoutMnemonic(main().menuAction("Undo1")->text()), QString("Undo Replace"));

        const std::pair<const char*, QKeySequence> keys[] = {
            {"LoadRom1", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"SaveRom1", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"SaveRomAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
            {"Grid1", QKeySequence(Qt::CTRL | Qt::Key_G)},
            {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"ReadMe1", QKeySequence(Qt::Key_F1)},
        };
        // The structured binding walks each menu action name with its expected single shortcut.
        for (const auto& [name, key] : keys)
            QCOMPARE(main().menuAction(name)->shortcut(), key);
    }

    void tryMapBringsTypedSizesIntoRangeBeforeTrying() {
        // No map is open here, so the try-map window is used on its own.
        main().menuAction("TryMap1")->trigger();
        QWidget* window = windows_->secondaryWindows()[6];
        // The window is made active and waited for so that focus and the typed keys reach its spin
        // boxes.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClicks(window->findChild<QLineEdit*>("Edit1"), "100");
        // type focuses a spin box, selects all with Ctrl+A, types the text and checks it shows
        // verbatim, so nothing is clamped before the button is pressed.
        const auto type = [window](const char* name, const char* text) {
            auto* box = window->findChild<QSpinBox*>(name);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(text));
            QCOMPARE(box->text(), QString::fromLatin1(text));
        };
        type("SpinEdit1", "2");
        type("SpinEdit2", "60");
        // "Try" at once: the click takes the focus, and the box then shows 50.
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        // The click moves focus off SpinEdit2, which brings the typed 60 down to 50 before the map
        // is tried, so the tried map is 2 x 50.
        QCOMPARE(window->findChild<QSpinBox*>("SpinEdit2")->text(), QString("50"));
        QCOMPARE(editor().document().map().height, 50);
        QCOMPARE(editor().document().map().width, 2);
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before and cleanup after
// each one.
QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
