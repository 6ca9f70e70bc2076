#pragma once

#include <QColor>
#include <QPainter>
#include <cstdint>

namespace tarnwick {

enum class GradientDirection : std::uint8_t { LeftToRight = 0, TopToBottom = 1 };

// The colour of line `i` of `n` + 1 lines from `start` (line 0) to `end` (line n): each component
// is start + i × (end − start) / n rounded half away from zero, modulo 256. n = 0 gives `start`.
QColor gradientColor(int i, int n, QColor start, QColor end);

// Fills the rectangle from (left, top) to (right, bottom) with one-pixel lines whose colour runs
// from `start` to `end`: direction 0 draws vertical lines at x = left … right, each covering
// y = top … bottom − 1; direction 1 draws horizontal lines at y = top … bottom, each covering
// x = left … right − 1. A negative extent or any other direction draws nothing.
void fillGradient(QPainter& painter, int left, int top, int right, int bottom, QColor start,
                  QColor end, std::uint8_t direction);

} // namespace tarnwick
