#pragma once

#include "core/event_tables.h"

#include <QImage>
#include <array>

namespace tarnwick {

// The event view's picture: a copy of the map picture with an icon on every event, warps first,
// then signposts, then people, so that the icon on top is the event a press hits.
class EventPicture {
public:
    static constexpr int kCellPixels = 32;
    // How opaque an icon is drawn, of 255: the map shows through it.
    static constexpr int kIconAlpha = 150;

    EventPicture();

    const QImage& picture() const { return picture_; }
    // The 32 × 32 icon of an event kind: a yellow letter on a shaded square.
    const QImage& icon(EventKind kind) const { return icons_[static_cast<size_t>(kind)]; }

    // Redraws the whole picture from the map picture and the tables.
    void update(const QImage& mapPicture, const EventTables& tables);

private:
    void drawIcon(int left, int top, const QImage& icon);

    std::array<QImage, 3> icons_;
    QImage picture_;
};

} // namespace tarnwick
