#pragma once

#include "core/rom/encounter_tables.h"

namespace tarnwick {

class MapDocument;
class MapViewState;

// The encounter page's boxes: the slot chosen in each time of day's list (the view's) and the
// edits of that slot (the document's).
class EncounterChoice {
public:
    EncounterChoice(MapDocument& document, MapViewState& view) : document_(document), view_(view) {}
    // Chooses slot k of a time of day's list: its level box shows the slot's level (1 at the
    // least), and as the box reports every change of what it shows, a level of 0 becomes 1
    // when the box showed another number before.
    void chooseSlot(TimeOfDay time, int k);
    // The level box or the species box changed: the chosen slot takes the level's low 8 bits,
    // or species index + 1. Nothing changes while no slot is chosen.
    bool setLevel(TimeOfDay time, int level);
    bool setSpecies(TimeOfDay time, int speciesIndex);

private:
    MapDocument& document_;
    MapViewState& view_;
};

} // namespace tarnwick
