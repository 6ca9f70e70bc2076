/*
 * Draws the event view's picture only when it is first asked for. The constructor builds the three
 * icons once, each a letter over a gradient. `update` keeps the map's look and the pixel position
 * of every event, taken in the order of `EventTables::kKinds`. `picture` then draws the map's
 * blocks into memory reused from the last map and blends each pending icon over them. The pending
 * look and icon list are cleared as they are drawn, so each is drawn only once.
 */
#include "core/pictures/event_picture.h"

#include "core/pictures/gradient.h"
#include "core/pictures/map_picture.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {
namespace {

constexpr int kIconSize = EventPicture::kCellPixels;

// Five by seven pixel letters, drawn three times as large. Made by the program, so that the
// icons look the same on every system, fonts or not.
using Glyph = std::array<const char*, 7>;
constexpr Glyph kLetterW = {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"};
constexpr Glyph kLetterS = {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."};
constexpr Glyph kLetterP = {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."};

QImage makeIcon(QColor top, QColor bottom, const Glyph& glyph) {
    QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
    for (int y = 0; y < kIconSize; ++y) {
        const QRgb colour = gradientColor(y, kIconSize - 1, top, bottom).rgb();
        std::fill_n(reinterpret_cast<QRgb*>(icon.scanLine(y)), kIconSize, colour);
    }
    constexpr int scale = 3;
    // This centres the glyph: 5 × 3 = 15 pixels wide gives left (32 − 15) / 2 = 8, and 7 × 3 = 21
    // pixels tall gives upper 5.
    constexpr int left = (kIconSize - 5 * scale) / 2;
    constexpr int upper = (kIconSize - 7 * scale) / 2;
    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb shadow = qRgb(0, 0, 0);
    // The black copy goes first, one pixel down and to the right, and the yellow letter covers it,
    // leaving a shadow at the lower right.
    for (const auto& [offset, colour] : {std::pair{1, shadow}, std::pair{0, yellow}}) {
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column) {
                if (glyph[static_cast<size_t>(row)][column] != 'X')
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        icon.setPixel(left + column * scale + dx + offset,
                                      upper + row * scale + dy + offset, colour);
            }
    }
    return icon;
}

int blend(int icon, int map) {
    constexpr int alpha = EventPicture::kIconAlpha;
    // The + 127 rounds to the nearest integer. A white icon channel over black map gives (255 ×
    // 150 + 127) / 255 = 150.
    return (icon * alpha + map * (255 - alpha) + 127) / 255;
}

} // namespace

EventPicture::EventPicture()
    : icons_{makeIcon(QColor(255, 0, 255), QColor(0, 0, 255), kLetterW),
             makeIcon(QColor(255, 0, 0), QColor(255, 165, 0), kLetterS),
             makeIcon(QColor(154, 205, 50), QColor(0, 255, 255), kLetterP)} {}

void EventPicture::update(std::shared_ptr<const MapLook> look, const EventTables& tables) {
    look_ = std::move(look);
    iconsToDraw_.clear();
    picture_ = QImage();
    // The size stays empty when no look is given or the map has no cells, and then nothing is
    // queued.
    size_ = look_ ? QSize(look_->width * kBlockPixels, look_->height * kBlockPixels) : QSize();
    if (size_.isEmpty())
        return;
    for (const EventKind kind : EventTables::kKinds)
        for (int number = 1; number <= tables.count(kind); ++number) {
            const EventRef event{kind, number};
            iconsToDraw_.push_back(
                {kCellPixels * tables.x(event), kCellPixels * tables.y(event), kind});
        }
}

void EventPicture::release() {
    look_.reset();
    iconsToDraw_.clear();
    picture_ = QImage();
    size_ = QSize();
}

const QImage& EventPicture::picture() const {
    if (look_) {
        // Moving the look out marks the map as drawn. Later calls only add new icons, and the
        // shared block images can be freed once other holders drop them.
        const std::shared_ptr<const MapLook> look = std::move(look_);
        look_.reset();
        picture_ = buffer_.picture(size_);
        for (int row = 0; row < look->height; ++row)
            for (int column = 0; column < look->width; ++column) {
                // A cell value v shows slot v − 1, so cell 0 gives slot −1 and is drawn in the
                // plain colour.
                const int slot = look->cells.cell(row * look->width + column) - 1;
                // A cell past the tileset's slots, or on an empty one, shows the plain colour.
                const bool held = slot >= 0 && slot < BlockImageCache::kSlotCount &&
                                  !look->blocks[static_cast<size_t>(slot)].isNull();
                const QImage* block = held ? &look->blocks[static_cast<size_t>(slot)] : nullptr;
                drawBlockSquare(picture_, column * kBlockPixels, row * kBlockPixels, block,
                                look->grid);
            }
    }
    for (const PlacedIcon& placed : iconsToDraw_)
        drawIcon(placed.left, placed.top, icon(placed.kind));
    // Without this, a second call would blend the same icons again and darken them.
    iconsToDraw_.clear();
    return picture_;
}

void EventPicture::drawIcon(int left, int top, const QImage& icon) const {
    Q_ASSERT(picture_.format() == QImage::Format_RGB32);
    // The icon is clipped to the picture, so an event near the right or bottom edge draws only its
    // visible part.
    const int firstRow = std::max(top, 0);
    const int lastRow = std::min(top + kIconSize, picture_.height());
    const int firstColumn = std::max(left, 0);
    const int lastColumn = std::min(left + kIconSize, picture_.width());
    for (int y = firstRow; y < lastRow; ++y) {
        auto* target = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        // The icon row matching picture row y is y − top, and the icon column is x − left.
        const auto* source = reinterpret_cast<const QRgb*>(icon.constScanLine(y - top));
        for (int x = firstColumn; x < lastColumn; ++x) {
            const QRgb over = source[x - left];
            const QRgb under = target[x];
            target[x] = qRgb(blend(qRed(over), qRed(under)), blend(qGreen(over), qGreen(under)),
                             blend(qBlue(over), qBlue(under)));
        }
    }
}

} // namespace tarnwick
