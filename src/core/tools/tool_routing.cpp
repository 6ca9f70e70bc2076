#include "core/tools/tool_routing.h"

namespace tarnwick {

const std::vector<InputRoute>& inputRoutes() {
    using T = InputTrigger;
    using C = ToolCall;
    constexpr auto V = InputView::Map;
    constexpr auto E = InputView::Events;
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
    constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    static const std::vector<InputRoute> routes = {
        // Floating cells land with a left click or Space; any other button or Enter puts them
        // away; the arrow keys carry them.
        {V, T::LeftButton, none, true, C::PlacePaste},
        {V, T::RightButton, ctrl, true, C::None},
        {V, T::RightButton, none, true, C::PutAwayPaste},
        {V, T::MiddleButton, none, true, C::PutAwayPaste},
        {V, T::Space, shift, true, C::None},
        {V, T::Space, ctrl, true, C::None},
        {V, T::Space, none, true, C::PlacePaste},
        {V, T::Enter, none, true, C::PutAwayPaste},
        {V, T::Arrow, shift, true, C::None},
        {V, T::Arrow, none, true, C::MoveCursor},
        // The map's tools.
        {V, T::LeftButton, alt, false, C::Select},
        {V, T::LeftButton, ctrlShift, false, C::Replace},
        {V, T::LeftButton, shift, false, C::Fill},
        {V, T::LeftButton, ctrl, false, C::FillRectangle},
        {V, T::LeftButton, none, false, C::Paint},
        // Ctrl+right click opens the view's menu instead of picking.
        {V, T::RightButton, ctrl, false, C::None},
        {V, T::RightButton, none, false, C::Pick},
        {V, T::MiddleButton, none, false, C::Pick},
        {V, T::Space, ctrlShift, false, C::Replace},
        {V, T::Space, shift, false, C::Fill},
        {V, T::Space, ctrl, false, C::FillRectangle},
        {V, T::Space, none, false, C::Paint},
        {V, T::Enter, none, false, C::Pick},
        {V, T::Arrow, shift, false, C::Select},
        {V, T::Arrow, none, false, C::MoveCursor},
        // The event view: a press (not with the right button) selects and drags.
        {E, T::LeftButton, none, false, C::MoveEvent},
        {E, T::MiddleButton, none, false, C::MoveEvent},
        {E, T::RightButton, none, false, C::None},
        {E, T::Space, none, false, C::PickOrDropEvent},
        {E, T::Enter, none, false, C::OpenEvent},
        {E, T::Arrow, none, false, C::MoveCursor},
    };
    return routes;
}

ToolCall routeInput(InputView view, InputTrigger trigger, Qt::KeyboardModifiers modifiers,
                    bool pasting) {
    // Only the keys that choose a tool count; the keypad's flag is none of them.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (view == InputView::Events)
        pasting = false;
    for (const InputRoute& route : inputRoutes())
        if (route.view == view && route.trigger == trigger && route.pasting == pasting &&
            (modifiers & route.held) == route.held)
            return route.call;
    return ToolCall::None;
}

InputTrigger buttonTrigger(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return InputTrigger::LeftButton;
    case Qt::RightButton:
        return InputTrigger::RightButton;
    default:
        return InputTrigger::MiddleButton;
    }
}

} // namespace tarnwick
