#pragma once

#include "core/tools/map_tool.h"

namespace tarnwick {

// Ctrl+drag: the dragged rectangle of cells takes the chosen block, one step "Fill Rectangle".
// On the keyboard, Ctrl+Space fills the cells that Shift+arrows selected.
class RectangleFillTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint cell) override;
    void move(QPoint cell) override;
    void release() override;
    void cancel() override;
    bool active() const override { return dragging_; }
    QRect overlayCells() const override { return dragging_ ? rectangle() : QRect(); }
    QString statusText() const override;
    // Fills a rectangle of cells at once; false when nothing changes.
    bool fill(const QRect& cells);

private:
    QRect rectangle() const;
    bool dragging_ = false;
    QPoint anchor_;
    QPoint corner_;
};

} // namespace tarnwick
