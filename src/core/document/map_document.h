#pragma once

#include "core/document/current_map.h"
#include "core/edits/edit.h"
#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_grid.h"
#include "core/rom/rom_image.h"
#include "core/session/prompter.h"

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Config;

// The map being edited: its records, cells, events and encounters, and its history. Every
// change of them is an undoable step made here; the edits reach the state only through the
// narrow EditContext this class implements. It knows nothing of views, pointers or pictures:
// its signals say what changed.
class MapDocument : public QObject, public EditContext {
    Q_OBJECT
public:
    static const QString kTestingMap;
    static const QString kMapFileFilter;

    MapDocument(Config& config, Prompter& prompter, QObject* parent = nullptr);
    ~MapDocument() override;

    bool hasMap() const { return hasMap_; }
    const CurrentMap& map() const { return map_; }
    const MapGrid& cellGrid() const { return cells_; }
    const EventTables& eventTables() const { return events_; }
    const EncounterTables& encounterTables() const { return encounters_; }
    bool hasEncounters() const { return hasMap_ && map_.encounterAddress != 0; }
    bool contains(QPoint cell) const { return hasMap_ && map_.contains(cell.x(), cell.y()); }

    // The loaded ROM image, which the steps that move tables write into at once.
    void setRom(RomImage& rom) { rom_ = &rom; }

    // Makes `map` current with no cells read yet: the history is emptied.
    void setMap(const CurrentMap& map);
    // Reads the current map's cells, events and encounters from the ROM image, saying what is
    // cut short.
    void load(RomImage& rom);
    // Reads the event tables again (after a save or a rebuild).
    void loadEvents(RomImage& rom, bool reportShortTables);
    // No map is current (another data folder).
    void close();

    // The history: one undoable step per edit. Read only outside: pushes go through pushEdit.
    const QUndoStack& history() const { return history_; }
    QUndoStack& undoStack() { return history_; }
    void pushEdit(std::unique_ptr<Edit> edit);
    // Empties the history: the edits it held are gone or saved.
    void clearHistory();

    // Cells. `setCellLive` changes a cell as a stroke goes (not a step yet); `pushCellChanges`
    // makes changes one step. `setCells` gives the cells one value as one step named `caption`;
    // false when nothing changes.
    void setCellLive(int index, std::uint8_t value);
    bool pushCellChanges(const QString& caption, const QList<CellEdit::Change>& changes,
                         bool applied);
    bool setCells(const QList<int>& indices, std::uint8_t value, const QString& caption);
    // The cells holding the value of `start` that are connected to it through shared edges.
    QList<int> connectedRegion(int start) const;
    // Every cell holding `value`.
    QList<int> cellsOfValue(std::uint8_t value) const;
    // A cell of the map as the status bar names it: "X: 1 Y: 2 Block: 07 Offset: 1007".
    QString describeCell(int column, int row) const;

    // Events. A drag moves an event live and makes one step at its end.
    void moveEventLive(const EventRef& event, int x, int y);
    void pushEventChange(const QString& caption, const EventRef& event, const QByteArray& before,
                         int mergeKey);
    // The dialogs' edits of an event. Each changes byte `index` of the record (its low 8 bits)
    // only when the event is of `kind`, exists, and the byte is one its dialog edits.
    bool setEventByte(const EventRef& event, EventKind kind, int index, int value);
    bool setSignpostHiddenItem(const EventRef& event, bool hidden);
    bool setPersonHidden(const EventRef& event, bool hidden, int flag);
    bool setPersonFlag(const EventRef& event, int flag);
    // "Warp 3", "Person 1": an event as the history names it.
    static QString eventName(const EventRef& event);

    // Encounters: slot k (1 to 7) of a time of day.
    // The level a slot takes when its level box shows it, not a step of its own (the box shows
    // at least 1).
    void showSlotLevel(TimeOfDay time, int k, int level);
    bool setEncounterLevel(TimeOfDay time, int k, int level);
    bool setEncounterSpecies(TimeOfDay time, int k, int speciesIndex);
    struct EncounterRanges {
        int minSpecies = 1;
        int maxSpecies = 250;
        int minLevel = 20;
        int maxLevel = 70;
    };
    // "Randomize": fills all 21 slots, morning to night and slot 1 to 7, each with a level and
    // then a species drawn from the ranges, pausing after each slot. Refuses a reversed range.
    bool randomizeEncounters(const EncounterRanges& ranges);
    Randomizer& randomizer() { return randomizer_; }
    // How the randomizer pauses between slots (the page repaints); none in tests.
    void setPause(std::function<void(int)> pause) { pause_ = std::move(pause); }

    // "Save Map..." and "Load Map...": the cells, events and encounters in a map file. Both
    // need a map whose start offset is greater than 0 ("Huh?" otherwise).
    bool saveMapFile();
    bool loadMapFile();

    // Why the cells cannot be written into the ROM image, or nullopt.
    std::optional<QString> checkFits(const RomImage& rom) const;
    // The write-back of a save, in order: cells, events (read back), encounters.
    void writeBack(RomImage& rom);
    // The image as a save would write it, without touching the document.
    void writeInto(RomImage& rom) const;
    // After `length` bytes of the ROM image at `offset` changed without a step, the map's cells,
    // events and encounters among them take the new bytes.
    void takeRomBytes(RomImage& rom, std::int32_t offset, int length);

    // EditContext: what the history's steps change.
    MapGrid& cells() override { return cells_; }
    int cellCount() const override { return static_cast<int>(map_.cellCount()); }
    EventTables& events() override { return events_; }
    EncounterTables& encounters() override { return encounters_; }
    RomImage& romImage() override { return *rom_; }
    void eventTablesReplaced(const EventRef& selected) override;
    void cellsChanged(const QList<int>& indices) override;
    void eventChanged(const EventRef& event) override;
    void encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>& slots) override;
    void mapStateChanged() override;

Q_SIGNALS:
    // A map became current (its records), before its cells are read.
    void mapChanged();
    // The cells were read anew: the whole map changed.
    void cellsLoaded();
    void cellsEdited(const QList<int>& indices);
    // One cell of a stroke, as it is painted.
    void cellEdited(int index);
    // Cells, events and encounters all changed (a map file, its undo).
    void stateReplaced();
    // The event tables were read again: what the Events page shows may have changed.
    void eventTablesLoaded();
    // An event moved or changed: the event view is drawn again.
    void eventsEdited();
    // A step changed this event's record: it is the selected one.
    void eventStepApplied(const EventRef& event);
    void encountersLoaded();
    void encounterSlotChanged(TimeOfDay time, int k);
    // A step changed these slots; the last one is shown.
    void encounterStepApplied(TimeOfDay time, int k);
    // Around each push, so that the journal keeps a copy of exactly what was pushed.
    void aboutToPushEdit(const Edit& edit);
    void editPushed();
    void historyAboutToBeCleared();
    void historyCleared();

private:
    void pushEncounterChange(const QString& caption, const QByteArray& before, int mergeKey);
    bool isEvent(const EventRef& event, EventKind kind) const;

    Config& config_;
    Prompter& prompter_;
    QUndoStack history_;
    CurrentMap map_;
    bool hasMap_ = false;
    MapGrid cells_;
    EventTables events_;
    EncounterTables encounters_;
    Randomizer randomizer_;
    std::function<void(int)> pause_;
    RomImage* rom_ = nullptr;
    QString lastMapFile_; // offered again by "Load Map..."
};

} // namespace tarnwick
