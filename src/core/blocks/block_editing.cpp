/*
 * Connects the block editor's choices of block and tile to the open map's tileset and its ROM
 * bytes. The constructor keeps the editor on the map's tileset; open picks block 0; pixel
 * positions from the block column, tile sheet and block box become block rows, sheet tiles and
 * cells. Save writes the block's tile bytes into the ROM, its cached image, the file and the
 * document, then redraws the palette and map.
 */
#include "core/blocks/block_editing.h"

#include "core/pictures/map_picture.h"
#include "core/rom/hex_text.h"
#include "core/session/rom_session.h"

#include <algorithm>
#include <cstdint>

namespace tarnwick {

namespace {

// The tile of the sheet at a pixel (not below zero), counted in 64 bits: a pointer far down the
// sheet is a tile past the last, not an overflow.
std::int64_t sheetTile(int x, int y) {
    // Both parts are non-negative, so the division truncates toward zero and needs no flooring.
    return x / TileSheet::kTileSize +
           std::int64_t{TileSheet::kTilesPerRow} * (y / TileSheet::kTileSize);
}

} // namespace

BlockEditing::BlockEditing(RomSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    // Its Save writes into the table and the slot of one tileset: the map's.
    connect(&session_.document(), &MapDocument::mapChanged, this, [this] {
        const MapDocument& document = session_.document();
        // Only a change of tileset resets the editor, to block 0; another map with the same
        // tileset keeps the block being edited.
        if (document.hasMap() && editor_.isOpen() && editor_.tileset() != document.map().tileset) {
            editor_.choose(document.map().tileset, document.map().blockTableOffset, 0,
                           session_.rom());
            Q_EMIT changed();
        }
    });
}

QImage BlockEditing::picture() const {
    return editor_.picture(session_.pictures().tileSheet());
}

bool BlockEditing::open() {
    const MapDocument& document = session_.document();
    if (!document.hasMap()) {
        session_.prompter().warning(QStringLiteral("Load tileset first!"));
        return false;
    }
    // Each open starts again at block 0 of the map's tileset, discarding unsaved placements.
    editor_.choose(document.map().tileset, document.map().blockTableOffset, 0, session_.rom());
    Q_EMIT changed();
    return true;
}

void BlockEditing::chooseBlock(int y) {
    if (!editor_.isOpen() || y < 0)
        return;
    // Each block occupies kBlockSize pixels of the column, so the pixel divided by that size gives
    // the row, which is the block index.
    const int row = y / BlockImageCache::kBlockSize;
    if (row >= BlockImageCache::kSlotCount)
        return;
    // The editor's tileset stays, while the block table offset is read from the current map.
    editor_.choose(editor_.tileset(), session_.document().map().blockTableOffset, row,
                   session_.rom());
    Q_EMIT changed();
}

void BlockEditing::pickSheetTile(int x, int y) {
    if (x < 0 || y < 0)
        return;
    const std::int64_t tile = sheetTile(x, y);
    // Checked in 64 bits before narrowing, so a far pointer is dropped rather than wrapped.
    if (tile < TileSheet::kMaxTiles)
        editor_.pickTile(static_cast<int>(tile));
}

void BlockEditing::placeTile(int x, int y) {
    // The box is 65 pixels wide: its last column and row place nothing.
    if (!editor_.isOpen() || x < 0 || y < 0 || x >= kBlockPixels || y >= kBlockPixels)
        return;
    // Row comes from y and column from x.
    editor_.place(y / TileSheet::kTileSize, x / TileSheet::kTileSize);
    Q_EMIT changed();
}

bool BlockEditing::save() {
    if (!editor_.isOpen())
        return false;
    RomImage& rom = session_.rom();
    const std::int64_t offset = editor_.blockOffset();
    // Checked before the narrowing cast of the offset below.
    if (!rom.holds(offset, BlockEditor::kTilesPerBlock)) {
        session_.prompter().error(
            QStringLiteral("The block cannot be saved: its bytes from offset %1 lie outside the "
                           "ROM image, which is %2 bytes long. Nothing was changed.")
                .arg(offset)
                .arg(rom.size()));
        return false;
    }
    rom.setPosition(static_cast<std::int32_t>(offset));
    rom.write(editor_.tiles().data(), BlockEditor::kTilesPerBlock);
    MapPictures& pictures = session_.pictures();
    // The cache is updated before the file is written, so a failed write returns false after the
    // cached image already shows the edit.
    if (BlockImageCache::validTileset(editor_.tileset()))
        pictures.blockImages().setImage(editor_.tileset(), editor_.blockIndex(), picture());
    // The file takes the image as it is: cells, events and encounters wait for "Save Rom".
    if (!session_.writeImageToFile())
        return false;
    // Reached only after the file write succeeds.
    session_.document().takeRomBytes(rom, static_cast<std::int32_t>(offset),
                                     BlockEditor::kTilesPerBlock);
    pictures.updateBlockPalette();
    pictures.updateMap();
    Q_EMIT changed();
    return true;
}

QString BlockEditing::blockLabel(int y) const {
    return QStringLiteral("Block: ") + hexText(std::max(y, 0) / BlockImageCache::kBlockSize, 2);
}

QString BlockEditing::blockOffsetLabel(int y) const {
    // Row 2, for example, lies two entries of kBlockTableEntrySize past the table offset; the sum
    // is kept in 64 bits.
    return QStringLiteral("Offset: ") +
           hexText(std::int64_t{session_.document().map().blockTableOffset} +
                       std::int64_t{BlockImageCache::kBlockTableEntrySize} *
                           (std::max(y, 0) / BlockImageCache::kBlockSize),
                   2);
}

QString BlockEditing::tileLabel(int x, int y) {
    return QStringLiteral("Tile: ") + hexText(sheetTile(std::max(x, 0), std::max(y, 0)), 2);
}

} // namespace tarnwick
