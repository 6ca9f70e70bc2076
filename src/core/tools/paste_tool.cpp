/*
 * Holds parsed clipboard cells while they float and writes them into the map on a press. start
 * parses the text and fills block_, press moves block_ out and builds one change for each cell
 * that differs, and cancel empties block_ and clears the status bar.
 */
#include "core/tools/paste_tool.h"

#include "core/document/map_document.h"
#include "core/session/status_line.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {

bool PasteTool::start(const QString& text) {
    std::optional<CellBlock> block = CellBlock::fromText(text);
    if (!block) {
        context_.status.set(QStringLiteral("The clipboard holds no cells to paste."));
        return false;
    }
    block_ = std::move(block);
    context_.status.set(statusText());
    return true;
}

QString PasteTool::statusText() const {
    if (!block_)
        return {};
    return QStringLiteral("Click to paste %1 x %2 cells, Escape to cancel")
        .arg(block_->width)
        .arg(block_->height);
}

void PasteTool::press(QPoint cell) {
    MapDocument& document = context_.document;
    if (!block_ || !document.contains(cell))
        return;
    const CurrentMap& map = document.map();
    // The block is taken out of block_ first, so the float ends even when no cell changes.
    const CellBlock block = std::move(*block_);
    block_.reset();
    QList<CellEdit::Change> changes;
    // Cells past the right or bottom edge are cut: a 5-wide block pressed at column 8 of a 10-wide
    // map writes columns 8 and 9 only.
    const int columns = std::min(block.width, map.width - cell.x());
    const int rows = std::min(block.height, map.height - cell.y());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int index = map.cellIndex(cell.x() + column, cell.y() + row);
            const std::uint8_t value = block.cell(column, row);
            if (document.cellGrid().cell(index) != value)
                changes.append({index, document.cellGrid().cell(index), value});
        }
    document.pushCellChanges(QStringLiteral("Paste"), changes, false);
}

void PasteTool::cancel() {
    if (!block_)
        return;
    block_.reset();
    context_.status.set(QString());
}

} // namespace tarnwick
