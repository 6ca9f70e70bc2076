/*
 * Exercises the Events page of a six by five block town whose tables hold one warp, one signpost
 * and one person, plus a two by two plain with no event data. The tests press, drag and type on
 * the event view, which works on a 32 pixel step grid (half a 64 pixel block). They then read back
 * the document's event tables, the status panel and the secondary windows. Those windows are the
 * warp, signpost and people dialogs and the rebuild window, and the tests look them up by object
 * name each time. Each test reopens everything in init and closes it in cleanup.
 */
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// The Events page, the event dialogs and the rebuild window, driven through their widgets.
class EventViewTest : public WindowTest {
    Q_OBJECT

private:
    // Finds a secondary window by its object name; a name that no window has stops a debug build
    // at the assert.
    QWidget* window(const char* name) {
        for (QWidget* window : windows_->secondaryWindows())
            if (window->objectName() == QLatin1String(name))
                return window;
        Q_ASSERT(false);
        return nullptr;
    }
    // Searches only inside the named window, because dialogs reuse child names: both SingpostForm
    // and PeopleForm have a HiddenCheck.
    template <typename T> T* control(const char* windowName, const char* name) {
        auto* widget = window(windowName)->findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }
    QWidget* eventBox() { return child<QWidget>("EventBox"); }
    // On a check box's own box, which a click toggles.
    static QPoint box(QWidget* checkBox) { return {8, checkBox->height() / 2}; }
    // The middle of an event cell.
    static QPoint cell(int x, int y) { return {x * 32 + 16, y * 32 + 16}; }
    // Switches to the Events page (index 1) and waits until its view is exposed, so that the
    // pointer events and grabs that follow act on a shown view.
    void showEventsPage() {
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(eventBox()));
    }

private Q_SLOTS:
    void init() {
        // Only Town gets an Events section, which makes Plain the map whose events are not found.
        fixture_->writeText("Main.Ini", "[Places]\n1=Town\n2=Plain\n");
        fixture_->writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\n"
                                        "Tileset=1\n"
                                        "[Plain]\nStart Offset=$1000\nX Size=2\nY Size=2\n"
                                        "Tileset=1\n");
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=a.bmp\n");
        fixture_->writeText("Events.ini", "[Town]\nWarps=1\nWarp offset=$2000\nSingposts=1\n"
                                          "Singpost offset=$2010\nPeoples=1\n"
                                          "People offset=$2020\n");
        // Flag 18 has a name and flag 40 an empty one, which the people dialog then shows as its
        // number.
        fixture_->writeText("HideShow.ini", "[Hidden/Shown]\n18=met the rival\n40=\n");
        fixture_->writeSheet("a.bmp");
        fixture_->writeBlockTable(0x200, 10);
        // A warp on (1, 1), a signpost of kind 3 on (2, 1), a person on (3, 2) tied to flag 18.
        const QByteArray records[] = {QByteArray::fromHex("0101011805"),
                                      QByteArray::fromHex("010203c840"),
                                      QByteArray::fromHex("290607030100000000 6f401206")};
        // The records go 0x10 bytes apart at 0x2000, 0x2010 and 0x2020, the offsets Events.ini
        // gives the warp, signpost and people tables. QByteArray::fromHex skips the space inside
        // the third string.
        for (int i = 0; i < 3; ++i)
            fixture_->rom.replace(0x2000 + 0x10 * i, records[i].size(), records[i]);
        open();
        QVERIFY(editor().session().chooseMap("Town"));
    }
    void cleanup() { close(); }

    void thePageShowsTheViewOrTheLabelAndTheRebuildCommandFollows() {
        showEventsPage();
        QVERIFY(child<QScrollArea>("ScrollBox3")->isVisible());
        // The event view is sized in map pixels at 64 per block, which gives 384 by 320 for the 6
        // by 5 town.
        QCOMPARE(eventBox()->size(), QSize(6 * 64, 5 * 64));
        QVERIFY(main().menuAction("ReBuildEvents1")->isEnabled());
        // On a map without event data, the scroll area hides, the label takes its place and the
        // rebuild command is disabled.
        QVERIFY(editor().session().chooseMap("Plain"));
        QVERIFY(!child<QScrollArea>("ScrollBox3")->isVisible());
        QVERIFY(child<QLabel>("SorryLabel")->isVisible());
        QCOMPARE(child<QLabel>("SorryLabel")->text(),
                 QString("Sorry events for this map haven't found yet."));
        QVERIFY(!main().menuAction("ReBuildEvents1")->isEnabled());
    }

    void showingThePageRedrawsItFromTheMapAsPainted() {
        showEventsPage();
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(0);
        // Painting happens on the map page. The palette press picks the block, and the map press
        // at (330, 266) lands in block cell (5, 4).
        editor().paletteChoice().press(64 * 4); // block 5 on cell (5, 4)
        editor().mapInput().mousePress({5 * 64 + 10, 4 * 64 + 10}, InputTrigger::LeftButton, {});
        editor().mapInput().mouseRelease();
        // While the map page is shown, the event picture keeps its old contents, so it differs
        // from the freshly painted map at that point.
        QVERIFY(editor().pictures().eventPicture().pixel(5 * 64 + 10, 4 * 64 + 10) !=
                editor().pictures().mapPicture().pixel(5 * 64 + 10, 4 * 64 + 10));
        // Showing the Events page again redraws the event picture from the map. With no event on
        // that cell, the two pixels then match.
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        QCOMPARE(editor().pictures().eventPicture().pixel(5 * 64 + 10, 4 * 64 + 10),
                 editor().pictures().mapPicture().pixel(5 * 64 + 10, 4 * 64 + 10));
    }

    void hoverPressAndDragMoveThePersonAndShowItsDialog() {
        showEventsPage();
        // Hovering the person's step puts its coordinates, kind, number and table offset in the
        // first status field.
        QTest::mouseMove(eventBox(), cell(3, 2));
        QCOMPARE(main().statusPanelText(0), QString("Y: 2 X: 3 People 1 Offset: 2020"));
        // The warp dialog is opened first to show that pressing the person replaces it with the
        // people dialog.
        window("WarpForm")->show();
        QTest::mousePress(eventBox(), Qt::LeftButton, {}, cell(3, 2));
        QVERIFY(window("PeopleForm")->isVisible());
        QVERIFY(!window("WarpForm")->isVisible());
        QCOMPARE(window("PeopleForm")->windowTitle(), QString("People1:"));
        // The people dialog shows the record's picture 0x29 and its tie to flag 18, whose name the
        // 256-entry box displays.
        QCOMPARE(control<QSpinBox>("PeopleForm", "PictureSpin")->value(), 0x29);
        QVERIFY(control<QCheckBox>("PeopleForm", "HiddenCheck")->isChecked());
        auto* when = control<QComboBox>("PeopleForm", "WhenBox");
        QCOMPARE(when->count(), 256);
        QCOMPARE(when->currentText(), QString("met the rival"));
        // An empty name in HideShow.ini falls back to the flag's number.
        QCOMPARE(when->itemText(40), QString("40"));

        // Pressing at (3, 2), then moving and releasing at (2, 4), drags the person. The tables
        // take the drop step, and the drag ends with the release.
        QTest::mouseMove(eventBox(), cell(2, 4));
        QTest::mouseRelease(eventBox(), Qt::LeftButton, {}, cell(2, 4));
        QCOMPARE(editor().document().eventTables().x({EventKind::Person, 1}), 2);
        QCOMPARE(editor().document().eventTables().y({EventKind::Person, 1}), 4);
        QVERIFY(!editor().eventInput().dragging());

        // A right press does nothing; a press on an empty cell keeps the dialog open.
        QTest::mouseClick(eventBox(), Qt::RightButton, {}, cell(1, 1));
        // The right click landed on the warp at (1, 1), yet the selection stays on the person.
        QCOMPARE(editor().view().selectedEvent(), (EventRef{EventKind::Person, 1}));
        QTest::mouseClick(eventBox(), Qt::LeftButton, {}, cell(5, 0));
        QVERIFY(window("PeopleForm")->isVisible());
        // The dialog stays open but shows no event and disables its controls.
        QCOMPARE(window("PeopleForm")->windowTitle(), QString("People (none selected)"));
        QVERIFY(!control<QSpinBox>("PeopleForm", "PictureSpin")->isEnabled());
    }

    // The step cursor's yellow outline shows only once a key was used on the view, and the
    // keys go on from the step pressed last.
    void theKeyboardCursorFollowsThePressAndShowsAfterAKey() {
        showEventsPage();
        // Focus is set before the click so that the arrow keys below reach the view.
        eventBox()->setFocus();
        QTest::mouseClick(eventBox(), Qt::LeftButton, {}, cell(4, 3));
        QVERIFY(eventBox()->hasFocus());
        // Grabs the view and tests the pixel one in from the left edge of step (x, y), on its
        // middle row, against pure yellow.
        const auto outlined = [this](int x, int y) {
            const QImage shown = eventBox()->grab().toImage();
            return shown.pixel(x * 32 + 1, y * 32 + 16) == qRgb(255, 255, 0);
        };
        QVERIFY(!outlined(0, 0));
        // The click moves the cursor to (4, 3) but draws no outline there, because no key has been
        // used yet.
        QVERIFY(!outlined(4, 3));
        QTest::keyClick(eventBox(), Qt::Key_Right);
        // Right moves one step from the pressed step, to (5, 3), and only now does the outline
        // show.
        QCOMPARE(editor().view().eventCursor(), QPoint(5, 3));
        QVERIFY(outlined(5, 3));
        QVERIFY(!outlined(0, 0));
        // After a drag, from where the event was put down.
        QTest::mousePress(eventBox(), Qt::LeftButton, {}, cell(1, 1));
        QTest::mouseMove(eventBox(), cell(3, 4));
        QTest::mouseRelease(eventBox(), Qt::LeftButton, {}, cell(3, 4));
        // Dragging the warp from (1, 1) to (3, 4) puts the cursor on the drop step and hides the
        // outline again. Left then lands on (2, 4).
        QCOMPARE(editor().document().eventTables().x({EventKind::Warp, 1}), 3);
        QVERIFY(!outlined(3, 4));
        QVERIFY(!outlined(5, 3));
        QTest::keyClick(eventBox(), Qt::Key_Left);
        QCOMPARE(editor().view().eventCursor(), QPoint(2, 4));
    }

    void dialogsEditTheirBytes() {
        showEventsPage();
        QTest::mouseClick(eventBox(), Qt::LeftButton, {}, cell(1, 1));
        QCOMPARE(window("WarpForm")->windowTitle(), QString("Warp1:"));
        auto* map = control<QSpinBox>("WarpForm", "MapSpin");
        // The warp dialog opens with map 5 and bank 24 read from the warp record.
        QCOMPARE(map->value(), 5);
        QCOMPARE(control<QSpinBox>("WarpForm", "MapBankSpin")->value(), 24);
        map->setValue(261);
        QCOMPARE(editor().document().eventTables().byte({EventKind::Warp, 1}, 4), 5);
        control<QSpinBox>("WarpForm", "WarpToSpin")->setValue(300); // kept within 0 to 255
        QCOMPARE(editor().document().eventTables().byte({EventKind::Warp, 1}, 2), 255);

        QTest::mouseClick(eventBox(), Qt::LeftButton, {}, cell(2, 1));
        QVERIFY(window("SingpostForm")->isVisible());
        QVERIFY(!window("WarpForm")->isVisible());
        auto* hidden = control<QCheckBox>("SingpostForm", "HiddenCheck");
        QVERIFY(hidden->isChecked()); // kind 3
        QCOMPARE(editor().document().eventTables().byte({EventKind::Signpost, 1}, 2), 3);
        // Unchecking writes 0 to byte 2 and checking writes 7, so a round trip does not bring back
        // the original kind 3.
        QTest::mouseClick(hidden, Qt::LeftButton, {}, box(hidden));
        QCOMPARE(editor().document().eventTables().byte({EventKind::Signpost, 1}, 2), 0);
        QTest::mouseClick(hidden, Qt::LeftButton, {}, box(hidden));
        QCOMPARE(editor().document().eventTables().byte({EventKind::Signpost, 1}, 2), 7);

        QTest::mouseClick(eventBox(), Qt::LeftButton, {}, cell(3, 2));
        auto* tied = control<QCheckBox>("PeopleForm", "HiddenCheck");
        auto* when = control<QComboBox>("PeopleForm", "WhenBox");
        // Unchecking the person's tie disables the flag box and writes 255 to bytes 11 and 12.
        // Checking it again writes 18 and 6 and enables the box.
        QTest::mouseClick(tied, Qt::LeftButton, {}, box(tied));
        QVERIFY(!when->isEnabled());
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 11), 255);
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 12), 255);
        QTest::mouseClick(tied, Qt::LeftButton, {}, box(tied));
        QVERIFY(when->isEnabled());
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 11), 18);
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 12), 6);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand. Choosing
        // entry 3 writes flag 3 to byte 11.
        when->setCurrentIndex(3);
        Q_EMIT when->activated(3);
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 11), 3);
        control<QSpinBox>("PeopleForm", "Unk2Spin")->setValue(9);
        // The Unk2 box writes straight into byte 6 of the person record.
        QCOMPARE(editor().document().eventTables().byte({EventKind::Person, 1}, 6), 9);
    }

    void theRebuildWindowCountsBytesAndRebuilds() {
        // The rebuild window opens from its menu command without the Events page being shown
        // first.
        main().menuAction("ReBuildEvents1")->trigger();
        QWidget* builder = window("EventBuilder");
        QVERIFY(builder->isVisible());
        // With one warp, one signpost and one person in the tables, the bytes needed equal the 23
        // available.
        QCOMPARE(control<QLabel>("EventBuilder", "Avail")->text(), QString("Bytes Available: 23"));
        QCOMPARE(control<QLabel>("EventBuilder", "Need")->text(), QString("Bytes Needed: 23"));
        control<QSpinBox>("EventBuilder", "WarpNum")->setValue(2);
        control<QSpinBox>("EventBuilder", "PeopNum")->setValue(0);
        // Adding a warp and dropping the person takes the need from 23 to 15, and the label
        // updates as the boxes change.
        QCOMPARE(control<QLabel>("EventBuilder", "Need")->text(), QString("Bytes Needed: 15"));
        // Building closes the window, reports Done! and leaves the tables with the counts chosen
        // in the boxes.
        QTest::mouseClick(control<QPushButton>("EventBuilder", "Button1"), Qt::LeftButton);
        QVERIFY(!builder->isVisible());
        QCOMPARE(prompter_->lastText(), QString("Done!"));
        QCOMPARE(editor().document().eventTables().count(EventKind::Warp), 2);
        QCOMPARE(editor().document().eventTables().count(EventKind::Person), 0);
    }
};

QTEST_MAIN(EventViewTest)
#include "event_view_test.moc"
