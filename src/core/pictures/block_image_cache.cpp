#include "core/pictures/block_image_cache.h"

#include "core/pictures/large_picture.h"

namespace tarnwick {

const QImage* BlockImageCache::image(int tileset, int slot) const {
    if (!validTileset(tileset) || slot < 0 || slot >= kSlotCount)
        return nullptr;
    const QImage& stored = images_[static_cast<size_t>(tileset - 1)][static_cast<size_t>(slot)];
    return stored.isNull() ? nullptr : &stored;
}

void BlockImageCache::setImage(int tileset, int slot, QImage image) {
    Q_ASSERT(validTileset(tileset) && slot >= 0 && slot < kSlotCount);
    images_[static_cast<size_t>(tileset - 1)][static_cast<size_t>(slot)] = std::move(image);
}

void BlockImageCache::build(int tileset, int blockCount, RomImage& rom,
                            std::int32_t blockTableOffset, const TileSheet& sheet,
                            const std::function<void(int)>& progress) {
    Q_ASSERT(validTileset(tileset) && blockCount >= 0 && blockCount < kSlotCount);
    auto& slots = images_[static_cast<size_t>(tileset - 1)];
    rom.setPosition(blockTableOffset);
    std::uint8_t tileNumber = 0; // keeps its value when a read finds no byte
    constexpr int tileSize = TileSheet::kTileSize;
    // The tileset's images share one picture of all slots (2 MiB, in huge pages where the system
    // offers them, so that building them costs one page fault rather than hundreds); each image
    // keeps the shared picture alive, and a block editor's new image replaces its slot.
    QImage shared = newLargePicture(QSize(kBlockSize, kBlockSize * kSlotCount));
    const qsizetype bytesPerLine = shared.bytesPerLine();
    uchar* pixels = shared.bits();
    for (int k = 0; k <= blockCount; ++k) {
        QImage block(
            pixels + bytesPerLine * kBlockSize * k, kBlockSize, kBlockSize, bytesPerLine,
            QImage::Format_RGB32, [](void* holder) { delete static_cast<QImage*>(holder); },
            new QImage(shared));
        for (int r = 0; r < kTilesPerBlockRow; ++r) {
            for (int c = 0; c < kTilesPerBlockRow; ++c) {
                rom.readByte(tileNumber);
                sheet.drawTile(
                    tileNumber > kHighestTile && !sheet.holdsTile(tileNumber) ? 0 : tileNumber,
                    block, tileSize * c, tileSize * r);
            }
        }
        slots[static_cast<size_t>(k)] = std::move(block);
        if (progress)
            progress(k);
    }
}

int BlockImageCache::releaseAllExcept(int keep) {
    int released = 0;
    for (int tileset = 1; tileset <= kTilesetCount; ++tileset) {
        if (tileset == keep)
            continue;
        for (QImage& slot : images_[static_cast<size_t>(tileset - 1)]) {
            if (!slot.isNull()) {
                slot = QImage();
                ++released;
            }
        }
    }
    return released;
}

} // namespace tarnwick
