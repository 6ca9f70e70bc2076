/*
 * Drags a rectangle between an anchor and a corner and fills it with the chosen block on release.
 * press sets both points to the pressed cell, move clamps the pointer's cell into the map as the
 * corner, and release hands the ordered rectangle to fill, which the keyboard can also call
 * directly.
 */
#include "core/tools/rectangle_fill_tool.h"

#include "core/document/map_document.h"
#include "core/session/status_line.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {

void RectangleFillTool::press(QPoint cell) {
    // A press outside the map starts no drag, so the move and release that follow do nothing.
    if (!context_.document.contains(cell))
        return;
    dragging_ = true;
    anchor_ = corner_ = cell;
    context_.status.set(statusText());
}

void RectangleFillTool::move(QPoint cell) {
    if (!dragging_)
        return;
    const CurrentMap& map = context_.document.map();
    // Past the map's edge the rectangle stops at it.
    corner_ =
        QPoint(std::clamp(cell.x(), 0, map.width - 1), std::clamp(cell.y(), 0, map.height - 1));
    // Said after the cell under the pointer, which the view names on every move.
    context_.status.set(statusText());
}

// The corners are ordered so a drag up or left still gives a positive size: anchor (5,5) and
// corner (2,7) make the rectangle (2,5)-(5,7), 4 x 3 cells.
QRect RectangleFillTool::rectangle() const {
    return QRect(QPoint(std::min(anchor_.x(), corner_.x()), std::min(anchor_.y(), corner_.y())),
                 QPoint(std::max(anchor_.x(), corner_.x()), std::max(anchor_.y(), corner_.y())));
}

QString RectangleFillTool::statusText() const {
    if (!dragging_)
        return {};
    const QRect cells = rectangle();
    return QStringLiteral("Fill %1 x %2 cells").arg(cells.width()).arg(cells.height());
}

void RectangleFillTool::release() {
    if (!dragging_)
        return;
    dragging_ = false;
    fill(rectangle());
}

void RectangleFillTool::cancel() {
    dragging_ = false;
}

bool RectangleFillTool::fill(const QRect& cells) {
    MapDocument& document = context_.document;
    if (!document.hasMap() || cells.isEmpty())
        return false;
    // Cells outside the map are cut off before indices are made.
    const QRect inside = cells & QRect(0, 0, document.map().width, document.map().height);
    QList<int> indices;
    for (int row = inside.top(); row <= inside.bottom(); ++row)
        for (int column = inside.left(); column <= inside.right(); ++column)
            indices.append(document.map().cellIndex(column, row));
    return document.setCells(indices,
                             static_cast<std::uint8_t>(context_.view.selectedBlock() & 0xFF),
                             QStringLiteral("Fill Rectangle"));
}

} // namespace tarnwick
