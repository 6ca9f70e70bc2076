#pragma once

#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_grid.h"

#include <QByteArray>
#include <QByteArrayView>

namespace tarnwick {

// A map file: the current map's cells, its warp, signpost and person records (people in their
// in-memory form) and its 42 encounter bytes, one after another, without a header. It is read
// with the sizes of whatever map is current, so it fits the map it was saved from.
struct MapFile {
    // The largest file the editor can use: a full cells buffer, three full event tables and the
    // encounter bytes, with room to spare.
    static constexpr std::int64_t kMaxBytes = 1024 * 1024;

    static QByteArray encode(const MapGrid& cells, int cellCount, const EventTables& events,
                             const EncounterTables& encounters);
    // Fills the sections in order, each as far as the file reaches; a section the file does not
    // fully hold keeps its former bytes beyond that, and later ones keep all theirs. Bytes after
    // the last section are ignored. Nothing outside the cells and the tables is written.
    static void decode(QByteArrayView bytes, MapGrid& cells, int cellCount, EventTables& events,
                       EncounterTables& encounters);
};

} // namespace tarnwick
