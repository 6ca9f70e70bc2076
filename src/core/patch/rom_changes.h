#pragma once

#include "core/config/config.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarnwick {

// What a changed ROM changes against its clean ROM, as a person reads it before sharing or
// trusting a patch: a line for each map of the catalogue whose bytes differ (its cells, the
// records of each event table, its wild Pokémon), for each tileset whose block table differs,
// for each of the two patches, and for each remaining range of changed bytes that belongs to
// none of them; then a summary.
struct RomChanges {
    QStringList lines;
    QString summary;
    int maps = 0;
    int tilesets = 0;
    int patches = 0;
    int otherRanges = 0;
    std::int64_t changedBytes = 0; // bytes that differ, those past the shorter ROM's end included

    bool none() const { return changedBytes == 0; }
};

RomChanges describeRomChanges(const Config& config, QByteArrayView clean, QByteArrayView changed);

} // namespace tarnwick
