#pragma once

#include "core/tools/map_tool.h"

namespace tarnwick {

// Shift+click: the cells holding the clicked cell's value that are connected to it through
// shared edges take the chosen block, one step "Fill".
class FillTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint cell) override;
};

} // namespace tarnwick
