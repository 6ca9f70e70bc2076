#include "core/pictures/map_picture.h"

#include "core/untraced.h"

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnwick {
namespace {

// Both pictures are 32-bit; rows are reached through the pixels' address and the row length,
// taken once, because this runs for every cell of every redraw (asking the picture for each
// row would check at every row that it is not shared).
TARNWICK_UNTRACED QRgb* rowOf(uchar* pixels, qsizetype bytesPerLine, int row) {
    return reinterpret_cast<QRgb*>(pixels + bytesPerLine * row);
}

// Copies a row of a block image into a picture. A map picture is far larger than the caches,
// and a row written through them is first read from memory; where both rows lie on 16-byte
// boundaries it is written past the caches instead, which halves what a map's drawing moves.
TARNWICK_UNTRACED void copyRow(QRgb* target, const QRgb* source, size_t bytes) {
#if defined(__SSE2__)
    constexpr std::uintptr_t kAlignment = 16;
    if ((reinterpret_cast<std::uintptr_t>(target) | reinterpret_cast<std::uintptr_t>(source) |
         bytes) %
            kAlignment ==
        0) {
        auto* to = reinterpret_cast<__m128i*>(target);
        const auto* from = reinterpret_cast<const __m128i*>(source);
        for (size_t i = 0; i < bytes / kAlignment; ++i)
            _mm_stream_si128(to + i, _mm_load_si128(from + i));
        return;
    }
#endif
    std::memcpy(target, source, bytes);
}

TARNWICK_UNTRACED void fillSquare(QImage& picture, int x, int y, QRgb colour) {
    const int left = std::max(x, 0);
    const int right = std::min(x + kBlockPixels, picture.width());
    const int bottom = std::min(y + kBlockPixels, picture.height());
    if (left >= right || std::max(y, 0) >= bottom)
        return;
    uchar* pixels = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    // The first row is filled, the others copied from it.
    const int top = std::max(y, 0);
    QRgb* first = rowOf(pixels, bytesPerLine, top) + left;
    std::fill(first, first + (right - left), colour);
    for (int row = top + 1; row < bottom; ++row)
        std::memcpy(rowOf(pixels, bytesPerLine, row) + left, first,
                    static_cast<size_t>(right - left) * sizeof(QRgb));
}

} // namespace

TARNWICK_UNTRACED void drawBlockImage(QImage& picture, int x, int y, const QImage& block) {
    Q_ASSERT(picture.format() == QImage::Format_RGB32 && block.format() == QImage::Format_RGB32);
    const int left = std::max(x, 0);
    const int right = std::min(x + block.width(), picture.width());
    const int bottom = std::min(y + block.height(), picture.height());
    if (left >= right || std::max(y, 0) >= bottom)
        return;
    uchar* pixels = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const uchar* source = block.constBits();
    const qsizetype sourceBytesPerLine = block.bytesPerLine();
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(QRgb);
    for (int row = std::max(y, 0); row < bottom; ++row)
        copyRow(rowOf(pixels, bytesPerLine, row) + left,
                reinterpret_cast<const QRgb*>(source + sourceBytesPerLine * (row - y)) + (left - x),
                rowBytes);
#if defined(__SSE2__)
    // The rows written past the caches are in memory before anything after this is.
    _mm_sfence();
#endif
}

TARNWICK_UNTRACED void drawSquareOutline(QImage& picture, int x, int y) {
    const QRgb black = 0xFF000000;
    const int last = kBlockPixels - 1;
    const QRect square = QRect(x, y, kBlockPixels, kBlockPixels).intersected(picture.rect());
    if (square.isEmpty())
        return;
    uchar* pixels = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    // The top and bottom rows, then the left and right columns, where they lie in the picture.
    for (const int row : {y, y + last})
        if (row >= square.top() && row <= square.bottom())
            std::fill(rowOf(pixels, bytesPerLine, row) + square.left(),
                      rowOf(pixels, bytesPerLine, row) + square.right() + 1, black);
    for (int row = square.top(); row <= square.bottom(); ++row)
        for (const int column : {x, x + last})
            if (column >= square.left() && column <= square.right())
                rowOf(pixels, bytesPerLine, row)[column] = black;
}

TARNWICK_UNTRACED void drawBlockSquare(QImage& picture, int x, int y, const QImage* block,
                                       bool grid) {
    if (block)
        drawBlockImage(picture, x, y, *block);
    else
        fillSquare(picture, x, y, kEmptySquareColour);
    if (grid)
        drawSquareOutline(picture, x, y);
}

} // namespace tarnwick
