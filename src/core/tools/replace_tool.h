#pragma once

#include "core/tools/map_tool.h"

namespace tarnwick {

// Ctrl+Shift+click: every cell holding the clicked cell's value takes the chosen block, one
// step "Replace".
class ReplaceTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint cell) override;
};

} // namespace tarnwick
