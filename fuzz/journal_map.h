#pragma once

#include "core/edits/edit.h"

namespace tarnwick::fuzzing {

// A 20 × 18 map with 3 warps, 2 signposts and 4 people: what the journal's steps are read
// against, in its fuzz target and where its seeds are made.
class JournalMap : public EditContext {
public:
    static constexpr int kCells = 360;

    JournalMap() : rom_(QByteArray(1024, '\x11')) { events_.load(rom_, {3, 0, 2, 100, 4, 200}); }
    MapGrid& cells() override { return cells_; }
    int cellCount() const override { return kCells; }
    EventTables& events() override { return events_; }
    EncounterTables& encounters() override { return encounters_; }
    void cellsChanged(const QList<int>& indices) override { changedCells += indices.size(); }
    void eventChanged(const EventRef& event) override { lastEvent = event; }
    void encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>&) override {}
    void mapStateChanged() override {}
    RomImage& romImage() override { return rom_; }
    void eventTablesReplaced(const EventRef& selected) override { lastEvent = selected; }

    qsizetype changedCells = 0;
    EventRef lastEvent;

private:
    RomImage rom_;
    MapGrid cells_;
    EventTables events_;
    EncounterTables encounters_;
};

} // namespace tarnwick::fuzzing
