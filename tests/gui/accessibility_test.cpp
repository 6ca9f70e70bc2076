// Every control of every window has a name that assistive technology (a screen reader, any
// automation) can read, and the views report the cell under the pointer as their value.

#include "window_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// The roles a user acts on, or reads a value from.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Table:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* item) {
    QObject* object = item->object();
    return QStringLiteral("%1 %2 (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
             object ? object->objectName() : QString())
        .arg(int(item->role()));
}

// The controls under `item` that have no name.
void unnamed(QAccessibleInterface* item, QStringList& problems) {
    if (!item || item->state().invisible)
        return;
    if (isControl(item->role()) && item->text(QAccessible::Name).trimmed().isEmpty())
        problems << describe(item);
    for (int i = 0; i < item->childCount(); ++i)
        unnamed(item->child(i), problems);
}

} // namespace

class AccessibilityTest : public WindowTest {
    Q_OBJECT

private:
    QStringList problems_;

    void walk(QWidget* window, const QString& what) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList found;
        unnamed(QAccessible::queryAccessibleInterface(window), found);
        problems_ << found.replaceInStrings(QRegularExpression("^"), what + ": ");
    }

private Q_SLOTS:
    void init() {
        fixture_->writeText("Main.Ini", "[Places]\n1=Town\n");
        fixture_->writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\n"
                                        "Tileset=1\n");
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=a.bmp\n");
        fixture_->writeSheet("a.bmp");
        fixture_->writeBlockTable(0x200, 10);
        fixture_->writeText("Events.ini", "[Town]\nWarps=1\nWarp Offset=$4000\n");
        fixture_->writeText("Pok\u00E9mons.ini", "[Town]\nStart Offset=$5000\n");
        open();
        QAccessible::setActive(true);
    }
    void cleanup() { close(); }

    void everyControlOfEveryWindowHasAName() {
        QVERIFY(main().openMap("Town"));
        auto* pages = child<QTabWidget>("TabbedNotebook1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            walk(&main(), QStringLiteral("Main window, page %1").arg(page + 1));
        }
        for (QWidget* window : windows_->secondaryWindows())
            walk(window, window->objectName());
        if (!problems_.isEmpty())
            QFAIL(qPrintable(problems_.join('\n')));
        // A control with a hint is described by it.
        auto* level = main().findChild<QWidget*>("MorningLevel");
        QVERIFY(level);
        QCOMPARE(QAccessible::queryAccessibleInterface(level)->text(QAccessible::Description),
                 QString::fromUtf8("Pokémon's level"));
    }

    void theViewsSayTheCellAndTheBlockUnderThePointer() {
        QVERIFY(main().openMap("Town"));
        auto* map = child<QWidget>("MapBox");
        QTest::mouseMove(map, QPoint(64 + 5, 2 * 64 + 5));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(map);
        QCOMPARE(view->text(QAccessible::Name), QString("Map view"));
        QCOMPARE(view->text(QAccessible::Value), main().statusPanelText(0));
        QVERIFY(view->text(QAccessible::Value).startsWith("X: 1 Y: 2"));
        auto* palette = child<QWidget>("BlockPalette");
        QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(5, 64 * 3 + 5));
        QCOMPARE(QAccessible::queryAccessibleInterface(palette)->text(QAccessible::Value),
                 QString("Block 04 chosen"));
    }

    // Without the mouse: paint a cell, move an event, save the ROM.
    void theKeyboardAlonePaintsMovesAndSaves() {
        QVERIFY(main().openMap("Town"));
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        editor().paletteMousePress(64 * 4); // block 5
        auto* map = child<QWidget>("MapBox");
        map->setFocus();
        QTest::keyClick(map, Qt::Key_Right);
        QTest::keyClick(map, Qt::Key_Down);
        QCOMPARE(editor().hoveredCell(), QPoint(1, 1));
        QVERIFY(main().statusPanelText(0).startsWith("X: 1 Y: 1"));
        QTest::keyClick(map, Qt::Key_Space);
        QCOMPARE(editor().cells().cell(1 * 6 + 1), std::uint8_t(5));
        QCOMPARE(editor().history().undoText(), QString("Paint"));

        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        auto* events = child<QWidget>("EventBox");
        events->setFocus();
        const EventRef warp{EventKind::Warp, 1};
        const QPoint at(editor().events().x(warp), editor().events().y(warp));
        for (int i = 0; i < at.x(); ++i)
            QTest::keyClick(events, Qt::Key_Right);
        for (int i = 0; i < at.y(); ++i)
            QTest::keyClick(events, Qt::Key_Down);
        QCOMPARE(editor().eventCursor(), at);
        QTest::keyClick(events, Qt::Key_Space); // picked up
        QCOMPARE(editor().selectedEvent().kind, EventKind::Warp);
        const int across = at.x() > 0 ? -1 : 1;
        QTest::keyClick(events, across < 0 ? Qt::Key_Left : Qt::Key_Right);
        QTest::keyClick(events, Qt::Key_Space); // put down
        QCOMPARE(editor().events().x(warp), at.x() + across);
        QCOMPARE(editor().history().undoText(), QString("Move Warp 1"));
        QTest::keyClick(events, Qt::Key_Return);
        QVERIFY(windows_->secondaryWindows()[1]->isVisible()); // the warp's dialog

        QTest::keyClick(events, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor().hasUnsavedWork());
        const QByteArray saved = readFile(editor().romFileName());
        QCOMPARE(std::uint8_t(saved[0x1000 + 7]), std::uint8_t(5));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
