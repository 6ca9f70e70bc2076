/*
 * Converts picture pixels to view pixels through one rounding rule, viewLength, so pictures, cell
 * outlines, overlays and the ring around the map line up at every scale. Painting draws only the
 * picture pixels under the exposed region, found by pictureAreaOf. Overlays and the ring draw each
 * cell from the block image cache. PaletteLayout converts between the palette view laid out in
 * columns and the one-column palette picture.
 */
#include "core/view/view_drawing.h"

#include "core/pictures/block_image_cache.h"
#include "core/pictures/map_surroundings.h"
#include "core/tools/map_input.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnwick {

namespace {

constexpr int kBlockPixels = BlockImageCache::kBlockSize;

QRect cellRect(QPoint cell, QSize size) {
    return QRect(cell, size);
}

// A dark line around `area` and a light one on `inner`, so that the outline shows on any block.
void drawOutline(QPainter& painter, const QRect& area, const QRect& inner, const QPen& light) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    // With a 1-pixel pen, drawRect covers one pixel past the right and bottom edges, so shrinking
    // by one keeps the dark line inside area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(light);
    painter.drawRect(inner);
}

} // namespace

int viewLength(int picture, double scale) {
    // At 50 %, 3 picture pixels give ceil(1.0) = 1 view pixel and 4 give ceil(1.5) = 2. At 100 %,
    // p - 0.5 rounds back up to p, so lengths are unchanged.
    return static_cast<int>(std::ceil(picture * scale - 0.5));
}

QSize viewSize(QSize picture, double scale) {
    return {viewLength(picture.width(), scale), viewLength(picture.height(), scale)};
}

QRect cellsInView(const QRect& cells, int cellPixels, double scale) {
    // Each edge is scaled on its own rather than the width, so neighbouring cell rectangles share
    // edges with no gap or overlap. For example, with 16-pixel cells at 75 %, cells 0 to 1 end at
    // viewLength(32) = 24.
    const int left = viewLength(cells.left() * cellPixels, scale);
    const int top = viewLength(cells.top() * cellPixels, scale);
    const int right = viewLength((cells.right() + 1) * cellPixels, scale);
    const int bottom = viewLength((cells.bottom() + 1) * cellPixels, scale);
    return QRect(left, top, right - left, bottom - top);
}

QRect pictureAreaOf(const QRect& exposed, double scale, QSize pictureSize) {
    if (exposed.isEmpty())
        return {};
    // At 100 % view and picture pixels coincide, so the area is the exposed part cut to the
    // picture.
    if (scale == 1.0)
        return exposed.intersected(QRect(QPoint(), pictureSize));
    // One more picture pixel on each side for the rounding.
    const int left = std::max(0, static_cast<int>(std::floor(exposed.left() / scale)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(exposed.top() / scale)) - 1);
    // right() is inclusive, so right + 1 is the exclusive edge. For example, exposed columns 0 to
    // 99 at 200 % give ceil(50) + 1 = 51, which is picture columns 0 to 50 before the cut to the
    // width.
    const int right = std::min(pictureSize.width(),
                               static_cast<int>(std::ceil((exposed.right() + 1) / scale)) + 1);
    const int bottom = std::min(pictureSize.height(),
                                static_cast<int>(std::ceil((exposed.bottom() + 1) / scale)) + 1);
    // The result is empty when the exposed part lies wholly past the picture.
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

void drawScaledPicture(QPainter& painter, const QImage& picture, const QRect& exposed,
                       double scale) {
    if (picture.isNull() || exposed.isEmpty())
        return;
    if (scale == 1.0) {
        // The same rectangle serves as source and target, since nothing is scaled at 100 %.
        painter.drawImage(exposed, picture, exposed);
        return;
    }
    // The picture pixels that cover the exposed view pixels, drawn scaled by the painter and
    // cut to the exposed part.
    const QRect area = pictureAreaOf(exposed, scale, picture.size());
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(exposed);
    // With smoothing off, each picture pixel stays a flat square, so enlarged blocks keep hard
    // edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF source(area);
    // The target starts at the area's own corner times the scale, not at the exposed corner, so
    // the pixel grid lands where a full draw would put it. The clip trims the extra pixel on each
    // side.
    const QRectF target(area.left() * scale, area.top() * scale, source.width() * scale,
                        source.height() * scale);
    painter.drawImage(target, picture, source);
    painter.restore();
}

void drawMapOverlays(QPainter& painter, const MapOverlay& overlay, const BlockImageCache& blocks,
                     int tileset, QSize mapSize, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!overlay.selection.isEmpty()) {
        const QRect area = cellsInView(overlay.selection, kBlockPixels, scale);
        painter.fillRect(area, QColor(64, 128, 255, 60));
        painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (!overlay.rectangle.isEmpty()) {
        const QRect area = cellsInView(overlay.rectangle, kBlockPixels, scale);
        painter.fillRect(area, QColor(255, 200, 0, 50));
        painter.setPen(QPen(QColor(255, 200, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
    const std::optional<QPoint> hovered = overlay.cursor;
    if (const CellBlock* block = overlay.floating; block && hovered) {
        // The floating cells, see-through, clipped to the map.
        painter.setOpacity(0.7);
        // The floating cells are cut to the map from the hovered cell. For example, a 4-wide paste
        // hovered at column 30 of a 32-wide map draws 2 columns, and the outline below covers just
        // those.
        const int columns = std::min(block->width, mapSize.width() - hovered->x());
        const int rows = std::min(block->height, mapSize.height() - hovered->y());
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const QRect target = cellsInView(
                    cellRect(*hovered + QPoint(column, row), QSize(1, 1)), kBlockPixels, scale);
                const QImage* image =
                    blocks.image(tileset, static_cast<int>(block->cell(column, row)) - 1);
                if (image)
                    painter.drawImage(target, *image);
                else
                    painter.fillRect(target, Qt::black);
            }
        // Opacity goes back to full so the outline is drawn solid.
        painter.setOpacity(1.0);
        painter.setPen(QPen(QColor(255, 200, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellsInView(cellRect(*hovered, QSize(columns, rows)), kBlockPixels, scale)
                             .adjusted(1, 1, -1, -1));
    } else if (hovered) {
        drawCellCursor(painter, cellsInView(cellRect(*hovered, QSize(1, 1)), kBlockPixels, scale));
    }
    painter.restore();
}

QRect mapOverlayArea(const MapOverlay& overlay, double scale) {
    // The area starts as a null rectangle, which |= treats as empty, so the union holds only the
    // overlays present.
    QRect area;
    if (!overlay.selection.isEmpty())
        area = cellsInView(overlay.selection, kBlockPixels, scale);
    if (!overlay.rectangle.isEmpty())
        area |= cellsInView(overlay.rectangle, kBlockPixels, scale);
    if (const std::optional<QPoint> hovered = overlay.cursor) {
        QSize size(1, 1);
        // The whole floating block is used, not the part cut to the map, so the area covers at
        // least what drawMapOverlays paints there.
        if (const CellBlock* block = overlay.floating)
            size = QSize(block->width, block->height);
        area |= cellsInView(cellRect(*hovered, size), kBlockPixels, scale);
    }
    return area;
}

void drawCellCursor(QPainter& painter, const QRect& area) {
    // The inner rectangle is inset by 1 and shrunk by 2 because a 1-pixel drawRect reaches one
    // pixel further right and below. This puts the white line just inside the dark one.
    drawOutline(painter, area, area.adjusted(1, 1, -2, -2), QPen(QColor(255, 255, 255), 1));
}

void drawPaletteChoice(QPainter& painter, int block, int columns) {
    if (block < 1 || columns < 1)
        return;
    // Block 5 in 3 columns gives k = 4, which sits at row 1, column 1.
    const int k = block - 1;
    const QRect area((k % columns) * kBlockPixels, (k / columns) * kBlockPixels, kBlockPixels,
                     kBlockPixels);
    painter.save();
    drawOutline(painter, area, area.adjusted(2, 2, -2, -2), QPen(QColor(255, 220, 0), 2));
    painter.restore();
}

int PaletteLayout::columnsFor(int width) {
    // At least one column, even when the view is narrower than a block.
    return std::max(1, width / kBlockPixels);
}

QSize PaletteLayout::size(int blocks, int columns) {
    // With no blocks the palette is one block wide and zero high.
    if (blocks <= 0)
        return {kBlockPixels, 0};
    // There are never more columns than blocks, and the height rounds up to whole rows. For
    // example, 7 blocks in 3 columns give 3 rows.
    columns = std::max(1, std::min(columns, blocks));
    return {columns * kBlockPixels, (blocks + columns - 1) / columns * kBlockPixels};
}

QPoint PaletteLayout::toPicture(QPoint at, int blocks, int columns) {
    if (at.x() < 0 || at.y() < 0 || columns < 1)
        return {0, -1};
    const int column = at.x() / kBlockPixels;
    // In 64 bits: a pointer far below the palette is no block, not an overflow.
    const std::int64_t k = std::int64_t{at.y() / kBlockPixels} * columns + column;
    // The column check catches x past the last column. The k check catches the empty cells of a
    // partial last row and any y below the palette.
    if (column >= columns || k >= blocks)
        return {0, -1};
    // Block k starts at k * kBlockPixels in the one-column picture, and the point keeps its offset
    // within the block. For example, one row down and two columns across in 3 columns is k = 5.
    return {at.x() % kBlockPixels, static_cast<int>(k) * kBlockPixels + at.y() % kBlockPixels};
}

int PaletteLayout::rowOf(int pictureY, int columns) {
    // The block index of the picture row, divided by the columns, gives the row whose top is
    // returned. For example, block index 5 with 3 columns gives row 1, at y = kBlockPixels.
    return pictureY < 0 ? 0 : (pictureY / kBlockPixels) / std::max(1, columns) * kBlockPixels;
}

} // namespace tarnwick

namespace tarnwick {

// Where no block lies around the map (a record without a border block).
constexpr QRgb kNoBlockColour = 0xFF1E2328;

int surroundingsMargin(const MapSurroundings& surroundings, double scale) {
    // The margin is kDepth cells of blocks per side, rounded like the map, so the map's edge falls
    // exactly at the margin.
    return surroundings.isEmpty()
               ? 0
               : viewLength(MapSurroundings::kDepth * BlockImageCache::kBlockSize, scale);
}

void drawSurroundings(QPainter& painter, const MapSurroundings& surroundings,
                      const BlockImageCache& blocks, const QRect& exposed, double scale) {
    if (surroundings.isEmpty())
        return;
    const int block = BlockImageCache::kBlockSize;
    const int depth = MapSurroundings::kDepth;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const MapSurroundings::Cell& cell : surroundings.cells()) {
        // Each position is shifted by the depth in cells. Both edges go through viewLength like
        // cellsInView, so ring cells meet each other and the map without gaps.
        const int left = viewLength((cell.at.x() + depth) * block, scale);
        const int top = viewLength((cell.at.y() + depth) * block, scale);
        const QRect target(left, top, viewLength((cell.at.x() + depth + 1) * block, scale) - left,
                           viewLength((cell.at.y() + depth + 1) * block, scale) - top);
        // Cells outside the exposed region are skipped, so a small repaint draws few blocks.
        if (!target.intersects(exposed))
            continue;
        if (const QImage* image = blocks.image(cell.tileset, cell.slot))
            painter.drawImage(target, *image);
        else
            painter.fillRect(target, QColor::fromRgb(kNoBlockColour));
        // The shade goes over both a block image and the no-block colour.
        painter.fillRect(target, QColor::fromRgba(kSurroundingsShade));
    }
    painter.restore();
}

} // namespace tarnwick
