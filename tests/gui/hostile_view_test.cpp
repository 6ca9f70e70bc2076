// The views under what a user rarely does but a program may: a redraw in the middle of a map
// change (the progress of a tileset being built paints the window), and a pointer far outside
// the view (synthetic events carry any position).
#include "window_fixture.h"

#include <QAction>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <limits>

using namespace tarnwick;
using namespace tarnwick::testing;

class HostileViewTest : public WindowTest {
    Q_OBJECT

private:
    // Sends a pointer move, press and release at `at` to a view.
    static void pointAt(QWidget* view, QPointF at) {
        for (const auto& [type, button] : {std::pair{QEvent::MouseMove, Qt::NoButton},
                                           {QEvent::MouseButtonPress, Qt::LeftButton},
                                           {QEvent::MouseMove, Qt::NoButton},
                                           {QEvent::MouseButtonRelease, Qt::LeftButton},
                                           {QEvent::MouseButtonDblClick, Qt::LeftButton}}) {
            QMouseEvent event(type, at, at, button,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                              Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    }

private Q_SLOTS:
    void init() {
        // Park (40 x 30, tileset 1) is larger than the window shows; Field (50 x 40, tileset 2)
        // is wider and taller, Hut (3 x 2, tileset 3) smaller. Park and Field are neighbours.
        fixture_->writeText("Main.Ini", "[Places]\n1=Park\n2=Field\n3=Hut\n");
        fixture_->writeText("Maps.Ini",
                            "[Park]\nStart Offset=$1000\nX Size=40\nY Size=30\nTileset=1\n"
                            "East=Field\nEast Offset=0\n"
                            "[Field]\nStart Offset=$2000\nX Size=50\nY Size=40\nTileset=2\n"
                            "West=Park\nWest Offset=0\n"
                            "[Hut]\nStart Offset=$3000\nX Size=3\nY Size=2\nTileset=3\n");
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n"
                                            "[2]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n"
                                            "[3]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n");
        fixture_->writeSheet("a.bmp");
        fixture_->writeBlockTable(0x200, 30);
        for (const int offset : {0x1000, 0x2000, 0x3000}) {
            std::vector<std::uint8_t> cells(50 * 40);
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = static_cast<std::uint8_t>(1 + (i + offset / 0x1000) % 30);
            fixture_->writeCells(offset, cells);
        }
        open();
    }
    void cleanup() { close(); }

    // While the next map's tileset is built, its progress paints the window: the view must draw
    // the picture it has, never the last map's picture with the next map's size or cells.
    void aRedrawWhileAMapChangesDrawsOnlyWhatItHolds() {
        auto* mapBox = child<QWidget>("MapBox");
        auto* scroll = child<QScrollArea>("ScrollBox1");
        int redraws = 0;
        const auto redraw = [&] {
            // A paint of what the view shows, scrolled to where the next map has cells and the
            // last one had none (the window's progress handler paints the window as this does).
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            if (!mapBox->visibleRegion().isEmpty())
                mapBox->grab(mapBox->visibleRegion().boundingRect());
            ++redraws;
        };
        connect(&editor().pictures(), &MapPictures::progressAdvanced, this, redraw);
        for (const char* name : {"Park", "Field", "Hut", "Park", "Hut", "Field", "Park"}) {
            // The last map was never drawn whole: only its corner was in sight.
            scroll->horizontalScrollBar()->setValue(0);
            scroll->verticalScrollBar()->setValue(0);
            QCoreApplication::processEvents();
            main().menuAction("FreeMemory1")->trigger();
            QVERIFY(main().openMap(QString::fromLatin1(name)));
            QCoreApplication::processEvents();
            // The new map's picture is whole and right after the change.
            const CurrentMap& map = editor().document().map();
            QCOMPARE(editor().pictures().mapPictureSize(), QSize(map.width * 64, map.height * 64));
        }
        QVERIFY(redraws > 0);
        const QImage& picture = editor().pictures().mapPicture();
        const QImage* firstBlock = editor().pictures().blockImages().image(1, 1);
        QVERIFY(firstBlock);
        QCOMPARE(picture.pixel(20, 20), firstBlock->pixel(20, 20)); // Park's cell 0 holds 2
    }

    // A pointer at the far ends of the coordinates, over the map view and the event view, at
    // several zooms and with the ring of neighbours around the map: no cell, no step, no crash.
    void aPointerFarOutsideTheViewsIsNoCell() {
        QVERIFY(main().openMap("Park"));
        auto* mapBox = child<QWidget>("MapBox");
        auto* eventBox = child<QWidget>("EventBox");
        constexpr double lowest = std::numeric_limits<int>::min();
        constexpr double highest = std::numeric_limits<int>::max();
        const QPointF farPoints[] = {{lowest, lowest}, {highest, highest}, {lowest, 10},
                                     {10, highest},    {-1e12, 1e12},      {highest + 0.6, 5}};
        for (const char* zoom : {"ActualSize1", "ZoomOut1", "ZoomOut1", "ZoomIn1"}) {
            main().menuAction(zoom)->trigger();
            for (const QPointF far : farPoints) {
                pointAt(mapBox, far);
                QVERIFY(!editor().view().hoveredCell());
            }
        }
        child<QTabWidget>("TabbedNotebook1")->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(eventBox));
        for (const QPointF far : farPoints)
            pointAt(eventBox, far);
        QCOMPARE(editor().document().history().count(), 0);
    }
};

QTEST_MAIN(HostileViewTest)
#include "hostile_view_test.moc"
