/*
 * Routes the encounter page's edits between the view state, which keeps each time of day's chosen
 * slot and shown level, and the document, which holds the tables. setLevel and setSpecies act on
 * the slot that chooseSlot stored, and return false while it is still 0.
 */
#include "core/view/encounter_choice.h"

#include "core/document/map_document.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {

void EncounterChoice::chooseSlot(TimeOfDay time, int k) {
    if (!document_.hasMap() || k < 1 || k > EncounterTables::kSlotsPerTable)
        return;
    view_.setSelectedSlot(time, k);
    const EncounterSlot slot = document_.encounterTables().slot(time, k);
    // A stored level of 0 shows as 1. For example, slot level 0 while the box shows 5 gives 1,
    // which differs, so the document is also told 1.
    const int shown = std::clamp<int>(slot.level, 1, 255);
    // The level box reports the change of its number, and the slot takes what it shows.
    if (shown != view_.levelShown(time)) {
        view_.setLevelShown(time, shown);
        document_.showSlotLevel(time, k, shown);
    }
    view_.showSlotChosen(time);
}

bool EncounterChoice::setLevel(TimeOfDay time, int level) {
    const int k = view_.selectedSlot(time);
    if (!document_.hasMap() || k == 0)
        return false;
    view_.setLevelShown(time, level);
    return document_.setEncounterLevel(time, k, level);
}

bool EncounterChoice::setSpecies(TimeOfDay time, int speciesIndex) {
    const int k = view_.selectedSlot(time);
    if (!document_.hasMap() || k == 0 || speciesIndex < 0)
        return false;
    return document_.setEncounterSpecies(time, k, speciesIndex);
}

} // namespace tarnwick
