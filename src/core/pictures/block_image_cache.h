#pragma once

#include "core/pictures/tile_sheet.h"
#include "core/rom/rom_image.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

namespace tarnwick {

// 64 × 64-pixel block images per tileset number (1 to 50) and slot (0 to 127). Slot k holds
// block k of the tileset's block table; a map cell value v shows slot v − 1.
class BlockImageCache {
public:
    static constexpr int kTilesetCount = 50;
    static constexpr int kSlotCount = 128;
    static constexpr int kBlockSize = 64;
    static constexpr int kTilesPerBlockRow = 4;
    static constexpr int kBlockTableEntrySize = 16;
    // Tiles up to this one are drawn from wherever the sheet has them; a higher one that the
    // sheet does not hold (a sheet of 96 tiles) is drawn as tile 0.
    static constexpr int kHighestTile = 95;
    // What one block image is counted as when memory is given back: 64 × 64 × 3 bytes of pixels
    // and a 54-byte bitmap header.
    static constexpr int kImageBytes = 12342;

    static bool validTileset(int tileset) { return tileset >= 1 && tileset <= kTilesetCount; }

    bool isBuilt(int tileset) const { return image(tileset, 0) != nullptr; }
    // The image in a slot, or nullptr when the slot is empty or out of range.
    const QImage* image(int tileset, int slot) const;
    // Replaces one slot's image (the block editor redraws single blocks).
    void setImage(int tileset, int slot, QImage image);

    // Builds block images 0 to `blockCount` (one more than the tileset has) from the block table,
    // reading its bytes one after another from `blockTableOffset`. A byte that cannot be read
    // (past the end of the image) repeats the last one read; a tile above 95 that the sheet does
    // not hold draws as tile 0.
    // `progress` is called with k after block k is built.
    void build(int tileset, int blockCount, RomImage& rom, std::int32_t blockTableOffset,
               const TileSheet& sheet, const std::function<void(int)>& progress = {});

    // Empties every slot of every tileset but `keep`; returns the number of images released.
    int releaseAllExcept(int keep);

private:
    std::array<std::array<QImage, kSlotCount>, kTilesetCount> images_;
};

} // namespace tarnwick
