#pragma once

#include "core/rom/rom_image.h"

#include <array>
#include <cstdint>

namespace tarnwick {

// The current map's cells: one byte per cell, row by row, cell (c, r) at r × width + c. The
// buffer holds at most 3001 cells; bytes after the map's own cells keep older contents.
class MapGrid {
public:
    static constexpr int kCapacity = 3001;

    // Reads `count` cells from `startOffset`. A cell past the end of the ROM image gets the value
    // of the cell read before it (0 for the first).
    void load(RomImage& rom, std::int32_t startOffset, int count);
    // Writes cells 0 to count − 1 at `startOffset`. Writes nothing and returns false when they
    // do not lie wholly inside the ROM image.
    bool save(RomImage& rom, std::int32_t startOffset, int count) const;

    std::uint8_t cell(int index) const { return cells_[static_cast<size_t>(index)]; }
    void setCell(int index, std::uint8_t value) { cells_[static_cast<size_t>(index)] = value; }
    const std::array<std::uint8_t, kCapacity>& cells() const { return cells_; }

private:
    std::array<std::uint8_t, kCapacity> cells_{};
};

} // namespace tarnwick
