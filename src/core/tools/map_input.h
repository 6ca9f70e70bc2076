#pragma once

#include "core/tools/event_move_tool.h"
#include "core/tools/fill_tool.h"
#include "core/tools/paint_tool.h"
#include "core/tools/paste_tool.h"
#include "core/tools/rectangle_fill_tool.h"
#include "core/tools/replace_tool.h"
#include "core/tools/select_tool.h"
#include "core/tools/tool_routing.h"

#include <QObject>
#include <optional>

namespace tarnwick {

class MapPictures;

// What the map view draws over the map.
struct MapOverlay {
    QRect selection;                     // the selected cells
    std::optional<QPoint> cursor;        // the outlined cell
    const CellBlock* floating = nullptr; // cells floating on the outlined cell for a paste
    QRect rectangle;                     // the rectangle a tool is dragging
};

// The map view's input: positions in picture pixels become cells, and the routing table turns
// each press or key into a call of one tool.
class MapInput : public QObject {
    Q_OBJECT
public:
    MapInput(ToolContext context, const MapPictures& pictures, QObject* parent = nullptr);

    void mouseMove(QPoint pixel);
    // Whether the press made a step or began a gesture.
    bool mousePress(QPoint pixel, InputTrigger button, Qt::KeyboardModifiers modifiers);
    void mouseRelease();
    // The pointer left the view: no cell is outlined.
    void mouseLeave();
    // A key: the arrow keys move the outlined cell (from the last one pressed or hovered), the
    // rest as the routing table says. False for a key that does nothing here.
    bool key(InputTrigger key, Qt::KeyboardModifiers modifiers, QPoint step = QPoint());
    // Ends an open gesture (a stroke, a drag) as its release would.
    void finishGesture();
    // Escape: the floating cells or else the selection go away.
    void cancel();
    // Another map or data folder: every gesture and float is dropped.
    void reset();

    // Ctrl+C: the selected cells as clipboard text, or nullopt (said in the status bar).
    std::optional<QString> copyCells();
    // Ctrl+V: the cells of a clipboard text float until a press puts them down.
    bool startPaste(const QString& text);
    bool pasting() const { return paste_.floating(); }
    const CellBlock* floatingCells() const { return paste_.floatingCells(); }
    bool dragging() const { return active_ != nullptr; }
    MapOverlay overlay() const;
    // The cell of a picture pixel (outside the map too).
    static QPoint cellAt(QPoint pixel);

    PaintTool& paintTool() { return paint_; }
    SelectTool& selectTool() { return select_; }
    RectangleFillTool& rectangleTool() { return rectangle_; }

private:
    // Outlines the cell and names it in the status bar; false outside the map.
    bool pointAt(QPoint cell);
    void call(ToolCall call, QPoint cell, bool byKey);

    ToolContext context_;
    const MapPictures& pictures_;
    PaintTool paint_{context_};
    FillTool fill_{context_};
    ReplaceTool replace_{context_};
    SelectTool select_{context_};
    PasteTool paste_{context_};
    RectangleFillTool rectangle_{context_};
    MapTool* active_ = nullptr; // the tool whose gesture is open
};

// The event view's input, in steps (32 pixels): hover names the step and its event, a press
// selects the event on top and drags it, the keyboard moves a step cursor that carries a
// picked-up event.
class EventInput : public QObject {
    Q_OBJECT
public:
    explicit EventInput(ToolContext context, QObject* parent = nullptr);

    void mouseMove(QPoint pixel);
    void mousePress(QPoint pixel, InputTrigger button, Qt::KeyboardModifiers modifiers = {});
    void mouseRelease();
    bool key(InputTrigger key, Qt::KeyboardModifiers modifiers, QPoint step = QPoint());
    void finishGesture() { mouseRelease(); }
    // Another map: a drag is dropped, no step made.
    void reset() { tool_.cancel(); }
    bool dragging() const { return tool_.active(); }
    static QPoint stepAt(QPoint pixel);

Q_SIGNALS:
    // Enter: the selected event's dialog shows it.
    void openEventRequested(const EventRef& event);

private:
    void hover(QPoint step);
    ToolContext context_;
    EventMoveTool tool_{context_};
};

} // namespace tarnwick
