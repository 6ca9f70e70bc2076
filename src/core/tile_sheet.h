#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tarnwick {

// The tile sheet of a tileset: 16 × 16-pixel tiles, 16 to a row, tile n at
// (16 × (n mod 16), 16 × (n div 16)).
class TileSheet {
public:
    static constexpr int kTileSize = 16;
    static constexpr int kTilesPerRow = 16;
    // Pixels of tiles that lie outside a sheet smaller than 256 × 96.
    static constexpr QRgb kMissingTileColour = 0xFF808080;

    TileSheet();

    // Reads a Windows bitmap file. On failure the sheet is unchanged and the text names the file.
    std::optional<QString> load(const QString& path);

    // Copies tile n into `tile` (made 16 × 16 when it is not).
    void copyTile(int n, QImage& tile) const;

    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};

} // namespace tarnwick
