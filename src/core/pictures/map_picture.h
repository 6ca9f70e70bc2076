#pragma once

#include <QImage>

namespace tarnwick {

// What a square without a block image shows on the map view.
inline constexpr QRgb kEmptySquareColour = 0xFF1E2328;
inline constexpr int kBlockPixels = 64;

// Draws a 64 × 64 block image (or the empty colour for nullptr) with its top-left corner at
// (x, y), then the one-pixel black outline along the square's own border pixels when `grid`.
void drawBlockSquare(QImage& picture, int x, int y, const QImage* block, bool grid);
// Only the outline, for squares whose picture stays as it is.
void drawSquareOutline(QImage& picture, int x, int y);
// Copies a block image into the picture, clipped to it.
void drawBlockImage(QImage& picture, int x, int y, const QImage& block);

} // namespace tarnwick
