/*
 * Shift+click fill. The clicked cell's connected region takes the low byte of the selected block
 * in one step named "Fill". A press outside the map does nothing.
 */
#include "core/tools/fill_tool.h"

#include "core/document/map_document.h"
#include "core/view/map_view_state.h"

namespace tarnwick {

void FillTool::press(QPoint cell) {
    MapDocument& document = context_.document;
    if (!document.contains(cell))
        return;
    document.setCells(document.connectedRegion(document.map().cellIndex(cell.x(), cell.y())),
                      static_cast<std::uint8_t>(context_.view.selectedBlock() & 0xFF),
                      QStringLiteral("Fill"));
}

} // namespace tarnwick
