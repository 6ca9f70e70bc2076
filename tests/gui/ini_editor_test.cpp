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
    QWidget* editorWindow() { return windows_->secondaryWindows()[5]; }
    template <typename T> T* control(const char* name) {
        auto* widget = editorWindow()->findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }
    void clickEntry(const char* list, const QString& text) {
        auto* widget = control<QListWidget>(list);
        const auto items = widget->findItems(text, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                          widget->visualItemRect(items.first()).center());
    }

private Q_SLOTS:
    void init() {
        fixture_->writeText("Main.Ini", "[Towns]\n1=Zeta\n2=Alpha\n");
        fixture_->writeText("Maps.Ini", "[Zeta]\nStart Offset=$100\nX Size=4\nY Size=4\n"
                                        "Tileset=2\nComment=home\n"
                                        "[Alpha]\nStart Offset=$200\nX Size=5\nY Size=5\n"
                                        "Tileset=1\n");
        fixture_->writeText("Events.ini", "[Zeta]\nWarps=3\nSingposts=2\nPeoples=4\n"
                                          "Warp Offset=$9A6D2\nSingpost Offset=$9A6E9\n"
                                          "People Offset=$9A6F4\n");
        open();
        main().menuAction("Inieditor1")->trigger();
        QVERIFY(editorWindow()->isVisible());
        QCOMPARE(editorWindow()->windowTitle(), QString("Ini Editor"));
    }
    void cleanup() { close(); }

    void selectingAMapShowsItsRecordAndEventEntry() {
        QCOMPARE(control<QListWidget>("CategoryList")->currentItem()->text(), QString("Towns"));
        QCOMPARE(control<QListWidget>("ContentsList")->count(), 2);
        clickEntry("MapList", "Zeta");
        QCOMPARE(control<QLineEdit>("NameEdit")->text(), QString("Zeta"));
        QCOMPARE(control<QLineEdit>("StartAddressEdit")->text(), QString("100"));
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), QString("End Offset: 10F"));
        QCOMPARE(control<QSpinBox>("TilesetNumberSpin")->value(), 2);
        QCOMPARE(control<QSpinBox>("NumberOfPeopleSpin")->value(), 4);
        QVERIFY(!control<QPushButton>("NewEventButton")->isEnabled());
        clickEntry("MapList", "Alpha");
        QVERIFY(control<QPushButton>("NewEventButton")->isEnabled());
        QCOMPARE(control<QSpinBox>("NumberOfPeopleSpin")->value(), 4); // left as it was
    }

    void editsAndButtonsWriteTheFilesAndTheMainWindowTakesTheCategories() {
        clickEntry("MapList", "Alpha");
        QTest::keyClicks(control<QLineEdit>("CommentEdit"), "moved");
        QTest::mouseClick(control<QPushButton>("SaveMapButton"), Qt::LeftButton);
        QCOMPARE(editor().config().mapRecord("Alpha").comment, QString("moved"));

        auto* name = control<QLineEdit>("CategoryNameEdit");
        name->clear();
        QTest::keyClicks(name, "Caves");
        QTest::mouseClick(control<QPushButton>("NewCategoryButton"), Qt::LeftButton);
        QCOMPARE(control<QListWidget>("CategoryList")->count(), 2);
        // Another window becomes active: the main window's category box takes the list.
        // (The offscreen platform does not move activation between windows: the window is
        // handed the event the window system sends.)
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(editorWindow(), &deactivate);
        auto* mainBox = child<QComboBox>("MainBox");
        QCOMPARE(mainBox->count(), 2);
        QCOMPARE(mainBox->itemText(0), QString("Caves"));
        QCOMPARE(mainBox->currentIndex(), -1);
    }

    void aFlagDescriptionReachesThePersonDialogAtOnce() {
        clickEntry("ShowHideList", "7");
        QTest::keyClicks(control<QLineEdit>("ShowHideDescriptionEdit"), "x");
        QCOMPARE(editor().config().flagDescriptions()[7], QString("7x"));
        auto* when = windows_->secondaryWindows()[3]->findChild<QComboBox*>("WhenBox");
        QCOMPARE(when->itemText(7), QString("7x"));
    }

    void copyAndPasteGoThroughTheClipboard() {
        clickEntry("MapList", "Zeta");
        QTest::mouseClick(control<QPushButton>("CopyMapButton"), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith("Tarnwick Clipboard Data\r\nZeta\r\n100\r\n"));
        QGuiApplication::clipboard()->setText(QString(copied).replace("Zeta", "Copy of Zeta"));
        QTest::mouseClick(control<QPushButton>("PasteMapButton"), Qt::LeftButton);
        QVERIFY(prompter_->shown.isEmpty());
        QCOMPARE(editor().config().mapRecord("Copy of Zeta").startOffset, 0x100);
        QCOMPARE(editor().config().eventLocation("Copy of Zeta").personOffset, 0x9A6F4);
        QVERIFY(!control<QListWidget>("MapList")
                     ->findItems("Copy of Zeta", Qt::MatchExactly)
                     .isEmpty());
    }
};

QTEST_MAIN(IniEditorTest)
#include "ini_editor_test.moc"
