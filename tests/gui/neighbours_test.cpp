// The neighbours around a map in the main window's views: drawn at their places, said when
// hovered, opened by a double click, not painted, and turned off in the settings.
#include "core/view/view_drawing.h"
#include "gui/map_view.h"
#include "window_fixture.h"
#include "world_fixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace tarnwick::testing {

class NeighboursTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        writeWorld(*fixture_);
        open();
    }
    void cleanup() { close(); }

    void theRingShowsTheNeighboursAndTheMapStartsAtItsCorner() {
        QVERIFY(main().openMap("Center"));
        auto* view = child<QWidget>("MapBox");
        QCOMPARE(view->size(), QSize((4 + 6) * 64, (3 + 6) * 64));
        // The view starts scrolled to the map's top-left corner.
        auto* scroll = qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 3 * 64);
        QCOMPARE(scroll->verticalScrollBar()->value(), 3 * 64);

        // A ring cell is its neighbour's block, dimmed; the map is drawn as it always is.
        const QImage shot = view->grab().toImage();
        const MapSurroundings& around = editor().pictures().surroundings();
        const MapSurroundings::Cell* up = around.cellAt({2, -1});
        QVERIFY(up && around.names()[up->neighbour] == "Up");
        const QRgb block = editor().pictures().blockImages().image(1, up->slot)->pixel(30, 30);
        const QRgb shown = shot.pixel((2 + 3) * 64 + 30, (-1 + 3) * 64 + 30);
        QVERIFY(qAbs(qRed(shown) - qRed(block) * (1 - qAlpha(kSurroundingsShade) / 255.0)) <= 2);
        QCOMPARE(shot.pixel(3 * 64 + 30, 3 * 64 + 30),
                 editor().pictures().mapPicture().pixel(30, 30));

        // Hovering names the neighbour and its cell; a press there paints nothing.
        const QPoint over((2 + 3) * 64 + 10, (-1 + 3) * 64 + 10);
        QMouseEvent move(QEvent::MouseMove, over, view->mapToGlobal(over), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QCOMPARE(main().statusPanelText(0),
                 QString("Up (1, 1), a neighbour: double click to open it"));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint((2 + 3) * 64 + 10, 2 * 64 + 10));
        QCOMPARE(editor().document().history().count(), 0);

        // A double click opens Up with the same place under the pointer (the ring above the map
        // scrolled into sight first).
        scroll->horizontalScrollBar()->setValue(200);
        scroll->verticalScrollBar()->setValue(0);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 200);
        const QPoint pointer((2 + 3) * 64 + 10, (-1 + 3) * 64 + 10);
        const QPoint before = view->mapTo(scroll->viewport(), pointer);
        QTest::mouseDClick(view, Qt::LeftButton, {}, pointer);
        QCOMPARE(editor().document().map().name, QString("Up"));
        QCOMPARE(child<QComboBox>("SubBox")->currentText(), QString("Up"));
        const QPoint cellOfUp =
            (before +
             QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()) -
             QPoint(3 * 64, 3 * 64)) /
            64;
        QCOMPARE(cellOfUp, QPoint(1, 1));
    }

    void showNeighboursTurnsTheRingOff() {
        QVERIFY(main().openMap("Center"));
        auto* view = child<QWidget>("MapBox");
        QAction* show = main().menuAction("ShowNeighbours1");
        QVERIFY(show->isChecked());
        show->trigger();
        QCOMPARE(view->size(), QSize(4 * 64, 3 * 64));
        QVERIFY(!editor().session().showsNeighbours());
        show->trigger();
        QCOMPARE(view->size(), QSize(10 * 64, 9 * 64));
        // A map without neighbours has no ring.
        QVERIFY(main().openMap("Alone"));
        QCOMPARE(view->size(), QSize(2 * 64, 2 * 64));
    }
};

} // namespace tarnwick::testing

QTEST_MAIN(tarnwick::testing::NeighboursTest)
#include "neighbours_test.moc"
