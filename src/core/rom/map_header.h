#pragma once

#include "core/rom/game_layout.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace tarnwick {

// Where a Gold, Silver or Crystal ROM keeps one map's entry and attributes, found from its group
// and number through the game's map group table.
struct MapHeaderPlace {
    static constexpr int kEntrySize = 9;
    static constexpr int kAttributesSize = 12;
    static constexpr int kScriptsBankByte = 6;
    static constexpr int kEventsPointerByte = 9;

    std::int64_t entry = 0;      // the 9-byte map entry, in the map bank
    std::int64_t attributes = 0; // the 12-byte attributes
    int scriptsBank = 0;         // the bank of the scripts and the event tables
    // The file offset of the events pointer (2 bytes) and where it leads.
    std::int64_t eventsPointer() const { return attributes + kEventsPointerByte; }
    std::int64_t events = 0;

    // The 2-byte pointer that names `offset` in the scripts bank, or nullopt when it lies
    // outside that bank.
    std::optional<int> pointerTo(std::int64_t offset) const;
};

// The header of map `number` of group `group` (both from 1), or nullopt when the group table,
// the entry or the attributes do not lie where the game keeps them.
std::optional<MapHeaderPlace> findMapHeader(const QByteArray& rom, const GameLayout& layout,
                                            int group, int number);

} // namespace tarnwick
