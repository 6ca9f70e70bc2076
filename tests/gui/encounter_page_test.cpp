/*
 * Drives the main window's wild encounter page through clicks and box edits, against a small ROM
 * where Route has an encounter table at 0x3000 and House has none. Before each test, init writes
 * the ini files, opens the windows, picks Route and switches to the encounter tab; cleanup closes
 * everything afterwards. Choosing a list row enables and fills that time's species and level
 * boxes. Edits in those boxes go to the document's encounter slot and are echoed back into the
 * row's text.
 */
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// The "Wild Pokémons" page driven through its lists and boxes.
class EncounterPageTest : public WindowTest {
    Q_OBJECT

private:
    // Clicks the row's centre on the list's viewport, which receives the list's mouse events.
    // visualItemRect gives coordinates in that viewport, so the row is selected the way a user
    // would select it.
    void clickRow(QListWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

private Q_SLOTS:
    void init() {
        fixture_->writeText("Maps.Ini", "[Route]\nStart Offset=$1000\nX Size=4\nY Size=4\n"
                                        "Tileset=1\n"
                                        "[House]\nStart Offset=$1000\nX Size=2\nY Size=2\n"
                                        "Tileset=1\n");
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=a.bmp\n");
        // Only Route gets an encounter section, which is what makes House the map without data in
        // the first test.
        fixture_->writeText("Pok\u00E9mons.ini", "[Route]\nStart offset=$3000\n");
        fixture_->writeSheet("a.bmp");
        fixture_->writeBlockTable(0x200, 10);
        // Morning slot 1: Pidgey at level 3.
        fixture_->rom.replace(0x3000, 2, QByteArray::fromHex("0310"));
        open();
        editor().document().setPause({});
        QVERIFY(editor().session().chooseMap("Route"));
        // Index 2 is the encounter page, so every test here starts on it with Route chosen.
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(2);
    }
    void cleanup() { close(); }

    void aMapWithoutDataShowsOnlyTheLabel() {
        // isVisibleTo judges visibility relative to the main window, so the check holds whether or
        // not the top-level window is on screen.
        QVERIFY(child<QGroupBox>("GroupBox1")->isVisibleTo(&main()));
        QVERIFY(!child<QLabel>("Label1")->isVisibleTo(&main()));
        // House has no encounter section, so all four groups hide and only the label remains.
        QVERIFY(editor().session().chooseMap("House"));
        for (const char* group : {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4"})
            QVERIFY2(!child<QGroupBox>(group)->isVisibleTo(&main()), group);
        QVERIFY(child<QLabel>("Label1")->isVisibleTo(&main()));
    }

    void choosingARowFillsTheBoxesAndTheBoxesChangeTheSlot() {
        auto* list = child<QListWidget>("MorningBox");
        auto* species = child<QComboBox>("MorningCombo");
        auto* level = child<QSpinBox>("MorningLevel");
        // Each time of day has seven rows. Row 0 is slot 1, which the bytes at 0x3000 fill.
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->item(0)->text(), QString("Pidgey, 3"));
        QCOMPARE(list->statusTip(), QString("Wild Pok\u00E9mon in morning"));
        QCOMPARE(species->count(), 251);
        // Both boxes stay disabled until a row of their own list is chosen.
        QVERIFY(!species->isEnabled());
        QVERIFY(!level->isEnabled());

        clickRow(list, 0);
        QVERIFY(species->isEnabled());
        QCOMPARE(species->currentText(), QString("Pidgey"));
        QCOMPARE(level->value(), 3);
        // setCurrentIndex does not emit activated, which fires only on a user's choice, so the
        // test emits it by hand to reach the page's handler. Index 24 is stored as species 25,
        // because the list counts species from 1.
        species->setCurrentIndex(24);
        Q_EMIT species->activated(24);
        QCOMPARE(editor().document().encounterTables().slot(TimeOfDay::Morning, 1).species, 25);
        QCOMPARE(list->item(0)->text(), QString("Pikachu, 3"));
        // Level 255 is accepted and written unchanged, and the row text follows at once without
        // another click.
        level->setValue(255);
        QCOMPARE(editor().document().encounterTables().slot(TimeOfDay::Morning, 1).level, 255);
        QCOMPARE(list->item(0)->text(), QString("Pikachu, 255"));
        // The day list is not chosen yet: its boxes stay disabled.
        QVERIFY(!child<QSpinBox>("DayLevel")->isEnabled());

        // The species list drops down 20 rows, not a popup as high as the screen.
        species->showPopup();
        QVERIFY(species->view()->isVisible());
        QCOMPARE(species->maxVisibleItems(), 20);
        // Allowing 21 row heights leaves room for the popup's frame around its 20 visible rows.
        QVERIFY(species->view()->height() <= 21 * species->view()->sizeHintForRow(0));
        species->hidePopup();
    }

    void theRandomizerFillsEveryRowAndLeavesTheLastSelected() {
        auto* button = child<QGroupBox>("GroupBox4")->findChild<QPushButton*>("Button1");
        QVERIFY(button);
        // These are the defaults before the test narrows the range: species up to 250 and levels
        // from 20.
        QCOMPARE(child<QSpinBox>("MaxPoke")->value(), 250);
        QCOMPARE(child<QSpinBox>("MinLev")->value(), 20);
        // Setting both species bounds to 25 makes every random slot Pikachu, so the result can be
        // checked without knowing the random values.
        child<QSpinBox>("MinPoke")->setValue(25);
        child<QSpinBox>("MaxPoke")->setValue(25);
        QTest::mouseClick(button, Qt::LeftButton);
        for (const char* name : {"MorningBox", "DayBox", "NightBox"}) {
            auto* list = child<QListWidget>(name);
            // After a run, each of the three lists has its last row selected: row 6 of rows 0 to
            // 6.
            QCOMPARE(list->currentRow(), 6);
            for (int row = 0; row < 7; ++row)
                QVERIFY(list->item(row)->text().startsWith("Pikachu, "));
        }
        // A minimum above the maximum is refused with a message instead of a fill.
        child<QSpinBox>("MinLev")->setValue(30);
        child<QSpinBox>("MaxLev")->setValue(29);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompter_->lastText(),
                 QString("Huh? Min value needs to be smaller than max value."));
    }
};

QTEST_MAIN(EncounterPageTest)
#include "encounter_page_test.moc"
