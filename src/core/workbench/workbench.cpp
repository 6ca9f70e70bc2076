/*
 * Builds the workbench's parts in member order, each taking the session's document, pictures or
 * status and the shared view state as it needs, then connects document and session signals so the
 * view's selection and the input cursors follow edits, map changes and data-folder changes. Undo
 * and redo both call finishGestures before touching the undo stack.
 */
#include "core/workbench/workbench.h"

#include <algorithm>

namespace tarnwick {

// Members are built in declaration order, so tools_ can take view_: view_ is declared before it
// and is already built.
Workbench::Workbench(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent),
      session_(config, prompter), tools_{session_.document(), view_, session_.status()},
      mapInput_(tools_, session_.pictures()), eventInput_(tools_),
      encounterChoice_(session_.document(), view_),
      paletteChoice_(session_.document(), session_.pictures(), view_, session_.status()),
      blockEditing_(session_), playTest_(session_), catalogue_(config, prompter),
      patches_(session_), eventStructure_(session_) {
    MapDocument& document = session_.document();
    // Another map: the tools drop what they held, the cursors start again.
    connect(&document, &MapDocument::mapChanged, this, [this] {
        // The event input is reset before the map input; both only drop state.
        eventInput_.reset();
        mapInput_.reset();
    });
    connect(&document, &MapDocument::eventStepApplied, &view_, &MapViewState::selectEvent);
    connect(&document, &MapDocument::encounterSlotChanged, &view_,
            [this](TimeOfDay time, int k) { view_.setSelectedSlot(time, k); });
    connect(&document, &MapDocument::encounterStepApplied, &view_, [this](TimeOfDay time, int k) {
        view_.setSelectedSlot(time, k);
        // The slot's level is clamped to 1..255 for display: a stored 0 shows as 1 and 300 shows
        // as 255.
        view_.setLevelShown(
            time,
            std::clamp<int>(session_.document().encounterTables().slot(time, k).level, 1, 255));
        view_.showSlotChosen(time);
    });
    // An empty EventRef clears the event selection.
    connect(&session_, &RomSession::dataFolderChanged, &view_,
            [this] { view_.selectEvent(EventRef()); });
}

Workbench::~Workbench() = default;

// Ends any open map stroke first, then any open event drag.
void Workbench::finishGestures() {
    mapInput_.finishGesture();
    eventInput_.finishGesture();
}

void Workbench::undo() {
    finishGestures();
    document().undoStack().undo();
}

void Workbench::redo() {
    finishGestures();
    document().undoStack().redo();
}

} // namespace tarnwick
