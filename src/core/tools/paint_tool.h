#pragma once

#include "core/tools/map_tool.h"

#include <QMap>
#include <cstdint>

namespace tarnwick {

// A left press or drag paints the chosen block; a stroke, press to release, is one step
// "Paint". A pick takes the block of a cell as the chosen one.
class PaintTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint cell) override;
    void move(QPoint cell) override;
    void release() override;
    // Drops the stroke without a step (its map is gone).
    void cancel() override;
    bool active() const override { return painting_; }
    void pick(QPoint cell);

private:
    void paint(QPoint cell);
    bool painting_ = false;
    QMap<int, std::uint8_t> before_; // the stroke's cells as they were
};

} // namespace tarnwick
