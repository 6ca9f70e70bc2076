#pragma once

#include "core/pictures/tile_sheet.h"
#include "core/rom/rom_image.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace tarnwick {

// The block editor's state: which block of which tileset it edits, its 16 tile numbers as they
// are being changed, and the tile a click places.
class BlockEditor {
public:
    static constexpr int kTilesPerBlock = 16;

    bool isOpen() const { return tileset_ != 0; }
    int tileset() const { return tileset_; }
    int blockIndex() const { return blockIndex_; }
    std::int64_t blockOffset() const { return blockOffset_; }
    int selectedTile() const { return selectedTile_; }
    const std::array<std::uint8_t, kTilesPerBlock>& tiles() const { return tiles_; }

    // Chooses block `index` of a tileset whose table starts at `tableOffset` and reads its 16
    // bytes (bytes outside the ROM image read as 0).
    void choose(int tileset, std::int64_t tableOffset, int index, const RomImage& rom);
    void pickTile(int tile) { selectedTile_ = tile; }
    // Puts the selected tile (its low byte) at tile row `row`, column `column`.
    void place(int row, int column);
    // The block drawn from the sheet, 64 × 64; every tile number is drawn from its place on the
    // sheet, grey where the sheet ends.
    QImage picture(const TileSheet& sheet) const;

private:
    int tileset_ = 0;
    int blockIndex_ = 0;
    std::int64_t blockOffset_ = 0;
    int selectedTile_ = 0;
    std::array<std::uint8_t, kTilesPerBlock> tiles_{};
};

} // namespace tarnwick
