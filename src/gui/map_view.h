#pragma once

#include "core/workbench/workbench.h"

#include <QScrollArea>
#include <QWidget>

namespace tarnwick {

// The arrow keys as a move of one cell, or nullopt for another key.
std::optional<QPoint> arrowStep(const QKeyEvent* event);
// Whether the focus came by the keyboard (Tab, Shift+Tab, an Alt+letter).
bool byKeyboard(Qt::FocusReason reason);
// The keys the views' input takes (the arrow keys, Space, Enter), or nullopt for another key.
std::optional<InputTrigger> keyTrigger(const QKeyEvent* event);

// A view of one of the editor's pictures, drawn at the editor's zoom. Mouse positions are
// handed on in the picture's own pixels.
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(Workbench& bench, const QString& objectName, QWidget* parent);
    // What the view shows under the pointer, in words (its accessible value).
    virtual QString describePointed() const { return bench_.status().text(); }
    // Scrolls the view's scroll area so that `picturePixel` (of the map now shown) lies under
    // `windowPoint` (in the window's coordinates).
    void scrollToPicturePoint(QPoint picturePixel, QPoint windowPoint);

Q_SIGNALS:
    // A double click on a neighbour around the map: open `map`, with `pixel` of it under
    // `windowPoint` (in the window's coordinates).
    void neighbourOpened(const QString& map, QPoint pixel, QPoint windowPoint);

protected:
    virtual const QImage& picture() const = 0;
    // The picture's size; asking it does not draw a picture drawn when first asked for.
    virtual QSize pictureSize() const { return picture().size(); }
    // The picture, drawn at least within `area` (picture pixels): what a paint shows.
    virtual const QImage& pictureArea(const QRect&) const { return picture(); }
    // Follows the picture's size and repaints `area` of it (picture pixels).
    void showPicture(const QRect& area);
    void paintEvent(QPaintEvent* event) override;
    // What is drawn over the picture.
    virtual void paintOverlays(QPainter&) {}
    // The picture pixel under a mouse event (negative, or past the picture, in the ring around
    // the map).
    QPoint picturePoint(const QMouseEvent* event) const;
    // The view pixels on each side of the picture taken by the neighbours around the map.
    int margin() const;
    // The scroll area the view lies in, if any.
    QScrollArea* scrollArea() const;
    // A neighbour's cell around the map under a picture pixel.
    struct Neighbour {
        QString map;
        QPoint cell;   // of the neighbour
        QPoint within; // the pixel within that cell
    };
    std::optional<Neighbour> neighbourAt(QPoint picturePixel) const;
    // Says the neighbour and its cell under a picture pixel in the status bar; false when none
    // lies there.
    bool sayNeighbourAt(QPoint picturePixel);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Scrolls the view's scroll area so that this picture rectangle shows.
    void keepInSight(const QRect& pictureArea);
    double scale() const { return bench_.view().zoom().scale(); }

    Workbench& bench_;
};

// MapBox: the map picture; the mouse paints and picks blocks, fills and replaces (Shift and
// Ctrl+Shift), selects a rectangle of cells (Alt+drag) and pastes floating cells.
class MapView : public PictureView {
    Q_OBJECT
public:
    explicit MapView(Workbench& bench, QWidget* parent = nullptr);
    QString describePointed() const override;

protected:
    const QImage& picture() const override { return bench_.pictures().mapPicture(); }
    QSize pictureSize() const override { return bench_.pictures().mapPictureSize(); }
    const QImage& pictureArea(const QRect& area) const override {
        return bench_.pictures().mapPictureArea(area);
    }
    void paintOverlays(QPainter& painter) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The arrow keys move the outlined cell, Space paints it.
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl+right click or the menu key: "Play Test From Here" (a plain right click picks).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showOverlays();
    QRect overlayArea_;
};

// BlockPalette: the block images, in as many columns as the room allows (one at the default
// width); a press selects a block, which is outlined.
class BlockPaletteView : public QWidget {
    Q_OBJECT
public:
    explicit BlockPaletteView(Workbench& bench, QWidget* parent = nullptr);
    // The room's width changed: as many columns as fit.
    void setRoomWidth(int width);
    int columns() const { return columns_; }
    // The chosen block, in words (its accessible value).
    QString describeChosen() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Arrow keys, Page Up and Down, Home and End choose another block.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int blocks() const;
    void followSize();
    Workbench& bench_;
    int columns_ = 1;
};

// The scroll area of a zoomed view: Ctrl+wheel zooms about the pointer, keeping the picture
// point under it in place.
class ZoomScrollArea : public QScrollArea {
    Q_OBJECT
public:
    ZoomScrollArea(ViewZoom& zoom, QWidget* parent = nullptr);
    // Changes the zoom by `zoom` keeping the viewport point `anchor` in place.
    void zoomAbout(QPoint anchor, const std::function<void()>& zoom);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    ViewZoom& zoom_;
};

} // namespace tarnwick
