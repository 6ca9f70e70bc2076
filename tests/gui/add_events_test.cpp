// Events added and deleted from the Events page's context menu and the Delete key, on a made-up
// Gold ROM with its generated configuration.
#include "core/generator/config_generator.h"
#include "gold_silver_fixture.h"
#include "window_fixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

class AddEventsTest : public WindowTest {
    Q_OBJECT

private:
    QWidget* eventBox() { return child<QWidget>("EventBox"); }
    // Opens the context menu at an event step, as a right click there does, and picks an item
    // of it; returns the names of the enabled items it offered.
    QStringList pickFromMenu(QPoint step, const QString& item) {
        QStringList offered;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->objectName().isEmpty())
                    offered << action->objectName();
            QAction* chosen = menu->findChild<QAction*>(item);
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        const QPoint at(step.x() * 32 + 16, step.y() * 32 + 16);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, eventBox()->mapToGlobal(at));
        QApplication::sendEvent(eventBox(), &event);
        return offered;
    }

private Q_SLOTS:
    void init() {
        SyntheticGoldRom gold;
        auto generated = generateConfig(gold.bytes(), {});
        QVERIFY(std::holds_alternative<GeneratedConfig>(generated));
        QVERIFY(!writeGeneratedConfig(fixture_->dir(), std::get<GeneratedConfig>(generated)));
        fixture_->rom = gold.bytes();
        open();
        QVERIFY(main().openMap(QStringLiteral("NEW BARK TOWN")));
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(eventBox()));
    }
    void cleanup() { close(); }

    void theContextMenuAddsAPersonAndDeleteTakesItAway() {
        const EventTables& events = editor().document().eventTables();
        // An empty step offers the three additions; a person is added there, selected.
        const QStringList offered = pickFromMenu({1, 4}, "AddPerson1");
        QCOMPARE(offered, QStringList({"AddWarp1", "AddSignpost1", "AddPerson1"}));
        QCOMPARE(events.count(EventKind::Person), 2);
        const EventRef added{EventKind::Person, 2};
        QCOMPARE(events.x(added), 1);
        QCOMPARE(events.y(added), 4);
        QCOMPARE(editor().view().selectedEvent(), added);
        QVERIFY(main().isWindowModified());

        // On the event itself the menu offers Delete too.
        QCOMPARE(pickFromMenu({1, 4}, QString()),
                 QStringList({"DeleteEvent1", "AddWarp1", "AddSignpost1", "AddPerson1"}));
        // The Delete key takes the selected event away, one step; undo brings it back.
        eventBox()->setFocus();
        QTest::keyClick(eventBox(), Qt::Key_Delete);
        QCOMPARE(events.count(EventKind::Person), 1);
        QCOMPARE(editor().document().history().count(), 2);
        main().menuAction("Undo1")->trigger();
        QCOMPARE(events.count(EventKind::Person), 2);

        // Past the map's edge nothing can be added.
        QCOMPARE(pickFromMenu({8, 1}, QString()), QStringList());
        QVERIFY(editor().session().saveRom());
        QCOMPARE(editor().session().config().eventLocation("NEW BARK TOWN").personCount, 2);
    }

    // Tools → "Room in Rom..." lists the room of each bank and what was placed there.
    void roomInRomShowsTheFreeBytesAndWhatWasPlaced() {
        pickFromMenu({2, 2}, "AddWarp1");
        QVERIFY(editor().session().saveRom());
        main().menuAction("RoomInRom1")->trigger();
        QWidget* window = main().roomWindow();
        QVERIFY(window && window->isVisible());
        auto* list = window->findChild<QTreeWidget*>("RoomList");
        const auto banks = list->findItems("$26", Qt::MatchExactly, 0);
        QCOMPARE(banks.size(), 1);
        QVERIFY(banks[0]->text(1).toInt() > 10000);
        // A warp runs no script: the tables alone were placed.
        QVERIFY2(banks[0]->text(5).startsWith("NEW BARK TOWN events at $"),
                 qPrintable(banks[0]->text(5)));
        QVERIFY(
            window->findChild<QLabel*>("RoomTotal")->text().endsWith(" bytes free in the ROM."));
    }
};

QTEST_MAIN(AddEventsTest)
#include "add_events_test.moc"
