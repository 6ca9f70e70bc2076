#pragma once

class QLabel;
class QWidget;

namespace tarnwick {

// Gives the map view, the event view and the block palette an accessible interface of their
// own: their name, and as their value the cell and block under the pointer (the map and event
// views) or the chosen block (the palette), so that a screen reader or any automation can read
// what the pictures show. Installed once, before the windows are made.
void installViewAccessibility();

// Makes `label` the visible name of `field` for assistive technology (and its buddy): a list
// takes the label's words as its accessible name, as lists do not read their buddy.
void labelFor(QLabel* label, QWidget* field);

// Every control of the window with a hint (its status tip) and no accessible description is
// described by the hint's long form.
void describeByHints(QWidget* window);

} // namespace tarnwick
