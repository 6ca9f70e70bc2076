#pragma once

#include "core/rom/rom_room.h"

#include <QStringList>

namespace tarnwick {

// A bank with room or with tables this program placed.
struct RoomOfBank {
    int bank = 0;
    std::int64_t free = 0; // bytes
    int ranges = 0;
    RomRange largest;
    QStringList placed; // "NEW BARK TOWN events at $99A3D (52 bytes)"
};
std::vector<RoomOfBank> roomOfBanks(const RomRoom& room);

// --room: per bank, the free bytes and where the largest free range starts, then what this
// program placed there; last, the total.
QStringList roomReport(const RomRoom& room);

// The tables that share bytes without being one table that several maps or tilesets use (one
// block array serves many houses): "A at … and B at … overlap." Tables that reach past the image
// or across a bank are left out: they do not fit on their own.
QStringList tableOverlaps(const RomRoom& room);

} // namespace tarnwick
