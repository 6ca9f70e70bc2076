#include "core/pictures/gradient.h"

#include <QRect>
#include <utility>

namespace tarnwick {

namespace {

// num / den rounded to the nearest integer, halves away from zero, in exact integer arithmetic:
// floating point would misround the exact halves (−127.5 must become −128).
std::int64_t roundedQuotient(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const std::int64_t magnitude = (2 * (num < 0 ? -num : num) + den) / (2 * den);
    return num < 0 ? -magnitude : magnitude;
}

int component(int i, int n, int start, int end) {
    const std::int64_t step = roundedQuotient(std::int64_t{i} * (end - start), n);
    // The sum wraps like a byte; it only leaves 0…255 for i outside 0…n.
    return static_cast<int>(((start + step) % 256 + 256) % 256);
}

// Pixels of a line from `from` to `to` along one axis: the start point up to, not including, the
// end point, in either direction. Returns the first pixel and the count.
std::pair<int, int> lineSpan(int from, int to) {
    if (from <= to)
        return {from, to - from};
    return {to + 1, from - to};
}

} // namespace

QColor gradientColor(int i, int n, QColor start, QColor end) {
    // The division by n is undefined for a single line; that line takes the start colour.
    if (n == 0)
        return QColor(start.red(), start.green(), start.blue());
    return QColor(component(i, n, start.red(), end.red()),
                  component(i, n, start.green(), end.green()),
                  component(i, n, start.blue(), end.blue()));
}

void fillGradient(QPainter& painter, int left, int top, int right, int bottom, QColor start,
                  QColor end, std::uint8_t direction) {
    const auto kind = static_cast<GradientDirection>(direction);
    if (kind != GradientDirection::LeftToRight && kind != GradientDirection::TopToBottom)
        return;
    const bool vertical = kind == GradientDirection::LeftToRight;
    const int n = vertical ? right - left : bottom - top;
    const auto [first, length] = vertical ? lineSpan(top, bottom) : lineSpan(left, right);
    if (n < 0 || length == 0)
        return;
    // One-pixel rectangles rather than drawLine: QPainter's lines include their end point, and
    // setting the pen would change the colour of text drawn afterwards.
    for (int i = 0; i <= n; ++i) {
        const QColor colour = gradientColor(i, n, start, end);
        const QRect line =
            vertical ? QRect(left + i, first, 1, length) : QRect(first, top + i, length, 1);
        painter.fillRect(line, colour);
    }
}

} // namespace tarnwick
