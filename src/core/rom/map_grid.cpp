#include "core/rom/map_grid.h"

namespace tarnwick {

void MapGrid::load(RomImage& rom, std::int32_t startOffset, int count) {
    Q_ASSERT(count >= 0 && count <= kCapacity);
    rom.setPosition(startOffset);
    std::uint8_t value = 0; // keeps the last value read when the image has no more bytes
    for (int i = 0; i < count; ++i) {
        rom.readByte(value);
        cells_[static_cast<size_t>(i)] = value;
    }
}

bool MapGrid::save(RomImage& rom, std::int32_t startOffset, int count) const {
    Q_ASSERT(count >= 0 && count <= kCapacity);
    rom.setPosition(startOffset);
    return rom.write(cells_.data(), count);
}

} // namespace tarnwick
