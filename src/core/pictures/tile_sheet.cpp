#include "core/pictures/tile_sheet.h"

#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"
#include "core/untraced.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <type_traits>
#include <utility>

namespace tarnwick {
namespace {

template <typename T> T readLittleEndian(const QByteArray& bytes, qsizetype at) {
    std::make_unsigned_t<T> value = 0;
    for (qsizetype i = sizeof(T); i-- > 0;)
        value = static_cast<std::make_unsigned_t<T>>((value << 8) |
                                                     static_cast<std::uint8_t>(bytes[at + i]));
    return static_cast<T>(value);
}

// Width and height from a bitmap file's header (a negative height means rows stored top-down),
// or nullopt when the header is too short to tell.
std::optional<std::pair<std::int64_t, std::int64_t>> bitmapHeaderSize(const QByteArray& bytes) {
    constexpr qsizetype kInfoHeader = 14;
    if (bytes.size() < kInfoHeader + 4)
        return std::nullopt;
    const auto headerSize = readLittleEndian<std::uint32_t>(bytes, kInfoHeader);
    if (headerSize == 12 && bytes.size() >= kInfoHeader + 12) // the oldest form: 16-bit sizes
        return std::pair<std::int64_t, std::int64_t>(
            readLittleEndian<std::uint16_t>(bytes, kInfoHeader + 4),
            readLittleEndian<std::uint16_t>(bytes, kInfoHeader + 6));
    // Every longer header (OS/2 ones start at 16 bytes) has 32-bit sizes.
    if (headerSize >= 16 && bytes.size() >= kInfoHeader + 12)
        return std::pair<std::int64_t, std::int64_t>(
            std::abs(std::int64_t{readLittleEndian<std::int32_t>(bytes, kInfoHeader + 4)}),
            std::abs(std::int64_t{readLittleEndian<std::int32_t>(bytes, kInfoHeader + 8)}));
    return std::nullopt;
}

} // namespace

TileSheet::TileSheet() : picture_(144, 96, QImage::Format_RGB32) {
    picture_.fill(Qt::black);
}

std::optional<QString> TileSheet::load(const QString& path) {
    QByteArray bytes;
    if (auto problem =
            readRegularFile(path, kMaxFileBytes, QStringLiteral("the tile sheet"), bytes))
        return problem;
    return loadFromBytes(bytes, path);
}

std::optional<QString> TileSheet::loadFromBytes(const QByteArray& bytes, const QString& path) {
    if (!bytes.startsWith("BM"))
        return QStringLiteral("The tile sheet \"%1\" is not a bitmap file.").arg(path);
    // The size comes from the header itself: the decoder refuses some large pictures in ways
    // that cannot be told apart from broken files.
    const auto tooLarge = [&path](std::int64_t width, std::int64_t height) {
        return QStringLiteral("The tile sheet \"%1\" is too large: it is %2 x %3 pixels, and a "
                              "tile sheet can be at most %4 x %4 pixels (256 x 256 are used).")
            .arg(path)
            .arg(width)
            .arg(height)
            .arg(kMaxSide);
    };
    if (const auto size = bitmapHeaderSize(bytes);
        size && (size->first > kMaxSide || size->second > kMaxSide))
        return tooLarge(size->first, size->second);
    // Read by the bitmap reader alone: letting Qt guess would load every image format plugin
    // to ask it first, which costs more than reading the sheet.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return QStringLiteral("The tile sheet \"%1\" cannot be read as a bitmap.").arg(path);
    if (loaded.width() > kMaxSide || loaded.height() > kMaxSide)
        return tooLarge(loaded.width(), loaded.height());
    picture_ = loaded.convertToFormat(QImage::Format_RGB32);
    return std::nullopt;
}

namespace {

// Tile rows into a 32-bit picture at (x, y); the tile lies wholly inside it.
TARNWICK_UNTRACED void copyWholeTile(const QImage& sheet, int left, int top, QImage& target, int x,
                                     int y) {
    uchar* pixels = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (int row = 0; row < TileSheet::kTileSize; ++row)
        std::memcpy(reinterpret_cast<QRgb*>(pixels + bytesPerLine * (y + row)) + x,
                    reinterpret_cast<const QRgb*>(sheet.constScanLine(top + row)) + left,
                    TileSheet::kTileSize * sizeof(QRgb));
}

// Part of the tile may still lie on a small sheet; the rest gets one plain colour (all of it
// for a tile number below 0).
TARNWICK_UNTRACED void copyPartOfTile(const QImage& sheet, int n, int left, int top, QImage& target,
                                      int x, int y) {
    uchar* pixels = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (int row = 0; row < TileSheet::kTileSize; ++row) {
        auto* line = reinterpret_cast<QRgb*>(pixels + bytesPerLine * (y + row)) + x;
        for (int column = 0; column < TileSheet::kTileSize; ++column) {
            const int sx = left + column;
            const int sy = top + row;
            line[column] = (n >= 0 && sx < sheet.width() && sy < sheet.height())
                               ? sheet.pixel(sx, sy)
                               : TileSheet::kMissingTileColour;
        }
    }
}

} // namespace

void TileSheet::copyTile(int n, QImage& tile) const {
    if (tile.size() != QSize(kTileSize, kTileSize) || tile.format() != QImage::Format_RGB32)
        tile = QImage(kTileSize, kTileSize, QImage::Format_RGB32);
    drawTile(n, tile, 0, 0);
}

void TileSheet::drawTile(int n, QImage& target, int x, int y) const {
    Q_ASSERT(target.format() == QImage::Format_RGB32 &&
             target.rect().contains(QRect(x, y, kTileSize, kTileSize)));
    const int left = kTileSize * (n % kTilesPerRow);
    const int top = kTileSize * (n / kTilesPerRow);
    if (n >= 0 && left + kTileSize <= picture_.width() && top + kTileSize <= picture_.height())
        copyWholeTile(picture_, left, top, target, x, y);
    else
        copyPartOfTile(picture_, n, left, top, target, x, y);
}

namespace {

// The file's identity and state; empty when it cannot be told (the sheet is read then).
QByteArray fileStamp(const QString& path) {
    struct stat info {};
    if (::stat(nativeFileName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const std::int64_t values[] = {
        std::int64_t(info.st_dev),          std::int64_t(info.st_ino),
        std::int64_t(info.st_size),         std::int64_t(info.st_mtim.tv_sec),
        std::int64_t(info.st_mtim.tv_nsec), std::int64_t(info.st_ctim.tv_sec),
        std::int64_t(info.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(values), sizeof values);
}

} // namespace

std::optional<QString> TileSheetCache::load(const QString& path, TileSheet& sheet) {
    const QByteArray stamp = fileStamp(path);
    if (!stamp.isEmpty()) {
        const auto known = entries_.constFind(path);
        if (known != entries_.constEnd() && known->stamp == stamp) {
            sheet = known->sheet;
            return std::nullopt;
        }
    }
    TileSheet loaded;
    if (auto problem = loaded.load(path)) {
        entries_.remove(path);
        return problem;
    }
    if (!stamp.isEmpty())
        entries_.insert(path, {stamp, loaded});
    sheet = std::move(loaded);
    return std::nullopt;
}

} // namespace tarnwick
