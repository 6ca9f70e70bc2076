#pragma once

#include "core/edits/cell_block.h"
#include "core/tools/map_tool.h"

#include <optional>

namespace tarnwick {

// Ctrl+V: the cells of a clipboard text float with their top-left cell on the outlined cell
// until a press puts them down there (one step "Paste", cells that would fall outside the map
// left out) or a cancel puts them away.
class PasteTool : public MapTool {
public:
    using MapTool::MapTool;
    // False (said in the status bar) for a text that holds no cells.
    bool start(const QString& text);
    void press(QPoint cell) override;
    void cancel() override;
    bool floating() const { return block_.has_value(); }
    const CellBlock* floatingCells() const { return block_ ? &*block_ : nullptr; }
    QString statusText() const override;

private:
    std::optional<CellBlock> block_;
};

} // namespace tarnwick
