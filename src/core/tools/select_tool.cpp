/*
 * Keeps the view's cell selection as the rectangle between anchor_ and a second cell, both pulled
 * into the map. press sets the anchor, move and extend call selectTo, which orders the corners and
 * updates the view and the status bar only when the rectangle changes.
 */
#include "core/tools/select_tool.h"

#include "core/document/map_document.h"
#include "core/session/status_line.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {

QPoint SelectTool::nearest(QPoint cell) const {
    const CurrentMap& map = context_.document.map();
    // std::max keeps the upper bound at least 0, so a map of zero width or height clamps to 0
    // rather than to an invalid range.
    return {std::clamp(cell.x(), 0, std::max(0, map.width - 1)),
            std::clamp(cell.y(), 0, std::max(0, map.height - 1))};
}

void SelectTool::press(QPoint cell) {
    selecting_ = true;
    anchor_ = nearest(cell);
    context_.view.setCellSelection(QRect(anchor_, QSize(1, 1)));
}

void SelectTool::move(QPoint cell) {
    if (selecting_)
        selectTo(nearest(cell));
}

void SelectTool::extend(QPoint from, QPoint to) {
    const QRect selection = context_.view.cellSelection();
    if (selection.isEmpty() || !selection.contains(from))
        anchor_ = from;
    selectTo(to);
}

void SelectTool::selectTo(QPoint to) {
    const QRect selection(QPoint(std::min(to.x(), anchor_.x()), std::min(to.y(), anchor_.y())),
                          QPoint(std::max(to.x(), anchor_.x()), std::max(to.y(), anchor_.y())));
    if (selection == context_.view.cellSelection())
        return;
    context_.view.setCellSelection(selection);
    context_.status.set(
        QStringLiteral("Selected %1 x %2 cells").arg(selection.width()).arg(selection.height()));
}

} // namespace tarnwick
