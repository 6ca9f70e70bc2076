#include "core/pictures/bitmap_file.h"

#include <QBuffer>
#include <QHash>
#include <QtEndian>
#include <cstring>

namespace tarnwick {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;

void put16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}
void put32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}

} // namespace

namespace {

// A file with its headers and every pixel byte `fill`. Reserved fields, resolution, colour
// counts and row padding are zero.
QByteArray bitmap24File(int width, int height, qsizetype paddedRowBytes, char fill) {
    const qsizetype rowBytes = 3 * qsizetype{width};
    const qsizetype pixelDataSize = paddedRowBytes * height;
    const qsizetype fileSize = kPixelDataOffset + pixelDataSize;
    // The header fields are 32 bits wide.
    Q_ASSERT(fileSize <= qsizetype{0xFFFFFFFF});
    QByteArray file(fileSize, fill);
    char* header = file.data();
    std::memset(header, 0, kPixelDataOffset);
    if (fill != '\0' && paddedRowBytes > rowBytes)
        for (int y = 0; y < height; ++y)
            std::memset(header + kPixelDataOffset + paddedRowBytes * y + rowBytes, 0,
                        static_cast<size_t>(paddedRowBytes - rowBytes));
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, static_cast<quint32>(fileSize));
    put32(header + 10, kPixelDataOffset);

    char* info = header + kFileHeaderSize;
    put32(info + 0, kInfoHeaderSize);
    put32(info + 4, static_cast<quint32>(width));
    put32(info + 8, static_cast<quint32>(height)); // positive: rows stored bottom-up
    put16(info + 12, 1);                           // planes
    put16(info + 14, 24);                          // bits per pixel
    put32(info + 20, static_cast<quint32>(pixelDataSize));
    return file;
}

qsizetype paddedRowBytes(int width) {
    return (3 * qsizetype{width} + 3) & ~qsizetype{3};
}

} // namespace

QByteArray encodeBitmap24(const QImage& picture) {
    // BGR888 already holds each pixel as blue, green, red: a row is one copy.
    const QImage pixels = picture.convertToFormat(QImage::Format_BGR888);
    const int width = pixels.width();
    const int height = pixels.height();
    const qsizetype rowBytes = 3 * qsizetype{width};
    const qsizetype padded = paddedRowBytes(width);
    QByteArray file = bitmap24File(width, height, padded, '\0');
    char* row = file.data() + kPixelDataOffset;
    for (int y = height - 1; y >= 0; --y, row += padded)
        std::memcpy(row, pixels.constScanLine(y), static_cast<size_t>(rowBytes));
    return file;
}

Bitmap24::Bitmap24(int width, int height)
    : file_(bitmap24File(width, height, paddedRowBytes(width), '\xFF')),
      rowBytes_(paddedRowBytes(width)),
      topRow_(height > 0 ? file_.data() + kPixelDataOffset + rowBytes_ * (height - 1) : nullptr) {}

namespace {

// The picture with a colour table when it has at most 256 colours (map pictures have a few
// dozen): a third of the bytes to filter and compress. A null image when it has more.
QImage indexedCopy(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    QHash<QRgb, uchar> indices;
    QRgb last = 0;
    uchar lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = from[x] | 0xFF000000;
            // Runs of one colour are the rule: the last one is looked up first.
            if (!haveLast || colour != last) {
                auto found = indices.constFind(colour);
                if (found == indices.constEnd()) {
                    if (colours.size() == 256)
                        return QImage();
                    found = indices.insert(colour, static_cast<uchar>(colours.size()));
                    colours.append(colour);
                }
                last = colour;
                lastIndex = *found;
                haveLast = true;
            }
            to[x] = lastIndex;
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

} // namespace

QByteArray encodeSmallPng(const QImage& picture) {
    const QImage indexed = indexedCopy(picture);
    if (indexed.isNull())
        return encodePng(picture, 80);
    QByteArray bytes;
    bytes.reserve(indexed.sizeInBytes() / 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    indexed.save(&buffer, "PNG", 80);
    return bytes;
}

QByteArray encodePng(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG", quality);
    return bytes;
}

} // namespace tarnwick
