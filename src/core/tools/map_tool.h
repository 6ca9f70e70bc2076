#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace tarnwick {

class MapDocument;
class MapViewState;
class StatusLine;

// What a tool works on: the document it edits, the view state it reads and moves (the chosen
// block, the selection, the cursors), and the status bar it speaks to.
struct ToolContext {
    MapDocument& document;
    MapViewState& view;
    StatusLine& status;
};

// One tool of the map or event view. It works in cells (the event tool in steps, half a
// cell): a press starts its gesture at a cell, moves carry it on, a release ends it, and a
// cancel drops it. Cells outside the map reach the tool too; it decides what they mean.
class MapTool {
public:
    explicit MapTool(ToolContext& context) : context_(context) {}
    virtual ~MapTool() = default;
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    virtual void press(QPoint cell) = 0;
    virtual void move(QPoint) {}
    virtual void release() {}
    virtual void cancel() {}
    // Whether a gesture is open (between press and release).
    virtual bool active() const { return false; }
    // The cells the tool draws over the map (a rectangle being dragged), or an empty rectangle.
    virtual QRect overlayCells() const { return {}; }
    // What the tool says in the status bar about its gesture, or nothing.
    virtual QString statusText() const { return {}; }

protected:
    ToolContext& context_;
};

} // namespace tarnwick
