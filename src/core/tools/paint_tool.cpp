/*
 * Paints the chosen block into cells live during a stroke and makes one undo step when it ends:
 * press opens the stroke, paint keeps each cell's first value in before_, release turns before_
 * into changes, and cancel forgets it. pick copies a cell's value into the chosen block.
 */
#include "core/tools/paint_tool.h"

#include "core/document/map_document.h"
#include "core/view/map_view_state.h"

namespace tarnwick {

void PaintTool::press(QPoint cell) {
    // A press outside the map opens no stroke, so moves paint nothing until a press lands inside.
    if (!context_.document.contains(cell))
        return;
    before_.clear();
    painting_ = true;
    paint(cell);
}

void PaintTool::move(QPoint cell) {
    if (painting_ && context_.document.contains(cell))
        paint(cell);
}

void PaintTool::paint(QPoint cell) {
    MapDocument& document = context_.document;
    const int index = document.map().cellIndex(cell.x(), cell.y());
    // The stroke keeps each cell's value from before its first touch.
    if (!before_.contains(index))
        before_.insert(index, document.cellGrid().cell(index));
    // Only the low byte is written: a chosen block of 0x1A3 paints 0xA3.
    document.setCellLive(index, static_cast<std::uint8_t>(context_.view.selectedBlock() & 0xFF));
}

void PaintTool::release() {
    if (!painting_)
        return;
    painting_ = false;
    MapDocument& document = context_.document;
    // The whole stroke, press to release, is one step.
    QList<CellEdit::Change> changes;
    for (auto cell = before_.cbegin(); cell != before_.cend(); ++cell)
        if (document.cellGrid().cell(cell.key()) != cell.value())
            changes.append({cell.key(), cell.value(), document.cellGrid().cell(cell.key())});
    before_.clear();
    document.pushCellChanges(QStringLiteral("Paint"), changes, true);
}

void PaintTool::cancel() {
    painting_ = false;
    before_.clear();
}

void PaintTool::pick(QPoint cell) {
    const MapDocument& document = context_.document;
    if (!document.contains(cell))
        return;
    const std::int32_t block =
        document.cellGrid().cell(document.map().cellIndex(cell.x(), cell.y()));
    context_.view.setSelectedBlock(block);
    context_.view.requestPaletteScroll(block);
}

} // namespace tarnwick
