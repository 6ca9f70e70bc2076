#pragma once

#include <Qt>
#include <vector>

namespace tarnwick {

// The views that take input.
enum class InputView { Map, Events };
// What the user did: a mouse button pressed, or a key of the views.
enum class InputTrigger { LeftButton, RightButton, MiddleButton, Space, Enter, Arrow };
// The tool call an input becomes.
enum class ToolCall {
    None,
    Paint,
    Pick,
    Fill,
    Replace,
    Select,
    FillRectangle,
    PlacePaste,
    PutAwayPaste,
    MoveCursor,
    MoveEvent,
    PickOrDropEvent,
    OpenEvent,
};

// One row of the routing table: on `view`, `trigger` with at least the modifiers `held`, while
// cells float for a paste or not, calls `call`. The first row that fits wins.
struct InputRoute {
    InputView view;
    InputTrigger trigger;
    Qt::KeyboardModifiers held;
    bool pasting;
    ToolCall call;
};

// The one table that turns the mouse and the keyboard into tool calls.
const std::vector<InputRoute>& inputRoutes();
ToolCall routeInput(InputView view, InputTrigger trigger, Qt::KeyboardModifiers modifiers,
                    bool pasting = false);
// The trigger of a mouse button (every button but the left and the right is the middle one).
InputTrigger buttonTrigger(Qt::MouseButton button);

} // namespace tarnwick
