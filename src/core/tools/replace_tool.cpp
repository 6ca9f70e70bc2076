/*
 * Reads the pressed cell's value, gets every cell holding it from cellsOfValue, and sets them to
 * the low byte of the chosen block in one setCells call.
 */
#include "core/tools/replace_tool.h"

#include "core/document/map_document.h"
#include "core/view/map_view_state.h"

namespace tarnwick {

void ReplaceTool::press(QPoint cell) {
    MapDocument& document = context_.document;
    if (!document.contains(cell))
        return;
    const int index = document.map().cellIndex(cell.x(), cell.y());
    document.setCells(document.cellsOfValue(document.cellGrid().cell(index)),
                      static_cast<std::uint8_t>(context_.view.selectedBlock() & 0xFF),
                      QStringLiteral("Replace"));
}

} // namespace tarnwick
