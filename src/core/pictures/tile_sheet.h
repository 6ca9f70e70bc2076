#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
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
    // Tile ids reach 255: a sheet of 16 rows of 16 tiles (256 × 256 pixels) holds them all, one
    // of 6 rows (256 × 96) the first 96. Far larger ones are refused before they are decoded (a
    // small run-length coded file can describe an enormous picture).
    static constexpr int kMaxTiles = 256;
    static constexpr int kMaxSide = 1024;
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{8} * 1024 * 1024;

    TileSheet();

    // Reads a Windows bitmap file. On failure the sheet is unchanged and the text names the file.
    std::optional<QString> load(const QString& path);
    // The same from the file's bytes; `path` only names it in messages.
    std::optional<QString> loadFromBytes(const QByteArray& bytes, const QString& path);

    // Whether tile n lies wholly on the sheet.
    bool holdsTile(int n) const {
        return n >= 0 && n < kMaxTiles && kTileSize * (n % kTilesPerRow + 1) <= picture_.width() &&
               kTileSize * (n / kTilesPerRow + 1) <= picture_.height();
    }
    // Copies tile n into `tile` (made 16 × 16 when it is not).
    void copyTile(int n, QImage& tile) const;
    // Draws tile n with its top-left corner at (x, y) of a 32-bit picture that holds it whole.
    void drawTile(int n, QImage& target, int x, int y) const;

    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};

// Tile sheets as last decoded, by file: a sheet is read again only when its file changed (its
// size, time, or the file itself), so that changing between maps does not decode it each time.
class TileSheetCache {
public:
    // As TileSheet::load into `sheet`; on failure `sheet` is unchanged.
    std::optional<QString> load(const QString& path, TileSheet& sheet);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QByteArray stamp; // what stat said of the file
        TileSheet sheet;
    };
    QHash<QString, Entry> entries_;
};

} // namespace tarnwick
