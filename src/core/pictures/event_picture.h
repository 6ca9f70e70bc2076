#pragma once

#include "core/pictures/large_picture.h"
#include "core/rom/event_tables.h"

#include <QImage>
#include <array>
#include <vector>

namespace tarnwick {

// The event view's picture: a copy of the map picture with an icon on every event, warps first,
// then signposts, then people, so that the icon on top is the event a press hits.
class EventPicture {
public:
    static constexpr int kCellPixels = 32;
    // How opaque an icon is drawn, of 255: the map shows through it.
    static constexpr int kIconAlpha = 150;

    EventPicture();

    const QImage& picture() const;
    // The picture's size, without drawing its icons.
    QSize size() const { return picture_.size(); }
    // The 32 × 32 icon of an event kind: a yellow letter on a shaded square.
    const QImage& icon(EventKind kind) const { return icons_[static_cast<size_t>(kind)]; }

    // Redraws the whole picture from the map picture and the tables as they are now.
    void update(const QImage& mapPicture, const EventTables& tables);
    // Lets go of the map picture's pixels until the next update, so that a map picture about to
    // be drawn anew is not copied for this one first.
    void release();

private:
    struct PlacedIcon {
        int left;
        int top;
        EventKind kind;
    };

    void drawIcon(int left, int top, const QImage& icon) const;

    std::array<QImage, 3> icons_;
    // The icons are drawn when the picture is first asked for, often never: at start the
    // Events page is hidden, and copying a map-sized picture costs more than the rest of
    // choosing a map. Until then picture_ shares the map picture's pixels, which a later change
    // of the map picture leaves alone (QImage copies on write), so the picture still shows the
    // map as it was at the update.
    mutable QImage picture_;
    mutable std::vector<PlacedIcon> iconsToDraw_;
    // The memory of the picture once it has its own pixels, kept from one map to the next.
    mutable LargePictureBuffer buffer_;
};

} // namespace tarnwick
