// The block editor's commands.
#include "core/editor/editor.h"
#include "core/pictures/map_picture.h"
#include "core/rom/hex_text.h"

#include <algorithm>

namespace tarnwick {

// Implements the block editor's commands: opening it on the loaded map's tileset at block 0,
// choosing a block from a pixel row in the block list, picking a sheet tile, placing it in the
// block's grid, and writing the block back to the ROM. Pixel positions become indices by integer
// division by the block or tile size. Saving writes the bytes into the ROM image, then the file,
// and refreshes the palette and map only after the file write succeeds. Each change to the block
// editor emits blockEditorChanged.
bool Editor::openBlockEditor() {
    if (!hasMap_) {
        prompter_.warning(QStringLiteral("Load tileset first!"));
        return false;
    }
    blockEditor_.choose(map_.tileset, map_.blockTableOffset, 0, rom_);
    Q_EMIT blockEditorChanged();
    return true;
}

void Editor::chooseEditorBlock(int y) {
    if (!blockEditor_.isOpen() || y < 0)
        return;
    // y was checked to be non-negative first, because division rounds toward zero and small
    // negative values would otherwise also give row 0.
    const int row = y / BlockImageCache::kBlockSize;
    if (row >= BlockImageCache::kSlotCount)
        return;
    blockEditor_.choose(blockEditor_.tileset(), map_.blockTableOffset, row, rom_);
    Q_EMIT blockEditorChanged();
}

void Editor::pickSheetTile(int x, int y) {
    if (x < 0 || y < 0)
        return;
    // Tile index is column plus kTilesPerRow times row, so a click one tile down and two tiles
    // across gives 2 + kTilesPerRow.
    blockEditor_.pickTile(x / TileSheet::kTileSize +
                          TileSheet::kTilesPerRow * (y / TileSheet::kTileSize));
}

void Editor::placeBlockTile(int x, int y) {
    // The box is 65 pixels wide: its last column and row place nothing.
    if (!blockEditor_.isOpen() || x < 0 || y < 0 || x >= kBlockPixels || y >= kBlockPixels)
        return;
    // place takes the row first, then the column.
    blockEditor_.place(y / TileSheet::kTileSize, x / TileSheet::kTileSize);
    Q_EMIT blockEditorChanged();
}

bool Editor::saveBlock() {
    if (!blockEditor_.isOpen())
        return false;
    const std::int64_t offset = blockEditor_.blockOffset();
    // This bounds check runs before the offset is narrowed to 32 bits and before any byte is
    // written, so a failed save leaves the image untouched.
    if (!rom_.holds(offset, BlockEditor::kTilesPerBlock)) {
        prompter_.error(QStringLiteral("The block cannot be saved: its bytes from offset %1 lie "
                                       "outside the ROM image, which is %2 bytes long. Nothing "
                                       "was changed.")
                            .arg(offset)
                            .arg(rom_.size()));
        return false;
    }
    rom_.setPosition(static_cast<std::int32_t>(offset));
    rom_.write(blockEditor_.tiles().data(), BlockEditor::kTilesPerBlock);
    if (BlockImageCache::validTileset(blockEditor_.tileset()))
        blocks_.setImage(blockEditor_.tileset(), blockEditor_.blockIndex(), blockEditorPicture());
    // The file takes the image as it is: cells, events and encounters wait for "Save Rom".
    if (auto problem = rom_.saveToFile(romFileName_)) {
        // The bytes are already in the image, so it stays marked as changed and the work stays
        // unsaved.
        romImageChanged_ = true;
        noteUnsavedWork();
        prompter_.error(*problem);
        return false;
    }
    romFileWritten();
    // These refreshes run only after the file has been written.
    takeRomBytes(static_cast<std::int32_t>(offset), BlockEditor::kTilesPerBlock);
    updateBlockPalette();
    updateMap();
    Q_EMIT blockEditorChanged();
    return true;
}

QString Editor::blockLabel(int y) const {
    // A negative y is labelled as block 00.
    return QStringLiteral("Block: ") + hexText(std::max(y, 0) / BlockImageCache::kBlockSize, 2);
}

QString Editor::blockOffsetLabel(int y) const {
    return QStringLiteral("Offset: ") +
           hexText(std::int64_t{map_.blockTableOffset} +
                       std::int64_t{BlockImageCache::kBlockTableEntrySize} *
                           (std::max(y, 0) / BlockImageCache::kBlockSize),
                   2);
}

QString Editor::tileLabel(int x, int y) {
    return QStringLiteral("Tile: ") +
           hexText(std::max(x, 0) / TileSheet::kTileSize +
                       TileSheet::kTilesPerRow * (std::max(y, 0) / TileSheet::kTileSize),
                   2);
}

} // namespace tarnwick
