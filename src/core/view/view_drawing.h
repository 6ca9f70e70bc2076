#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace tarnwick {

class BlockImageCache;
struct MapOverlay;

// Drawing the map and event views at any zoom: the pictures stay at their own size and are
// scaled while they are drawn, only the part that is exposed.

// The view length of a picture length at `scale`: picture pixel p shows on the view pixels
// whose centres fall in it, so a picture edge lies at ceil(p * scale - 0.5).
int viewLength(int picture, double scale);
QSize viewSize(QSize picture, double scale);
// The view rectangle that shows a rectangle of cells of `cellPixels` picture pixels each.
QRect cellsInView(const QRect& cells, int cellPixels, double scale);
// The picture pixels (of a picture of `pictureSize`) that cover `exposed` view pixels at `scale`.
QRect pictureAreaOf(const QRect& exposed, double scale, QSize pictureSize);
// The part of the picture seen in `exposed` (view pixels), without smoothing.
void drawScaledPicture(QPainter& painter, const QImage& picture, const QRect& exposed,
                       double scale);
// What the map view shows over the map: the selection, a rectangle being dragged, the floating
// cells of a paste on the hovered cell (drawn from the tileset's block images), and the outline
// of the hovered cell. `mapSize` is in cells.
void drawMapOverlays(QPainter& painter, const MapOverlay& overlay, const BlockImageCache& blocks,
                     int tileset, QSize mapSize, double scale);
// The view rectangle the overlays may cover (the union of what they cover now).
QRect mapOverlayArea(const MapOverlay& overlay, double scale);

class MapSurroundings;
// The view pixels on each side of the map taken by what lies around it (its depth at the
// scale; 0 when nothing does).
int surroundingsMargin(const MapSurroundings& surroundings, double scale);
// Draws what lies around the map, dimmed, within `exposed`: the painter's origin is the ring's
// top-left corner, the map's lies at (margin, margin).
void drawSurroundings(QPainter& painter, const MapSurroundings& surroundings,
                      const BlockImageCache& blocks, const QRect& exposed, double scale);
// The colour laid over the ring's blocks, so that they are plainly not the map being edited.
inline constexpr QRgb kSurroundingsShade = 0x90000000;
// The keyboard's or the pointer's cell: a dark line around `area` and a white one inside it, so
// that it shows on any picture.
void drawCellCursor(QPainter& painter, const QRect& area);
// The outline of the block chosen for painting on a palette of `columns` columns.
void drawPaletteChoice(QPainter& painter, int block, int columns);

// The block palette laid out in columns when its view is wide enough: block k (from 0) sits at
// row k / columns and column k % columns.
struct PaletteLayout {
    static int columnsFor(int width);
    static QSize size(int blocks, int columns);
    // The position of the one-column picture that shows what (x, y) shows in the columns; y < 0
    // when (x, y) shows no block.
    static QPoint toPicture(QPoint at, int blocks, int columns);
    // The row of the columns that holds the one-column picture's row.
    static int rowOf(int pictureY, int columns);
};

} // namespace tarnwick
