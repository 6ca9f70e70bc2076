#pragma once

#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/view/view_zoom.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>

namespace tarnwick {

// What the windows show of the map besides the map itself: the zoom, the outlined cell, the
// keyboard cursors of the map and event views, the selected cells, the block chosen for
// painting, the selected event and the slots chosen on the encounter page. It belongs to the
// windows, not to the map: choosing another map keeps the zoom, the chosen block and the slots.
class MapViewState : public QObject {
    Q_OBJECT
public:
    explicit MapViewState(QObject* parent = nullptr) : QObject(parent) {}

    ViewZoom& zoom() { return zoom_; }
    const ViewZoom& zoom() const { return zoom_; }

    // The outlined cell of the map view (under the pointer, or the keyboard's), or nullopt.
    std::optional<QPoint> hoveredCell() const { return hoveredCell_; }
    void setHoveredCell(std::optional<QPoint> cell);
    // Where the arrow keys start on the map view: the last cell pressed, hovered or stepped to.
    QPoint mapCursor() const { return mapCursor_; }
    void setMapCursor(QPoint cell) { mapCursor_ = cell; }

    // The event view's step cursor: it follows the last press or drag, and is drawn only while
    // the keyboard is used on that view (from a key, or Tab into it, to the next press).
    QPoint eventCursor() const { return eventCursor_; }
    void setEventCursor(QPoint step, bool byKey);
    bool eventCursorShown() const { return eventKeyUsed_; }

    // The selected cells (columns and rows); empty when there is none.
    QRect cellSelection() const { return cellSelection_; }
    void setCellSelection(const QRect& cells);

    std::int32_t selectedBlock() const { return selectedBlock_; }
    void setSelectedBlock(std::int32_t block);
    // The palette should scroll so that this block shows (a pick).
    void requestPaletteScroll(std::int32_t block);

    EventRef selectedEvent() const { return selectedEvent_; }
    // A press or a step selected this event (kind None: an empty cell).
    void selectEvent(const EventRef& event);

    // The slot (1 to 7) chosen in a time of day's list, 0 before the first choice; it stays
    // when another map is chosen.
    int selectedSlot(TimeOfDay time) const { return selectedSlots_[index(time)]; }
    // What the time of day's level box shows (1 to 255).
    int levelShown(TimeOfDay time) const { return levelsShown_[index(time)]; }
    void setSelectedSlot(TimeOfDay time, int k) { selectedSlots_[index(time)] = k; }
    void setLevelShown(TimeOfDay time, int level) { levelsShown_[index(time)] = level; }
    void showSlotChosen(TimeOfDay time) { Q_EMIT encounterSlotChosen(time); }

    // Another map: no cell is outlined or selected, and the cursors start again at the top.
    void resetForMap();

Q_SIGNALS:
    // The outlines and floating cells drawn over the map view changed.
    void overlayChanged();
    void selectedBlockChanged();
    void paletteScrollRequested(int y);
    void eventSelected(const EventRef& event);
    void eventCursorChanged();
    // A slot was chosen: its species and level boxes show it.
    void encounterSlotChosen(TimeOfDay time);

private:
    static size_t index(TimeOfDay time) { return static_cast<size_t>(time); }

    ViewZoom zoom_;
    std::optional<QPoint> hoveredCell_;
    QPoint mapCursor_;
    QPoint eventCursor_;
    bool eventKeyUsed_ = false;
    QRect cellSelection_;
    std::int32_t selectedBlock_ = 0;
    EventRef selectedEvent_;
    std::array<int, 3> selectedSlots_{};
    std::array<int, 3> levelsShown_{1, 1, 1};
};

} // namespace tarnwick
