/*
 * Reads, edits and draws one block. `choose` copies a block's 16 tile numbers out of the ROM
 * image, `place` overwrites one of them with the selected tile, and `picture` lays them out as a 4
 * × 4 grid of 16-pixel tiles taken from the sheet.
 */
#include "core/blocks/block_editor.h"

#include "core/pictures/map_picture.h"

#include <cstring>

namespace tarnwick {

void BlockEditor::choose(int tileset, std::int64_t tableOffset, int index, const RomImage& rom) {
    tileset_ = tileset;
    blockIndex_ = index;
    // Each block takes 16 bytes in the table, so block 3 starts 48 bytes after `tableOffset`.
    blockOffset_ = tableOffset + std::int64_t{kTilesPerBlock} * index;
    for (int i = 0; i < kTilesPerBlock; ++i) {
        const std::int64_t at = blockOffset_ + i;
        tiles_[static_cast<size_t>(i)] =
            rom.holds(at, 1) ? rom.byteAt(static_cast<std::int32_t>(at)).value_or(0) : 0;
    }
}

void BlockEditor::place(int row, int column) {
    // Tiles are stored row by row: row 2, column 1 is index 9.
    tiles_[static_cast<size_t>(4 * row + column)] = static_cast<std::uint8_t>(selectedTile_ & 0xFF);
}

QImage BlockEditor::picture(const TileSheet& sheet) const {
    QImage block(kBlockPixels, kBlockPixels, QImage::Format_RGB32);
    QImage tile;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            sheet.copyTile(tiles_[static_cast<size_t>(4 * r + c)], tile);
            drawBlockImage(block, 16 * c, 16 * r, tile);
        }
    return block;
}

} // namespace tarnwick
