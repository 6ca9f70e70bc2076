// On a screen of twice the pixel density the pictures stay sharp: every pixel of the map and of
// the block palette is a square of two by two screen pixels of its own colour, with no blending
// between neighbours.

#include "window_fixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Compares a widget's rendering at the screen's density with the picture it shows from its
// top-left corner, within `area`: each picture pixel must fill its square of device pixels
// exactly.
QString unsharpPixels(QWidget* view, const QImage& picture, int scale, QRect area) {
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    area &= QRect(0, 0, std::min(view->width(), expected.width()),
                  std::min(view->height(), expected.height()));
    if (area.isEmpty())
        return QStringLiteral("nothing to compare");
    if (shown.width() != view->width() * scale)
        return QStringLiteral("grabbed %1 pixels across for %2 at %3x")
            .arg(shown.width())
            .arg(view->width())
            .arg(scale);
    int wrong = 0;
    QString first;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (shown.pixel(x * scale + dx, y * scale + dy) != expected.pixel(x, y)) {
                        if (wrong++ == 0)
                            first = QStringLiteral("first at %1,%2").arg(x).arg(y);
                    }
    return wrong == 0 ? QString()
                      : QStringLiteral("%1 device pixels differ, %2").arg(wrong).arg(first);
}

} // namespace

class HighDpiTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        writeTown();
        open();
    }
    void cleanup() { close(); }

    void mapAndPaletteAreDrawnAtDevicePixels() {
        QCOMPARE(main().devicePixelRatio(), 2.0);
        QVERIFY(main().openMap("Town"));
        // Nothing drawn over the pictures: no pointer, no chosen block outlined.
        editor().mapInput().mouseLeave();
        const QString map = unsharpPixels(
            child<QWidget>("MapBox"), editor().pictures().mapPicture(), 2, QRect(0, 0, 9999, 9999));
        QVERIFY2(map.isEmpty(), qPrintable("map view: " + map));
        // The palette below its first block, which is chosen and outlined.
        const QString palette =
            unsharpPixels(child<QWidget>("BlockPalette"), editor().pictures().palettePicture(), 2,
                          QRect(0, 64, 64, editor().pictures().paletteSize().height() - 64));
        QVERIFY2(palette.isEmpty(), qPrintable("block palette: " + palette));
    }
};

int main(int argc, char* argv[]) {
    // Every window at twice the density, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_dpi_test.moc"
