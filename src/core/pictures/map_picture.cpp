#include "core/pictures/map_picture.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {
namespace {

// Both pictures are 32-bit; scanlines are copied directly because this runs for every cell of
// every redraw.
void fillSquare(QImage& picture, int x, int y, QRgb colour) {
    const int left = std::max(x, 0);
    const int right = std::min(x + kBlockPixels, picture.width());
    for (int row = std::max(y, 0); row < std::min(y + kBlockPixels, picture.height()); ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        std::fill(line + left, line + right, colour);
    }
}

} // namespace

void drawBlockImage(QImage& picture, int x, int y, const QImage& block) {
    Q_ASSERT(picture.format() == QImage::Format_RGB32 && block.format() == QImage::Format_RGB32);
    const int left = std::max(x, 0);
    const int right = std::min(x + block.width(), picture.width());
    if (left >= right)
        return;
    for (int row = std::max(y, 0); row < std::min(y + block.height(), picture.height()); ++row)
        std::memcpy(reinterpret_cast<QRgb*>(picture.scanLine(row)) + left,
                    reinterpret_cast<const QRgb*>(block.constScanLine(row - y)) + (left - x),
                    static_cast<size_t>(right - left) * sizeof(QRgb));
}

void drawSquareOutline(QImage& picture, int x, int y) {
    const QRgb black = 0xFF000000;
    const int last = kBlockPixels - 1;
    for (int i = 0; i < kBlockPixels; ++i) {
        for (const QPoint point : {QPoint(x + i, y), QPoint(x + i, y + last), QPoint(x, y + i),
                                   QPoint(x + last, y + i)}) {
            if (picture.valid(point))
                reinterpret_cast<QRgb*>(picture.scanLine(point.y()))[point.x()] = black;
        }
    }
}

void drawBlockSquare(QImage& picture, int x, int y, const QImage* block, bool grid) {
    if (block)
        drawBlockImage(picture, x, y, *block);
    else
        fillSquare(picture, x, y, kEmptySquareColour);
    if (grid)
        drawSquareOutline(picture, x, y);
}

} // namespace tarnwick
