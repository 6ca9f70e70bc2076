/*
 * Drives the Ini editor window through simulated mouse clicks and keystrokes, and checks what its
 * lists, fields and buttons show and what they write back into the session's configuration. Before
 * each test, init writes three small ini files: one category with the towns Zeta and Alpha, their
 * map records, and an event entry for Zeta only. It then opens the windows through the fixture and
 * triggers the main window's "Inieditor1" action, and cleanup closes them again. The helpers find
 * controls by object name inside the editor window and click list entries at their on-screen
 * rectangle, so a selection fires the same signals a user's click would. Several tests then look
 * outside the editor, at the main window's category box and the person window's WhenBox.
 */
#include "gui/ini_editor_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// The Ini editor window driven through its own lists, fields and buttons.
class IniEditorTest : public WindowTest {
    Q_OBJECT

private:
    // The editor is the sixth secondary window; the order of secondaryWindows puts "IniForm" at
    // index 5.
    QWidget* editorWindow() { return windows_->secondaryWindows()[5]; }
    template <typename T> T* control(const char* name) {
        // Q_ASSERT only fires in debug builds, so in other builds a wrong name returns null and
        // the caller's first use of it crashes.
        auto* widget = editorWindow()->findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }
    void clickEntry(const char* list, const QString& text) {
        auto* widget = control<QListWidget>(list);
        const auto items = widget->findItems(text, Qt::MatchExactly);
        // QVERIFY returns only from this helper, so a missing entry records the failure, but the
        // calling test carries on.
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                          widget->visualItemRect(items.first()).center());
    }

    // Types into a number field as a user would: the field gets the focus, its text is
    // selected and replaced key by key.
    void typeInto(QSpinBox* field, const char* text) {
        // A widget only gets the focus while its window is active, so a caller must activate the
        // editor first, as the number-field test does, or this check fails.
        field->setFocus(Qt::TabFocusReason);
        QVERIFY(field->hasFocus());
        // Ctrl+A selects the whole text, so the Delete and the typed keys replace the old value
        // instead of adding to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromLatin1(text));
    }

private Q_SLOTS:
    void init() {
        // Zeta comes before Alpha, so the editor's order can be told apart from sorting.
        fixture_->writeText("Main.Ini", "[Towns]\n1=Zeta\n2=Alpha\n");
        fixture_->writeText("Maps.Ini", "[Zeta]\nStart Offset=$100\nX Size=4\nY Size=4\n"
                                        "Tileset=2\nComment=home\n"
                                        "[Alpha]\nStart Offset=$200\nX Size=5\nY Size=5\n"
                                        "Tileset=1\n");
        // Only Zeta gets an event entry, so Alpha is the map without events. "Singposts" is the
        // key's spelling here and must stay as it is.
        fixture_->writeText("Events.ini", "[Zeta]\nWarps=3\nSingposts=2\nPeoples=4\n"
                                          "Warp Offset=$9A6D2\nSingpost Offset=$9A6E9\n"
                                          "People Offset=$9A6F4\n");
        // The editor is opened from the menu after the files exist, so it reads them on its first
        // showing.
        open();
        main().menuAction("Inieditor1")->trigger();
        QVERIFY(editorWindow()->isVisible());
        QCOMPARE(editorWindow()->windowTitle(), QString("Ini Editor"));
    }
    void cleanup() { close(); }

    // With one category, "Towns" is current and its two maps fill ContentsList.
    void selectingAMapShowsItsRecordAndEventEntry() {
        QCOMPARE(control<QListWidget>("CategoryList")->currentItem()->text(), QString("Towns"));
        QCOMPARE(control<QListWidget>("ContentsList")->count(), 2);
        clickEntry("MapList", "Zeta");
        QCOMPARE(control<QLineEdit>("NameEdit")->text(), QString("Zeta"));
        // The start offset is shown in hex without the '$' ("$100" becomes "100"). The end label
        // fits start + X×Y − 1: 0x100 + 4×4 − 1 = 0x10F.
        QCOMPARE(control<QLineEdit>("StartAddressEdit")->text(), QString("100"));
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), QString("End Offset: 10F"));
        QCOMPARE(control<QSpinBox>("TilesetNumberSpin")->value(), 2);
        QCOMPARE(control<QSpinBox>("NumberOfPeopleSpin")->value(), 4);
        // Zeta already has an event entry, so a new one can't be made; Alpha has none, so the
        // button is enabled.
        QVERIFY(!control<QPushButton>("NewEventButton")->isEnabled());
        clickEntry("MapList", "Alpha");
        QVERIFY(control<QPushButton>("NewEventButton")->isEnabled());
        // Alpha has no event entry, so the people field is not reset and still shows Zeta's 4.
        QCOMPARE(control<QSpinBox>("NumberOfPeopleSpin")->value(), 4); // left as it was
    }

    // Two paths are checked: the map panel's Save writes a typed comment into Alpha's record, and
    // a new category reaches the main window only when the editor stops being active.
    void editsAndButtonsWriteTheFilesAndTheMainWindowTakesTheCategories() {
        clickEntry("MapList", "Alpha");
        QTest::keyClicks(control<QLineEdit>("CommentEdit"), "moved");
        QTest::mouseClick(control<QPushButton>("SaveMapButton"), Qt::LeftButton);
        QCOMPARE(editor().session().config().mapRecord("Alpha").comment, QString("moved"));

        auto* name = control<QLineEdit>("CategoryNameEdit");
        // The field is cleared first so that "Caves" replaces whatever it held.
        name->clear();
        QTest::keyClicks(name, "Caves");
        QTest::mouseClick(control<QPushButton>("NewCategoryButton"), Qt::LeftButton);
        QCOMPARE(control<QListWidget>("CategoryList")->count(), 2);
        // Another window becomes active: the main window's category box takes the list.
        // (The offscreen platform does not move activation between windows: the window is
        // handed the event the window system sends.)
        QEvent deactivate(QEvent::WindowDeactivate);
        // The new category list is handed over on deactivation, not at the moment the button is
        // clicked.
        QApplication::sendEvent(editorWindow(), &deactivate);
        auto* mainBox = child<QComboBox>("MainBox");
        QCOMPARE(mainBox->count(), 2);
        // "Caves" sorts before "Towns", and the box is left with nothing chosen.
        QCOMPARE(mainBox->itemText(0), QString("Caves"));
        QCOMPARE(mainBox->currentIndex(), -1);
    }

    // A flag description starts as its number, so typing "x" after selecting 7 gives "7x". It
    // reaches the configuration and item 7 of the person window's WhenBox (secondary window 3)
    // with no Save click.
    void aFlagDescriptionReachesThePersonDialogAtOnce() {
        clickEntry("ShowHideList", "7");
        QTest::keyClicks(control<QLineEdit>("ShowHideDescriptionEdit"), "x");
        QCOMPARE(editor().session().config().flagDescriptions()[7], QString("7x"));
        auto* when = windows_->secondaryWindows()[3]->findChild<QComboBox*>("WhenBox");
        QCOMPARE(when->itemText(7), QString("7x"));
    }

    void numberFieldsKeepWhatIsTypedAndBringItIntoRangeWhenLeft() {
        // The window must be active for typeInto's focus check to pass.
        QApplication::setActiveWindow(editorWindow());
        QVERIFY(QTest::qWaitForWindowActive(editorWindow()));
        clickEntry("MapList", "Alpha");
        // Each case types into one field, leaves it by Tab or by clicking Save, and gives the
        // value the field must then show.
        struct Case {
            const char* field;
            const char* typed;
            bool tab; // else the map panel's "Save" is clicked
            int shown;
        };
        // A worked example: "300" in the warps field is brought to its maximum, 255. "0" in the Y
        // field is raised to 1, and "7a" loses the letter and stays 7. The X field's final empty
        // text becomes 1, the value Save later writes as the width.
        const Case cases[] = {
            {"XSizeSpin", "99", false, 60},
            {"XSizeSpin", "75", true, 60},
            {"TilesetNumberSpin", "61", true, 60},
            {"NumberOfWarpsSpin", "300", true, 255},
            {"YSizeSpin", "0", true, 1},
            {"YSizeSpin", "7a", true, 7},
            {"YSizeSpin", "7+", true, 1}, // not a number: the minimum
            {"XSizeSpin", "", true, 1},
            {"YSizeSpin", "12", false, 12},
        };
        for (const Case& c : cases) {
            auto* field = control<QSpinBox>(c.field);
            typeInto(field, c.typed);
            // Kept as typed (less what is not a digit, sign or separator) until the field is
            // left.
            QString kept = QString::fromLatin1(c.typed);
            // The field drops letters as they are typed but keeps "+", so "7+" stays as typed and
            // only falls to the minimum when the field is left.
            kept.remove(QLatin1Char('a'));
            QCOMPARE(field->text(), kept);
            if (c.tab)
                QTest::keyClick(field, Qt::Key_Tab);
            else
                QTest::mouseClick(control<QPushButton>("SaveMapButton"), Qt::LeftButton);
            // Clicking Save must also take the focus from the field, so its value is fixed before
            // the button reads it.
            QVERIFY(!field->hasFocus());
            QCOMPARE(field->text(), QString::number(c.shown));
            QCOMPARE(field->value(), c.shown);
        }
        // The button saw the values the fields showed.
        QCOMPARE(editor().session().config().mapRecord("Alpha").width, 1);
        QCOMPARE(editor().session().config().mapRecord("Alpha").height, 12);
        QCOMPARE(editor().session().config().mapRecord("Alpha").tileset, 60);
        QCOMPARE(editor().session().config().mapRecord("Alpha").startOffset, 0x200);
    }

    void aShortPasteShowsWhatItSetAndNewWritesThat() {
        clickEntry("MapList", "Zeta");
        QCOMPARE(control<QLineEdit>("StartAddressEdit")->text(), QString("100"));
        // The paste is a header line followed by name, start and width, each line ended by CR LF.
        // The three lines go into the fields as they are.
        QGuiApplication::clipboard()->setText("Tarnwick Clipboard Data\r\nSHORT PASTE MAP\r\n"
                                              "ABC\r\n13\r\n");
        QTest::mouseClick(control<QPushButton>("PasteMapButton"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>("NameEdit")->text(), QString("SHORT PASTE MAP"));
        QCOMPARE(control<QLineEdit>("StartAddressEdit")->text(), QString("ABC"));
        QCOMPARE(control<QSpinBox>("XSizeSpin")->text(), QString("13"));
        // An empty shown list means the short paste raised no message.
        QVERIFY(prompter_->shown.isEmpty());
        // After this short paste, New is clicked to make the record. After the longer paste below,
        // and in the copy test, the record exists without it.
        QTest::mouseClick(control<QPushButton>("NewMapButton"), Qt::LeftButton);
        QCOMPARE(editor().session().config().mapRecord("SHORT PASTE MAP").startOffset, 0xABC);
        QCOMPARE(editor().session().config().mapRecord("SHORT PASTE MAP").width, 13);

        // A pasted number outside the field's range shows and is saved as it is.
        QGuiApplication::clipboard()->setText("Tarnwick Clipboard Data\r\nWIDE\r\n1F\r\n99\r\n"
                                              "5\r\n1\r\n\r\nno events\r\n");
        QTest::mouseClick(control<QPushButton>("PasteMapButton"), Qt::LeftButton);
        QCOMPARE(control<QSpinBox>("XSizeSpin")->text(), QString("99"));
        QCOMPARE(editor().session().config().mapRecord("WIDE").width, 99);
    }

    void copyAndPasteGoThroughTheClipboard() {
        clickEntry("MapList", "Zeta");
        QTest::mouseClick(control<QPushButton>("CopyMapButton"), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        // The copy starts with the header, then the name, then the start offset in hex, with CR LF
        // line ends.
        QVERIFY(copied.startsWith("Tarnwick Clipboard Data\r\nZeta\r\n100\r\n"));
        // Only the name is changed in the text, so pasting adds a second map with Zeta's values.
        // That includes the person offset from Zeta's Events.ini entry.
        QGuiApplication::clipboard()->setText(QString(copied).replace("Zeta", "Copy of Zeta"));
        QTest::mouseClick(control<QPushButton>("PasteMapButton"), Qt::LeftButton);
        QVERIFY(prompter_->shown.isEmpty());
        QCOMPARE(editor().session().config().mapRecord("Copy of Zeta").startOffset, 0x100);
        QCOMPARE(editor().session().config().eventLocation("Copy of Zeta").personOffset, 0x9A6F4);
        QVERIFY(!control<QListWidget>("MapList")
                     ->findItems("Copy of Zeta", Qt::MatchExactly)
                     .isEmpty());
    }
};

// QTEST_MAIN makes the application object and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(IniEditorTest)
#include "ini_editor_test.moc"
