// The outlined cell, the selection of a rectangle of cells, copying it and pasting cells.
#include "core/editor/editor.h"

#include <algorithm>

namespace tarnwick {

namespace {

// Implements the map view's cell tools: a hovered cell, a rectangular selection grown from an
// anchor cell, copying the selection to text, and a paste mode that holds a parsed CellBlock until
// a click places it. A mouse drag calls beginCellSelection, then extendCellSelection. The keyboard
// calls moveMapCursor, actAtMapCursor and selectWithMapCursor, which send the middle of a cell to
// the ordinary mouse handlers, so keys and pointer share one path. Selection and paste mode
// exclude each other, because starting one clears the other. Changes to what is drawn emit
// mapOverlayChanged.
constexpr int kBlockPixels = BlockImageCache::kBlockSize;

} // namespace

void Editor::setHoveredCell(std::optional<QPoint> cell) {
    // Returning early keeps unchanged pointer moves from triggering repaints.
    if (cell == hoveredCell_)
        return;
    hoveredCell_ = cell;
    Q_EMIT mapOverlayChanged();
}

void Editor::setSelectedBlock(std::int32_t block) {
    if (block == selectedBlock_)
        return;
    selectedBlock_ = block;
    Q_EMIT selectedBlockChanged();
}

QPoint Editor::nearestCell(int x, int y) const {
    const auto clamp = [](int pixel, int cells) {
        // Negative pixels map to 0 explicitly, and max(0, cells - 1) keeps the upper bound from
        // being below the lower bound on an empty map. For example, with a width of 10, any x past
        // the edge gives column 9.
        return std::clamp(pixel < 0 ? 0 : pixel / kBlockPixels, 0, std::max(0, cells - 1));
    };
    return {clamp(x, map_.width), clamp(y, map_.height)};
}

void Editor::resetCellTools() {
    // This is recorded before clearing so the signal fires only if something was drawn.
    const bool shown = hoveredCell_ || !cellSelection_.isEmpty() || pasteBlock_;
    hoveredCell_.reset();
    selectingCells_ = false;
    cellSelection_ = QRect();
    pasteBlock_.reset();
    if (shown)
        Q_EMIT mapOverlayChanged();
}

void Editor::beginCellSelection(int x, int y) {
    if (!mapTakesInput_ || map_.cellCount() == 0)
        return;
    // Starting a selection drops any pending paste.
    pasteBlock_.reset();
    selectingCells_ = true;
    selectionAnchor_ = nearestCell(x, y);
    cellSelection_ = QRect(selectionAnchor_, QSize(1, 1));
    pointAtCell(x, y);
    Q_EMIT mapOverlayChanged();
}

void Editor::extendCellSelection(int x, int y) {
    if (!selectingCells_)
        return;
    selectFromAnchorTo(nearestCell(x, y));
}

void Editor::clearCellSelection() {
    selectingCells_ = false;
    // The drag ends even when no rectangle was selected, but the signal fires only if one was.
    if (cellSelection_.isEmpty())
        return;
    cellSelection_ = QRect();
    Q_EMIT mapOverlayChanged();
}

std::optional<QString> Editor::copyCells() {
    if (!hasMap_ || cellSelection_.isEmpty()) {
        setStatusText(QStringLiteral("Nothing to copy: Alt+drag over the map selects cells."));
        return std::nullopt;
    }
    CellBlock block;
    block.width = cellSelection_.width();
    block.height = cellSelection_.height();
    // QRect's bottom and right are inclusive, so a selection at left 2, top 1, 3 wide and 2 high
    // copies columns 2 to 4 of rows 1 and 2, row by row, as six bytes.
    for (int row = cellSelection_.top(); row <= cellSelection_.bottom(); ++row)
        for (int column = cellSelection_.left(); column <= cellSelection_.right(); ++column)
            block.cells.append(static_cast<char>(cells_.cell(row * map_.width + column)));
    setStatusText(QStringLiteral("Copied %1 x %2 cells").arg(block.width).arg(block.height));
    return block.toText();
}

bool Editor::startPaste(const QString& text) {
    if (!hasMap_ || !mapTakesInput_)
        return false;
    std::optional<CellBlock> block = CellBlock::fromText(text);
    if (!block) {
        setStatusText(QStringLiteral("The clipboard holds no cells to paste."));
        return false;
    }
    pasteBlock_ = std::move(block);
    selectingCells_ = false;
    cellSelection_ = QRect();
    setStatusText(QStringLiteral("Click to paste %1 x %2 cells, Escape to cancel")
                      .arg(pasteBlock_->width)
                      .arg(pasteBlock_->height));
    Q_EMIT mapOverlayChanged();
    return true;
}

bool Editor::pasteAt(int x, int y) {
    if (!pasteBlock_ || !pointAtCell(x, y))
        return false;
    // pointAtCell has just succeeded, so cursorCell_ names the clicked cell, and that cell becomes
    // the block's top-left corner.
    const int left = cursorCell_ % map_.width;
    const int top = cursorCell_ / map_.width;
    // Paste mode ends here, even if no cell turns out to differ.
    const CellBlock block = std::move(*pasteBlock_);
    pasteBlock_.reset();
    Q_EMIT mapOverlayChanged();
    QList<CellEdit::Change> changes;
    // The block is clipped at the right and bottom edges. For example, on a map 20 wide, a 5-wide
    // block placed at column 18 writes 2 columns.
    const int columns = std::min(block.width, map_.width - left);
    const int rows = std::min(block.height, map_.height - top);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int index = (top + row) * map_.width + left + column;
            const std::uint8_t value = block.cell(column, row);
            // Only cells whose value changes are recorded, each with its old and new value. With
            // no changes, no edit is pushed.
            if (cells_.cell(index) != value)
                changes.append({index, cells_.cell(index), value});
        }
    if (changes.isEmpty())
        return false;
    pushEdit(std::make_unique<CellEdit>(editView_, QStringLiteral("Paste"), changes, false));
    return true;
}

void Editor::cancelCellTool() {
    // A pending paste is cancelled first. The selection is cleared only when no paste is pending.
    if (pasteBlock_) {
        pasteBlock_.reset();
        setStatusText(QString());
        Q_EMIT mapOverlayChanged();
        return;
    }
    clearCellSelection();
}

void Editor::moveMapCursor(int columns, int rows) {
    if (!mapTakesInput_ || map_.cellCount() == 0)
        return;
    // With no hovered cell, the move starts from the top-left cell, so moveMapCursor(0, 0) places
    // the cursor there.
    const QPoint from = hoveredCell_.value_or(QPoint(0, 0));
    const QPoint to(std::clamp(from.x() + columns, 0, map_.width - 1),
                    std::clamp(from.y() + rows, 0, map_.height - 1));
    // The middle of the cell, as the pointer would be.
    mapMouseMove(to.x() * kBlockPixels + kBlockPixels / 2,
                 to.y() * kBlockPixels + kBlockPixels / 2);
}

void Editor::actAtMapCursor(CursorAction action) {
    // This first places a cursor. If none results, nothing is done.
    if (!hoveredCell_)
        moveMapCursor(0, 0);
    if (!hoveredCell_)
        return;
    // The middle of the cell, as the pointer would be.
    const int x = hoveredCell_->x() * kBlockPixels + kBlockPixels / 2;
    const int y = hoveredCell_->y() * kBlockPixels + kBlockPixels / 2;
    switch (action) {
    case CursorAction::Paint:
        // Paint is a full left click, press then release.
        mapMousePress(x, y, MouseButton::Left);
        mapMouseRelease();
        break;
    case CursorAction::Fill:
        // Fill and replace do nothing while a paste is pending.
        if (!pasting())
            fillRegion(x, y);
        break;
    case CursorAction::Replace:
        if (!pasting())
            replaceEverywhere(x, y);
        break;
    case CursorAction::Pick:
        // Pick is a right press with no release.
        mapMousePress(x, y, MouseButton::Right);
        break;
    }
}

void Editor::selectWithMapCursor(int columns, int rows) {
    if (!hoveredCell_)
        moveMapCursor(0, 0);
    if (!hoveredCell_ || pasting())
        return;
    // A selection goes on growing while the cursor stays in it; elsewhere a new one starts.
    if (cellSelection_.isEmpty() || !cellSelection_.contains(*hoveredCell_))
        selectionAnchor_ = *hoveredCell_;
    // The anchor is set before the move, so the rectangle spans from it to the new cursor cell.
    moveMapCursor(columns, rows);
    selectFromAnchorTo(*hoveredCell_);
}

void Editor::selectFromAnchorTo(QPoint to) {
    // Both corners are ordered, so a drag in any direction gives a positive size. For example,
    // anchor (5,3) to (2,4) gives left 2, top 3, width 4, height 2.
    const QRect selection(
        QPoint(std::min(to.x(), selectionAnchor_.x()), std::min(to.y(), selectionAnchor_.y())),
        QPoint(std::max(to.x(), selectionAnchor_.x()), std::max(to.y(), selectionAnchor_.y())));
    if (selection == cellSelection_)
        return;
    cellSelection_ = selection;
    setStatusText(QStringLiteral("Selected %1 x %2 cells")
                      .arg(cellSelection_.width())
                      .arg(cellSelection_.height()));
    Q_EMIT mapOverlayChanged();
}

void Editor::moveEventCursor(int columns, int rows) {
    if (!hasMap_)
        return;
    constexpr int kStep = EventPicture::kCellPixels;
    // The event grid has twice the map's columns and rows. max(0, ...) keeps the bound valid on an
    // empty map.
    eventCursor_ =
        QPoint(std::clamp(eventCursor_.x() + columns, 0, std::max(0, map_.width * 2 - 1)),
               std::clamp(eventCursor_.y() + rows, 0, std::max(0, map_.height * 2 - 1)));
    eventMouseMove(eventCursor_.x() * kStep + kStep / 2, eventCursor_.y() * kStep + kStep / 2);
}

void Editor::pickOrDropAtEventCursor() {
    if (!hasMap_)
        return;
    // The same key drops a dragged event or, when none is dragged, presses to pick one up.
    if (eventDragging_) {
        eventMouseRelease();
        return;
    }
    constexpr int kStep = EventPicture::kCellPixels;
    eventMousePress(eventCursor_.x() * kStep + kStep / 2, eventCursor_.y() * kStep + kStep / 2,
                    MouseButton::Left);
}

void Editor::openSelectedEvent() {
    // The signal is sent only for an event that exists.
    if (hasMap_ && events_.exists(selectedEvent_))
        Q_EMIT eventSelected(selectedEvent_);
}

} // namespace tarnwick
