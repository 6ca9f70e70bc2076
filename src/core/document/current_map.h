#pragma once

#include "core/config/config.h"

#include <QString>
#include <cstdint>

namespace tarnwick {

// The values that describe the map being edited, as read when it was chosen.
struct CurrentMap {
    QString name;
    std::int32_t startOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileset = 0;
    std::int32_t blockCount = 0;
    std::int32_t blockTableOffset = 0;
    std::int32_t encounterAddress = 0;
    QString comment;
    QString tileSheetFile;
    // The maps joined at its edges and its border block, from its record.
    std::array<MapConnection, 4> connections{};
    std::int32_t border = 0;

    // In 64 bits: the values come from configuration files and may be anything.
    std::int64_t cellCount() const { return std::int64_t{width} * height; }
    std::int64_t endOffset() const { return startOffset + cellCount() - 1; }
    bool contains(int column, int row) const {
        return column >= 0 && row >= 0 && column < width && row < height;
    }
    int cellIndex(int column, int row) const { return row * width + column; }
};

} // namespace tarnwick
