#pragma once

#include <QString>

class QLabel;
class QMenu;
class QMenuBar;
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

// Gives every item of the menu, and of its submenus, an Alt+letter of its own within its menu.
void giveMnemonics(QMenu* menu);
// The menu bar's titles and every menu under it. Returns the letters of the titles, which the
// window's own controls must leave free.
QString giveMnemonics(QMenuBar* bar);

// Readies a window for the keyboard: its buttons, check boxes, tabs and labelled fields get
// Alt+letters of their own (none of `taken`), and Tab goes through its controls in the order of
// its layouts: a box layout's order, a grid's and a form's rows from left to right, into group
// boxes, scroll areas, splitters and the pages of tabs and stacks.
void prepareKeyboard(QWidget* window, const QString& taken = QString());

// The window's controls that Tab reaches, in the order of its layouts.
QList<QWidget*> controlsInLayoutOrder(QWidget* window);

} // namespace tarnwick
