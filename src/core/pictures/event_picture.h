#pragma once

#include "core/pictures/block_image_cache.h"
#include "core/pictures/large_picture.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_grid.h"

#include <QImage>
#include <array>
#include <memory>
#include <vector>

namespace tarnwick {

// The event view's picture: the map as it looked at the last update, with an icon on every
// event, warps first, then signposts, then people, so that the icon on top is the event a press
// hits.
class EventPicture {
public:
    static constexpr int kCellPixels = 32;
    // How opaque an icon is drawn, of 255: the map shows through it.
    static constexpr int kIconAlpha = 150;

    // What the map looks like: enough to draw it again (the block images are shared, not
    // copied).
    struct MapLook {
        int width = 0; // in cells
        int height = 0;
        MapGrid cells;
        // The tileset's block image of each slot (null where it has none).
        std::array<QImage, BlockImageCache::kSlotCount> blocks;
        bool grid = false;
    };

    EventPicture();

    const QImage& picture() const;
    // The picture's size, without drawing it.
    QSize size() const { return size_; }
    // The 32 × 32 icon of an event kind: a yellow letter on a shaded square.
    const QImage& icon(EventKind kind) const { return icons_[static_cast<size_t>(kind)]; }

    // The picture is of the map as `look` shows it and the tables as they are now. It is drawn
    // when first asked for, often never: at start the Events page is hidden.
    void update(std::shared_ptr<const MapLook> look, const EventTables& tables);
    // No picture until the next update.
    void release();

private:
    struct PlacedIcon {
        int left;
        int top;
        EventKind kind;
    };

    void drawIcon(int left, int top, const QImage& icon) const;

    std::array<QImage, 3> icons_;
    QSize size_;
    // Until the picture is drawn: the map's look and the icons to put on it.
    mutable std::shared_ptr<const MapLook> look_;
    mutable std::vector<PlacedIcon> iconsToDraw_;
    mutable QImage picture_;
    // The memory of the picture, kept from one map to the next.
    mutable LargePictureBuffer buffer_;
};

} // namespace tarnwick
