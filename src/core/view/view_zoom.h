#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <array>

namespace tarnwick {

// The zoom of the map view and the event view: one of the steps, or "Fit Map", which shows the
// whole map in the view. The views draw their pictures scaled by it and turn every mouse
// position back into picture pixels, so the editor works in map cells at every zoom.
class ViewZoom : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 5> kSteps = {25, 50, 100, 200, 400};
    static constexpr int kMinPercent = 25;
    static constexpr int kMaxPercent = 400;

    explicit ViewZoom(QObject* parent = nullptr) : QObject(parent) {}

    // The percent the views draw at now (in "Fit Map", the one that fits the view last told).
    int percent() const { return percent_; }
    double scale() const { return percent_ / 100.0; }
    bool fitsMap() const { return fit_; }

    // The next step above or below what is shown now (from "Fit Map" too); nothing past the ends.
    void zoomIn();
    void zoomOut();
    // "Actual Size": 100 %.
    void actualSize() { setPercent(100); }
    // Any percent, clamped to the steps' range; leaves "Fit Map".
    void setPercent(int percent);
    // "Fit Map": from now on the percent follows the map's picture and the view's room.
    void fitMap();
    // In "Fit Map": the picture or the room changed. Does nothing otherwise.
    void fitTo(QSize picture, QSize room);

    // The largest percent (within the range) at which the picture fits the room whole.
    static int fitPercent(QSize picture, QSize room);
    // The status bar's text: "100%", or "Fit 37%".
    QString statusText() const;
    // How the zoom is stored in the settings ("fit" or the percent), and read back; a stored text
    // that is neither leaves the zoom as it is.
    QString settingText() const;
    void restore(const QString& text);

    // Beyond this many pixels a position is far outside any picture; positions further out are
    // taken as this far, so that the arithmetic on them cannot overflow.
    static constexpr int kFarPixel = 1 << 28;
    // A widget coordinate in the view as a coordinate of the picture (the pixel a scaled drawing
    // shows there), and the widget length of a picture length.
    static int toPicture(int widget, double scale);
    // The picture pixel under a pointer position in a view whose picture starts `margin` pixels
    // in; a position outside the view (any at all, not a number too) gives a pixel outside the
    // picture.
    static QPoint toPicture(QPointF widget, int margin, double scale);
    // A pointer position as a widget pixel, positions far outside kept within the far pixels.
    static QPoint widgetPixel(QPointF widget) { return toPicture(widget, 0, 1.0); }
    static int toView(int picture, double scale);
    // The scroll bar value that keeps the picture point under the pointer under it when the
    // scale changes: `pointer` is the pointer's distance from the viewport's edge.
    static int anchoredScroll(int scroll, int pointer, double oldScale, double newScale);

Q_SIGNALS:
    void changed();

private:
    void show(int percent, bool fit);

    int percent_ = 100;
    bool fit_ = false;
};

} // namespace tarnwick
