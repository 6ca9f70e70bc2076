/*
 * Writes the current map as its cells, then each event kind's records in EventTables::kKinds
 * order, then the encounter bytes. It reads such a file back in the same order.
 */
#include "core/rom/map_file.h"

#include <algorithm>

namespace tarnwick {

QByteArray MapFile::encode(const MapGrid& cells, int cellCount, const EventTables& events,
                           const EncounterTables& encounters) {
    Q_ASSERT(cellCount >= 0 && cellCount <= MapGrid::kCapacity);
    QByteArray bytes(reinterpret_cast<const char*>(cells.cells().data()), cellCount);
    for (const EventKind kind : EventTables::kKinds)
        bytes.append(events.records(kind));
    bytes.append(encounters.bytes());
    return bytes;
}

void MapFile::decode(QByteArrayView bytes, MapGrid& cells, int cellCount, EventTables& events,
                     EncounterTables& encounters) {
    Q_ASSERT(cellCount >= 0 && cellCount <= MapGrid::kCapacity);
    // Cuts the next section off the front, clamped to what remains. Once the bytes run out, every
    // later take is empty.
    const auto take = [&bytes](qsizetype length) {
        const QByteArrayView section = bytes.first(std::min(length, bytes.size()));
        bytes = bytes.sliced(section.size());
        return section;
    };
    const QByteArrayView cellBytes = take(cellCount);
    for (qsizetype i = 0; i < cellBytes.size(); ++i)
        cells.setCell(static_cast<int>(i), static_cast<std::uint8_t>(cellBytes[i]));
    for (const EventKind kind : EventTables::kKinds)
        events.overwrite(kind, take(events.records(kind).size()));
    encounters.overwrite(take(EncounterTables::kBytes));
}

} // namespace tarnwick
