#pragma once

#include "core/tools/map_tool.h"

namespace tarnwick {

// Alt+drag (or Shift+arrow keys): a rectangle of cells from the press's cell to the pointer's;
// cells outside the map are taken to its nearest cell. The selection is the view's.
class SelectTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint cell) override;
    void move(QPoint cell) override;
    void release() override { selecting_ = false; }
    void cancel() override { selecting_ = false; }
    bool active() const override { return selecting_; }
    // The keyboard: a selection grows while the cursor `from` stays in it; elsewhere a new one
    // starts there. Then the selection reaches `to`.
    void extend(QPoint from, QPoint to);
    // The nearest cell of the map.
    QPoint nearest(QPoint cell) const;

private:
    void selectTo(QPoint cell);
    bool selecting_ = false;
    QPoint anchor_;
};

} // namespace tarnwick
