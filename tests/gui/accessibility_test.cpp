// Every control of every window has a name that assistive technology (a screen reader, any
// automation) can read, and the views report the cell under the pointer as their value.

#include "core/view/mnemonics.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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

// The Alt+letters of a menu's items, checked to be there and of their own; then its submenus'.
void menuLetters(QMenu* menu, const QString& where, QStringList& problems) {
    QString letters;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString item = where + QStringLiteral(" > ") + withoutMnemonic(action->text());
        const QChar letter = mnemonicOf(action->text());
        if (letter.isNull())
            problems << item + QStringLiteral(": no Alt+letter");
        else if (letters.contains(letter))
            problems << item + QStringLiteral(": Alt+%1 taken twice").arg(letter);
        letters += letter;
        if (action->menu())
            menuLetters(action->menu(), item, problems);
    }
}

// The captions a window's controls show, each with whether it labels a field: buttons, check
// boxes, tabs and labels of fields.
QList<std::pair<QString, bool>> controlCaptions(QWidget* window) {
    QList<std::pair<QString, bool>> captions;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(child);
            button && !button->text().isEmpty())
            captions.append({button->text(), false});
        else if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy())
            captions.append({label->text(), true});
        else if (auto* tabs = qobject_cast<QTabWidget*>(child))
            for (int i = 0; i < tabs->count(); ++i)
                captions.append({tabs->tabText(i), false});
    }
    return captions;
}

// The controls Tab should reach in a shown window.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->window() == window && child->isVisible() && child->isEnabled() &&
            (child->focusPolicy() & Qt::TabFocus) && !child->focusProxy())
            stops << child;
    return stops;
}

QString name(QWidget* widget) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       widget->objectName());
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
        writeTown();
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

    void everyMenuItemAndControlHasAnAltLetterOfItsOwn() {
        QVERIFY(main().openMap("Town"));
        QStringList problems;
        QString titles;
        for (QAction* title : main().menuBar()->actions()) {
            titles += mnemonicOf(title->text());
            menuLetters(title->menu(), withoutMnemonic(title->text()), problems);
        }
        QCOMPARE(titles, QString("fevsth"));
        QList<QWidget*> windows{&main()};
        for (QWidget* window : windows_->secondaryWindows())
            windows << window;
        for (QWidget* window : windows) {
            // The main window's own letters leave the menu titles' free. Buttons, check boxes
            // and tabs all have one; so do the labels of fields, as far as letters go. Controls
            // of the same words share theirs, as Alt+letter then goes from one to the next.
            QString letters = window == &main() ? titles : QString();
            QStringList shown;
            for (const auto& [caption, isLabel] : controlCaptions(window)) {
                const QChar letter = mnemonicOf(caption);
                const QString where = window->objectName() + QStringLiteral(": ") + caption;
                if (letter.isNull() && !isLabel)
                    problems << where + QStringLiteral(": no Alt+letter");
                if (letter.isNull() || shown.contains(withoutMnemonic(caption)))
                    continue;
                if (letters.contains(letter))
                    problems << where + QStringLiteral(": Alt+%1 taken twice").arg(letter);
                letters += letter;
                shown << withoutMnemonic(caption);
            }
        }
        if (!problems.isEmpty())
            QFAIL(qPrintable(problems.join('\n')));

        // Alt+letter of a tab shows its page.
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        auto* pages = child<QTabWidget>("TabbedNotebook1");
        QTest::keyClick(&main(), mnemonicOf(pages->tabText(1)).toLatin1(), Qt::AltModifier);
        QCOMPARE(pages->currentIndex(), 1);
    }

    // Tab reaches every control of every window once, in the order of the window's layout: it
    // never goes back up and to the left.
    void tabGoesThroughEveryControlInLayoutOrder() {
        QVERIFY(main().openMap("Town"));
        QStringList problems;
        const auto check = [&](QWidget* window, const QString& what) {
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            // A dialog of no event has every field off, and nothing to reach.
            const QList<QWidget*> stops = tabStops(window);
            if (stops.isEmpty())
                return;
            stops.first()->setFocus(Qt::TabFocusReason);
            QList<QWidget*> visited{window->focusWidget()};
            for (int i = 0; i < 2 * stops.size() + 2; ++i) {
                QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
                if (window->focusWidget() == visited.first())
                    break;
                visited << window->focusWidget();
            }
            for (QWidget* stop : stops)
                if (!visited.contains(stop))
                    problems << what + QStringLiteral(": Tab never reaches ") + name(stop);
            // Once round: one step back to the start, from the last control to the first.
            QStringList back;
            for (qsizetype i = 0; i < visited.size(); ++i) {
                QWidget* from = visited[i];
                QWidget* to = visited[(i + 1) % visited.size()];
                const QRect a(from->mapToGlobal(QPoint(0, 0)), from->size());
                const QRect b(to->mapToGlobal(QPoint(0, 0)), to->size());
                if (b.bottom() < a.top() && b.right() < a.left())
                    back << name(from) + QStringLiteral(" to ") + name(to);
            }
            if (back.size() > 1)
                problems << what + QStringLiteral(": Tab goes back ") + back.join(", ");
        };
        auto* pages = child<QTabWidget>("TabbedNotebook1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            check(&main(), QStringLiteral("Main window, page %1").arg(page + 1));
        }
        // The warp's dialog shows its fields once the warp is selected; a dialog of no event
        // has nothing to reach.
        pages->setCurrentIndex(1);
        const EventRef warp{EventKind::Warp, 1};
        editor().eventInput().mousePress({editor().document().eventTables().x(warp) * 32 + 4,
                                          editor().document().eventTables().y(warp) * 32 + 4},
                                         InputTrigger::LeftButton);
        editor().eventInput().mouseRelease();
        for (QWidget* window : windows_->secondaryWindows()) {
            check(window, window->objectName());
            window->hide();
        }
        if (!problems.isEmpty())
            QFAIL(qPrintable(problems.join('\n')));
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
        // The palette: Home, End and the arrows choose the block; Shift+Tab goes to the map.
        auto* palette = child<QWidget>("BlockPalette");
        palette->setFocus();
        QTest::keyClick(palette, Qt::Key_End);
        QCOMPARE(editor().view().selectedBlock(), 10);
        QTest::keyClick(palette, Qt::Key_Home);
        QCOMPARE(editor().view().selectedBlock(), 1);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(palette, Qt::Key_Down);
        QCOMPARE(editor().view().selectedBlock(), 5);
        QCOMPARE(QAccessible::queryAccessibleInterface(palette)->text(QAccessible::Value),
                 QString("Block 05 chosen"));
        QTest::keyClick(palette, Qt::Key_Backtab);
        auto* map = child<QWidget>("MapBox");
        QCOMPARE(QApplication::focusWidget(), map);
        QTest::keyClick(map, Qt::Key_Right);
        QTest::keyClick(map, Qt::Key_Down);
        QCOMPARE(editor().view().hoveredCell(), QPoint(1, 1));
        QVERIFY(main().statusPanelText(0).startsWith("X: 1 Y: 1"));
        QTest::keyClick(map, Qt::Key_Space);
        QCOMPARE(editor().document().cellGrid().cell(1 * 6 + 1), std::uint8_t(5));
        QCOMPARE(editor().document().history().undoText(), QString("Paint"));
        // Shift+arrow selects, Enter picks the block under the cursor.
        QTest::keyClick(map, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(editor().view().cellSelection(), QRect(1, 1, 2, 1));
        QTest::keyClick(map, Qt::Key_Return);
        QCOMPARE(editor().view().selectedBlock(),
                 int(editor().document().cellGrid().cell(1 * 6 + 2)));

        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        auto* events = child<QWidget>("EventBox");
        events->setFocus();
        const EventRef warp{EventKind::Warp, 1};
        const QPoint at(editor().document().eventTables().x(warp),
                        editor().document().eventTables().y(warp));
        for (int i = 0; i < at.x(); ++i)
            QTest::keyClick(events, Qt::Key_Right);
        for (int i = 0; i < at.y(); ++i)
            QTest::keyClick(events, Qt::Key_Down);
        QCOMPARE(editor().view().eventCursor(), at);
        QTest::keyClick(events, Qt::Key_Space); // picked up
        QCOMPARE(editor().view().selectedEvent().kind, EventKind::Warp);
        const int across = at.x() > 0 ? -1 : 1;
        QTest::keyClick(events, across < 0 ? Qt::Key_Left : Qt::Key_Right);
        QTest::keyClick(events, Qt::Key_Space); // put down
        QCOMPARE(editor().document().eventTables().x(warp), at.x() + across);
        QCOMPARE(editor().document().history().undoText(), QString("Move Warp 1"));
        QTest::keyClick(events, Qt::Key_Return);
        QVERIFY(windows_->secondaryWindows()[1]->isVisible()); // the warp's dialog

        QTest::keyClick(events, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor().session().hasUnsavedWork());
        const QByteArray saved = readFile(editor().session().romFileName());
        QCOMPARE(std::uint8_t(saved[0x1000 + 7]), std::uint8_t(5));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
