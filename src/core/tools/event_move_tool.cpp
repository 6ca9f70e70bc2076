/*
 * Drags an event in the event view. A press selects whatever it hits and, on an event, records
 * that event's bytes. Each move then places the event live, and the release pushes one undo step
 * that keeps the recorded bytes.
 */
#include "core/tools/event_move_tool.h"

#include "core/document/map_document.h"
#include "core/edits/edit.h"
#include "core/view/map_view_state.h"

namespace tarnwick {

void EventMoveTool::press(QPoint step) {
    MapDocument& document = context_.document;
    if (!document.hasMap())
        return;
    const EventRef hit = document.eventTables().hit(step.x(), step.y());
    context_.view.selectEvent(hit);
    // A press on empty space still selects what it hit, which is no event, and starts no drag.
    dragging_ = hit.kind != EventKind::None;
    if (dragging_) {
        event_ = hit;
        before_ = EventEdit::recordBytes(document.eventTables(), event_);
    }
}

void EventMoveTool::move(QPoint step) {
    if (dragging_)
        context_.document.moveEventLive(event_, step.x(), step.y());
}

void EventMoveTool::release() {
    if (!dragging_)
        return;
    dragging_ = false;
    // Recorded at the press, before_ lets the whole drag become one step.
    context_.document.pushEventChange(QStringLiteral("Move %1").arg(MapDocument::eventName(event_)),
                                      event_, before_, -1);
}

} // namespace tarnwick
