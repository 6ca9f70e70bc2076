/*
 * Setters of the windows' view state that emit their signal only when the value really changes, so
 * redraws follow actual changes. selectEvent always emits. resetForMap clears the per-map outline,
 * selection and cursor, and keeps the zoom, the block and the slots.
 */
#include "core/view/map_view_state.h"

#include "core/pictures/block_image_cache.h"

namespace tarnwick {

void MapViewState::setHoveredCell(std::optional<QPoint> cell) {
    // A nullopt cell leaves the arrow keys' start where it was, so leaving the view keeps the last
    // cell.
    if (cell)
        mapCursor_ = *cell;
    if (cell == hoveredCell_)
        return;
    hoveredCell_ = cell;
    Q_EMIT overlayChanged();
}

void MapViewState::setEventCursor(QPoint step, bool byKey) {
    if (step == eventCursor_ && byKey == eventKeyUsed_)
        return;
    eventCursor_ = step;
    eventKeyUsed_ = byKey;
    Q_EMIT eventCursorChanged();
}

void MapViewState::setCellSelection(const QRect& cells) {
    if (cells == cellSelection_)
        return;
    cellSelection_ = cells;
    Q_EMIT overlayChanged();
}

void MapViewState::setSelectedBlock(std::int32_t block) {
    if (block == selectedBlock_)
        return;
    selectedBlock_ = block;
    Q_EMIT selectedBlockChanged();
}

void MapViewState::requestPaletteScroll(std::int32_t block) {
    // Blocks count from 1, so block k's top in the one-column palette is (k - 1) * kBlockSize;
    // block 1 gives 0.
    Q_EMIT paletteScrollRequested(BlockImageCache::kBlockSize * block -
                                  BlockImageCache::kBlockSize);
}

void MapViewState::selectEvent(const EventRef& event) {
    selectedEvent_ = event;
    Q_EMIT eventSelected(event);
}

void MapViewState::resetForMap() {
    // The signal is emitted only when something was drawn before, so switching maps with nothing
    // outlined causes no redraw.
    const bool shown = hoveredCell_ || !cellSelection_.isEmpty();
    hoveredCell_.reset();
    cellSelection_ = QRect();
    mapCursor_ = QPoint();
    if (shown)
        Q_EMIT overlayChanged();
}

} // namespace tarnwick
