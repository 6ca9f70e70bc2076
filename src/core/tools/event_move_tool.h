#pragma once

#include "core/rom/event_tables.h"
#include "core/tools/map_tool.h"

#include <QByteArray>

namespace tarnwick {

// The event view's tool, in steps (half a cell): a press selects the event on top and picks it
// up, moves carry it, a release puts it down; the whole drag is one step "Move Warp 3".
class EventMoveTool : public MapTool {
public:
    using MapTool::MapTool;
    void press(QPoint step) override;
    void move(QPoint step) override;
    void release() override;
    // Drops the drag without a step (its map is gone).
    void cancel() override { dragging_ = false; }
    bool active() const override { return dragging_; }

private:
    bool dragging_ = false;
    EventRef event_;
    QByteArray before_;
};

} // namespace tarnwick
