/*
 * Turns pointer and key input on the map and event views into tool calls. MapInput converts pixels
 * to cells and routes each press or key through routeInput to one of its tools. It keeps the
 * single open gesture in active_ and ends it on release or when another gesture starts, and it
 * also copies selected cells as text and starts pastes. EventInput converts pixels to half-cell
 * steps and drives one EventMoveTool by mouse or keyboard. Both share the document, view state and
 * status line through ToolContext.
 */
#include "core/tools/map_input.h"

#include "core/document/map_document.h"
#include "core/pictures/event_picture.h"
#include "core/pictures/map_pictures.h"
#include "core/session/status_line.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Division that rounds toward minus infinity: pixel −1 lies in cell −1, outside the map. Any
// pixel may arrive (a pointer far outside the view), so nothing here may overflow.
int floorDiv(int value, int size) {
    // With size 32, value −1 gives quotient 0 and remainder −1, so the result is −1. Value −32
    // gives −1 with remainder 0.
    const int quotient = value / size;
    return value % size < 0 ? quotient - 1 : quotient;
}

} // namespace

MapInput::MapInput(ToolContext context, const MapPictures& pictures, QObject* parent)
    : QObject(parent), context_(context), pictures_(pictures) {}

QPoint MapInput::cellAt(QPoint pixel) {
    return {floorDiv(pixel.x(), BlockImageCache::kBlockSize),
            floorDiv(pixel.y(), BlockImageCache::kBlockSize)};
}

// Returns whether the cell lies on a map that takes input. Only such a cell is hovered and
// described in the status line; otherwise the hover is cleared and the status text stays as it
// was.
bool MapInput::pointAt(QPoint cell) {
    if (!pictures_.mapTakesInput() || !context_.document.contains(cell)) {
        context_.view.setHoveredCell(std::nullopt);
        return false;
    }
    context_.view.setHoveredCell(cell);
    context_.status.set(context_.document.describeCell(cell.x(), cell.y()));
    return true;
}

void MapInput::mouseMove(QPoint pixel) {
    const QPoint cell = cellAt(pixel);
    // The selection and the rectangle follow the pointer even off the map. Painting continues only
    // over cells inside the map.
    if (active_ == &select_)
        select_.move(cell);
    const bool inside = pointAt(cell);
    if (active_ == &rectangle_) {
        rectangle_.move(cell);
        Q_EMIT context_.view.overlayChanged();
    } else if (active_ == &paint_ && inside) {
        paint_.move(cell);
    }
}

void MapInput::mouseLeave() {
    context_.view.setHoveredCell(std::nullopt);
}

// Returns whether the press was used, meaning a gesture is still open or the history gained a
// step, as from a fill or a replace.
bool MapInput::mousePress(QPoint pixel, InputTrigger button, Qt::KeyboardModifiers modifiers) {
    const ToolCall routed = routeInput(InputView::Map, button, modifiers, pasting());
    const int steps = context_.document.history().index();
    call(routed, cellAt(pixel), false);
    return active_ != nullptr || context_.document.history().index() != steps;
}

void MapInput::call(ToolCall routed, QPoint cell, bool byKey) {
    switch (routed) {
    case ToolCall::PlacePaste:
        if (pointAt(cell)) {
            paste_.press(cell);
            Q_EMIT context_.view.overlayChanged();
        }
        return;
    case ToolCall::PutAwayPaste:
        cancel();
        return;
    case ToolCall::Select:
        // Selecting needs a mouse press and a map with cells. Keys extend a selection in key()
        // instead.
        if (byKey || !pictures_.mapTakesInput() || context_.document.map().cellCount() == 0)
            return;
        finishGesture();
        select_.press(cell);
        active_ = &select_;
        pointAt(cell);
        return;
    default:
        break;
    }
    // The other tools act on a cell of the map; a press normally follows a move over the same
    // cell, but takes its cell in any case.
    if (!pointAt(cell))
        return;
    switch (routed) {
    case ToolCall::Paint:
        // A gesture that starts while another is open ends that one first, as its step.
        finishGesture();
        paint_.press(cell);
        active_ = &paint_;
        // A paint started by a key covers one cell and ends at once as its own step.
        if (byKey)
            finishGesture();
        break;
    case ToolCall::Pick:
        paint_.pick(cell);
        break;
    case ToolCall::Fill:
        fill_.press(cell);
        break;
    case ToolCall::Replace:
        replace_.press(cell);
        break;
    case ToolCall::FillRectangle:
        if (byKey) {
            // The cells Shift+arrows selected, or the cursor's cell alone.
            const QRect selection = context_.view.cellSelection();
            rectangle_.fill(selection.isEmpty() ? QRect(cell, QSize(1, 1)) : selection);
            break;
        }
        finishGesture();
        rectangle_.press(cell);
        active_ = &rectangle_;
        Q_EMIT context_.view.overlayChanged();
        break;
    default:
        break;
    }
}

void MapInput::mouseRelease() {
    finishGesture();
}

void MapInput::finishGesture() {
    MapTool* tool = active_;
    active_ = nullptr;
    if (!tool)
        return;
    tool->release();
    if (tool == &rectangle_) {
        Q_EMIT context_.view.overlayChanged();
        // The rectangle's size gives way to the cell under the pointer again.
        if (const std::optional<QPoint> cell = context_.view.hoveredCell())
            context_.status.set(context_.document.describeCell(cell->x(), cell->y()));
    }
}

// Returns whether the key was used. A routed key counts as used even when there is no map to act
// on.
bool MapInput::key(InputTrigger key, Qt::KeyboardModifiers modifiers, QPoint step) {
    const ToolCall routed = routeInput(InputView::Map, key, modifiers, pasting());
    if (!pictures_.mapTakesInput() || context_.document.map().cellCount() == 0)
        return routed != ToolCall::None;
    const CurrentMap& map = context_.document.map();
    const QPoint from = context_.view.mapCursor();
    // The target is clamped to the map. With width 10 and the cursor at x 9, a step of +1 stays at
    // 9.
    const QPoint to(std::clamp(from.x() + step.x(), 0, map.width - 1),
                    std::clamp(from.y() + step.y(), 0, map.height - 1));
    switch (routed) {
    case ToolCall::None:
        return false;
    case ToolCall::MoveCursor:
        pointAt(to);
        return true;
    case ToolCall::Select:
        pointAt(to);
        select_.extend(from, to);
        return true;
    default:
        // Other tools act on the cursor's current cell, not the moved one.
        call(routed, from, true);
        return true;
    }
}

// Each call undoes one layer: a floating paste first, then an open rectangle, and otherwise the
// cell selection, which also ends a selection drag.
void MapInput::cancel() {
    if (paste_.floating()) {
        paste_.cancel();
        Q_EMIT context_.view.overlayChanged();
        return;
    }
    if (active_ == &rectangle_) {
        active_ = nullptr;
        rectangle_.cancel();
        Q_EMIT context_.view.overlayChanged();
        return;
    }
    if (active_ == &select_)
        active_ = nullptr;
    context_.view.setCellSelection(QRect());
}

// Drops every gesture and paste and resets the view state for a new map.
void MapInput::reset() {
    active_ = nullptr;
    paint_.cancel();
    rectangle_.cancel();
    select_.release();
    paste_.cancel();
    context_.view.resetForMap();
}

std::optional<QString> MapInput::copyCells() {
    const QRect selection = context_.view.cellSelection();
    const MapDocument& document = context_.document;
    if (!document.hasMap() || selection.isEmpty()) {
        context_.status.set(
            QStringLiteral("Nothing to copy: Alt+drag over the map selects cells."));
        return std::nullopt;
    }
    // Rows are read top to bottom and each row left to right, so the block holds width × height
    // bytes in row order.
    CellBlock block;
    block.width = selection.width();
    block.height = selection.height();
    for (int row = selection.top(); row <= selection.bottom(); ++row)
        for (int column = selection.left(); column <= selection.right(); ++column)
            block.cells.append(
                static_cast<char>(document.cellGrid().cell(document.map().cellIndex(column, row))));
    context_.status.set(QStringLiteral("Copied %1 x %2 cells").arg(block.width).arg(block.height));
    return block.toText();
}

bool MapInput::startPaste(const QString& text) {
    if (!context_.document.hasMap() || !pictures_.mapTakesInput())
        return false;
    // When a paste cannot start from the text, the selection stays as it was.
    if (!paste_.start(text))
        return false;
    if (active_ == &select_)
        active_ = nullptr;
    context_.view.setCellSelection(QRect());
    Q_EMIT context_.view.overlayChanged();
    return true;
}

MapOverlay MapInput::overlay() const {
    MapOverlay overlay;
    overlay.selection = context_.view.cellSelection();
    overlay.cursor = context_.view.hoveredCell();
    overlay.floating = paste_.floatingCells();
    // The rectangle comes from the open gesture, if there is one.
    overlay.rectangle = active_ ? active_->overlayCells() : QRect();
    return overlay;
}

EventInput::EventInput(ToolContext context, QObject* parent) : QObject(parent), context_(context) {}

QPoint EventInput::stepAt(QPoint pixel) {
    // Division truncates toward zero: pixels −31 to 31 are all step 0.
    return {pixel.x() / EventPicture::kCellPixels, pixel.y() / EventPicture::kCellPixels};
}

void EventInput::hover(QPoint step) {
    // Named before the dragged event arrives there.
    context_.status.set(context_.document.eventTables().cellText(step.x(), step.y()));
    tool_.move(step);
}

void EventInput::mouseMove(QPoint pixel) {
    if (!context_.document.hasMap())
        return;
    const QPoint step = stepAt(pixel);
    // The keyboard goes on from where a dragged event is put down.
    if (tool_.active())
        context_.view.setEventCursor(step, false);
    hover(step);
}

void EventInput::mousePress(QPoint pixel, InputTrigger button, Qt::KeyboardModifiers modifiers) {
    if (!context_.document.hasMap() ||
        routeInput(InputView::Events, button, modifiers) != ToolCall::MoveEvent)
        return;
    const QPoint step = stepAt(pixel);
    // The keyboard goes on from where the user works.
    context_.view.setEventCursor(step, false);
    tool_.press(step);
}

void EventInput::mouseRelease() {
    tool_.release();
}

bool EventInput::key(InputTrigger key, Qt::KeyboardModifiers modifiers, QPoint step) {
    const ToolCall routed = routeInput(InputView::Events, key, modifiers);
    if (routed == ToolCall::None)
        return false;
    const MapDocument& document = context_.document;
    if (!document.hasMap())
        return true;
    const QPoint from = context_.view.eventCursor();
    switch (routed) {
    case ToolCall::MoveCursor: {
        const CurrentMap& map = document.map();
        // Steps are half cells, so the cursor runs from 0 to twice the size minus one. max(0, …)
        // keeps the range valid for a map with no cells.
        const QPoint to(std::clamp(from.x() + step.x(), 0, std::max(0, map.width * 2 - 1)),
                        std::clamp(from.y() + step.y(), 0, std::max(0, map.height * 2 - 1)));
        context_.view.setEventCursor(to, true);
        hover(to);
        break;
    }
    case ToolCall::PickOrDropEvent:
        context_.view.setEventCursor(from, true);
        // The same key picks an event up and puts it down.
        if (tool_.active())
            tool_.release();
        else
            tool_.press(from);
        break;
    case ToolCall::OpenEvent:
        context_.view.setEventCursor(from, true);
        // Only an existing event is opened; the selection may hold no event.
        if (document.eventTables().exists(context_.view.selectedEvent()))
            Q_EMIT openEventRequested(context_.view.selectedEvent());
        break;
    default:
        break;
    }
    return true;
}

} // namespace tarnwick
