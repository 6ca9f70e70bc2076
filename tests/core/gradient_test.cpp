/*
 * Tests gradientColor, which picks the colour of line i of n between two colours, and
 * fillGradient, which paints a rectangle with one line per column (direction 0) or per row
 * (direction 1). Drawing goes onto a canvas filled with kSentinel, so any pixel still holding it
 * was not painted. The coverage cases give, for each pixel, the line index expected there, and the
 * test compares the pixel with gradientColor of that index.
 */
#include "core/pictures/gradient.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>
#include <vector>

using namespace tarnwick;

namespace {

const QColor kSentinel(12, 34, 56);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

// A canvas pre-filled with a colour no gradient below produces, so untouched pixels show.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kSentinel);
    return image;
}

QImage drawn(int width, int height, int left, int top, int right, int bottom, QColor start,
             QColor end, std::uint8_t direction) {
    QImage image = canvas(width, height);
    QPainter painter(&image);
    fillGradient(painter, left, top, right, bottom, start, end, direction);
    painter.end();
    return image;
}

std::vector<int> greens(const QImage& image, int x, int fromY, int toY) {
    std::vector<int> values;
    for (int y = fromY; y <= toY; ++y)
        values.push_back(image.pixelColor(x, y).green());
    return values;
}

} // namespace

TEST(GradientColor, RoundsHalvesAwayFromZeroAndWrapsLikeAByte) {
    struct Case {
        int i, n, start, end, expected;
    };
    // Each channel is start + (end − start) × i / n, rounded half away from zero and wrapped to a
    // byte. For example, 255 × 1 / 13 = 19.6 gives 20, and 255 + (−127.5) rounds to −128 and wraps
    // to 127.
    const Case cases[] = {
        {0, 13, 0, 255, 0},   {1, 13, 0, 255, 20},   {2, 13, 0, 255, 39},
        {6, 13, 0, 255, 118}, {13, 13, 0, 255, 255}, {1, 2, 255, 0, 127}, // −127.5 → −128
        {1, 2, 0, 255, 128},  {1, 2, 0, 1, 1},       {1, 2, 1, 0, 0},     // ±0.5 → ±1
        {1, 4, 0, 2, 1},      {1, 3, 0, 1, 0},       {2, 3, 0, 1, 1},
        {5, 5, 77, 77, 77},   {4, 2, 0, 200, 144}, // 400 wraps to 144
        {-1, 2, 0, 200, 156},                      // −100 wraps to 156
    };
    for (const Case& c : cases) {
        const QColor colour = gradientColor(c.i, c.n, QColor(c.start, 0, 0), QColor(c.end, 0, 0));
        EXPECT_EQ(colour.red(), c.expected)
            << "i=" << c.i << " n=" << c.n << " " << c.start << "->" << c.end;
        EXPECT_EQ(colour.green(), 0);
    }
}

TEST(GradientColor, SingleLineTakesTheStartColour) {
    // n = 0 would divide by zero, so the start colour is returned.
    EXPECT_EQ(gradientColor(0, 0, QColor(1, 2, 3), QColor(200, 100, 50)), QColor(1, 2, 3));
}

TEST(GradientFill, RedToWhiteItemOfThirteenPixels) {
    // Direction 1 from top 0 to bottom 13 paints rows 0–13, 14 lines numbered 0–13 with n = 13.
    // Columns run from 0 up to, but not including, right 4.
    const QImage image = drawn(4, 16, 0, 0, 4, 13, kRed, kWhite, 1);
    const std::vector<int> expected = {0,   20,  39,  59,  78,  98,  118,
                                       137, 157, 177, 196, 216, 235, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(greens(image, x, 0, 13), expected) << "x=" << x;
        for (int y = 0; y <= 13; ++y) {
            EXPECT_EQ(image.pixelColor(x, y).red(), 255);
            EXPECT_EQ(image.pixelColor(x, y).blue(), image.pixelColor(x, y).green());
        }
        EXPECT_EQ(image.pixelColor(x, 14), kSentinel) << "the last line is y = bottom";
    }
}

// Which pixels a call covers: every pixel is either the expected line's colour or untouched.
TEST(GradientFill, CoversExactlyTheStatedLines) {
    struct Case {
        const char* name;
        int left, top, right, bottom;
        std::uint8_t direction;
        // The line drawing pixel (x, y), or −1 for none.
        int (*lineAt)(int x, int y);
        int n;
    };
    const Case cases[] = {
        {"direction 0 on (0,0)-(10,5)", 0, 0, 10, 5, 0,
         [](int x, int y) { return x <= 10 && y <= 4 ? x : -1; }, 10},
        {"direction 1 on (2,1)-(6,4)", 2, 1, 6, 4, 1,
         [](int x, int y) { return x >= 2 && x <= 5 && y >= 1 && y <= 4 ? y - 1 : -1; }, 3},
        {"direction 0, right < left", 5, 0, 4, 5, 0, [](int, int) { return -1; }, 0},
        {"direction 1, bottom < top", 0, 5, 5, 4, 1, [](int, int) { return -1; }, 0},
        {"direction 2", 0, 0, 10, 5, 2, [](int, int) { return -1; }, 0},
        {"direction 255", 0, 0, 10, 5, 255, [](int, int) { return -1; }, 0},
        {"direction 0, top == bottom", 0, 3, 10, 3, 0, [](int, int) { return -1; }, 0},
        {"direction 0, n = 0", 4, 1, 4, 6, 0,
         [](int x, int y) { return x == 4 && y >= 1 && y <= 5 ? 0 : -1; }, 0},
        {"direction 1, n = 0", 1, 7, 9, 7, 1,
         [](int x, int y) { return y == 7 && x >= 1 && x <= 8 ? 0 : -1; }, 0},
        // A line drawn upwards covers its start point, not its end point.
        {"direction 0, bottom < top", 1, 6, 3, 2, 0,
         [](int x, int y) { return x >= 1 && x <= 3 && y >= 3 && y <= 6 ? x - 1 : -1; }, 2},
        {"partly outside the canvas", -3, -2, 3, 20, 0,
         [](int x, int) { return x <= 3 ? x + 3 : -1; }, 6},
    };
    const QColor start(10, 200, 0);
    const QColor end(250, 0, 90);
    for (const Case& c : cases) {
        const QImage image =
            drawn(13, 9, c.left, c.top, c.right, c.bottom, start, end, c.direction);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int line = c.lineAt(x, y);
                const QColor expected = line < 0 ? kSentinel : gradientColor(line, c.n, start, end);
                ASSERT_EQ(image.pixelColor(x, y), expected)
                    << c.name << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(GradientFill, EqualColoursGiveOneColour) {
    const QColor grey(100, 110, 120);
    const QImage image = drawn(8, 8, 0, 0, 7, 7, grey, grey, 0);
    // Row 7 is bottom, which direction 0 does not paint, so only rows 0–6 are checked.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x <= 7; ++x)
            ASSERT_EQ(image.pixelColor(x, y), grey) << x << ", " << y;
}

TEST(GradientFill, FollowsThePaintersTransformAndKeepsItsPen) {
    QImage image = canvas(12, 12);
    QPainter painter(&image);
    painter.translate(5, 3);
    const QPen pen(QColor(1, 2, 3), 1);
    painter.setPen(pen);
    // After the translation by (5, 3), the columns 0–2 and rows 0–3 land on pixels 5–7 and 3–6.
    fillGradient(painter, 0, 0, 2, 4, kBlue, kWhite, 0);
    // The painter's pen is the same after the call as before it.
    EXPECT_EQ(painter.pen(), pen);
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 3), kBlue);
    EXPECT_EQ(image.pixelColor(7, 6), kWhite);
    EXPECT_EQ(image.pixelColor(4, 3), kSentinel);
    EXPECT_EQ(image.pixelColor(8, 3), kSentinel);
    EXPECT_EQ(image.pixelColor(5, 7), kSentinel);
}
