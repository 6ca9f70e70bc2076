/*
 * Holds a tileset picture as an RGB32 image and cuts 16 × 16 tiles from it. A new sheet is a black
 * 144 × 96 picture until load replaces it with a bitmap file's contents. copyTile then finds tile
 * n by its row-major position, and any part of the tile that falls outside the picture gets
 * kMissingTileColour.
 */
#include "core/tile_sheet.h"

#include <QFile>
#include <QImageReader>
#include <cstring>

namespace tarnwick {

TileSheet::TileSheet() : picture_(144, 96, QImage::Format_RGB32) {
    picture_.fill(Qt::black);
}

std::optional<QString> TileSheet::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open the tile sheet \"%1\". %2")
            .arg(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // Only data that begins with the bitmap signature is passed on to decoding.
    if (!bytes.startsWith("BM"))
        return QStringLiteral("The tile sheet \"%1\" is not a bitmap file.").arg(path);
    QImage loaded;
    if (!loaded.loadFromData(bytes, "BMP") || loaded.isNull())
        return QStringLiteral("The tile sheet \"%1\" cannot be read as a bitmap.").arg(path);
    // The conversion to RGB32 lets copyTile copy whole rows of QRgb.
    picture_ = loaded.convertToFormat(QImage::Format_RGB32);
    return std::nullopt;
}

void TileSheet::copyTile(int n, QImage& tile) const {
    // The caller's image is reused when it is already 16 × 16 RGB32, so copying many tiles into
    // one image allocates once.
    if (tile.size() != QSize(kTileSize, kTileSize) || tile.format() != QImage::Format_RGB32)
        tile = QImage(kTileSize, kTileSize, QImage::Format_RGB32);
    const int left = kTileSize * (n % kTilesPerRow);
    const int top = kTileSize * (n / kTilesPerRow);
    // For example, n = 20 lies at (64, 16). A negative n makes the whole tile the missing colour.
    const bool inside =
        n >= 0 && left + kTileSize <= picture_.width() && top + kTileSize <= picture_.height();
    for (int y = 0; y < kTileSize; ++y) {
        auto* target = reinterpret_cast<QRgb*>(tile.scanLine(y));
        if (inside) {
            std::memcpy(target,
                        reinterpret_cast<const QRgb*>(picture_.constScanLine(top + y)) + left,
                        kTileSize * sizeof(QRgb));
            continue;
        }
        // Part of the tile may still lie on a small sheet; the rest gets one plain colour.
        for (int x = 0; x < kTileSize; ++x) {
            const int sx = left + x;
            const int sy = top + y;
            target[x] = (n >= 0 && sx < picture_.width() && sy < picture_.height())
                            ? picture_.pixel(sx, sy)
                            : kMissingTileColour;
        }
    }
}

} // namespace tarnwick
