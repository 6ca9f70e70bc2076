// The current map: reading it, its history, its cells and the write-back of a save.
#include "core/document/map_document.h"

#include "core/config/config.h"
#include "core/rom/hex_text.h"
#include "core/rom/map_file.h"
#include "core/rom/safe_file.h"

#include <algorithm>

namespace tarnwick {

const QString MapDocument::kTestingMap = QStringLiteral("Testing map");
const QString MapDocument::kMapFileFilter =
    QStringLiteral("Maps (*.map)|*.map|All Files (*.*)|*.*");

MapDocument::MapDocument(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent), config_(config), prompter_(prompter) {}

// The history empties itself as it goes; nothing follows it then.
MapDocument::~MapDocument() {
    // Cutting the stack's signals first keeps its clearing during destruction from reaching
    // receivers that expect a whole document.
    history_.disconnect();
}

void MapDocument::setMap(const CurrentMap& map) {
    // The history is the map's: its steps name cells and events of this map only.
    clearHistory();
    map_ = map;
    hasMap_ = true;
    Q_EMIT mapChanged();
}

void MapDocument::load(RomImage& rom) {
    // Each part is followed by its own signal, so views redraw the cells before the events and
    // encounters are read.
    cells_.load(rom, map_.startOffset, static_cast<int>(map_.cellCount()));
    Q_EMIT cellsLoaded();
    loadEvents(rom, true);
    const std::int32_t address = map_.encounterAddress;
    // load returns how many encounter bytes lay outside the image; address 0 means the map has no
    // encounters, so no warning is given then.
    const int missing = encounters_.load(rom, address);
    if (address != 0 && missing > 0)
        prompter_.warning(QStringLiteral("The wild Pok\u00E9mon data of the map \"%1\" at offset "
                                         "%2 reaches outside the ROM image, which is %3 bytes "
                                         "long: %4 of its %5 bytes are missing. Their slots show "
                                         "as empty, and only the bytes inside the ROM are saved.")
                              .arg(map_.name)
                              .arg(address)
                              .arg(rom.size())
                              .arg(missing)
                              .arg(EncounterTables::kBytes));
    Q_EMIT encountersLoaded();
}

void MapDocument::loadEvents(RomImage& rom, bool reportShortTables) {
    // load returns a description of what was cut short, or nothing; the warning is shown only when
    // the caller asks for it.
    const auto shortened = events_.load(rom, config_.eventLocation(map_.name));
    if (shortened && reportShortTables)
        prompter_.warning(QStringLiteral("The event tables of the map \"%1\" are cut short, so "
                                         "only the records that can be read are shown and "
                                         "saved: %2.")
                              .arg(map_.name, *shortened));
    Q_EMIT eventTablesLoaded();
    Q_EMIT eventsEdited();
}

void MapDocument::close() {
    // Every part is reset and every signal emitted, so each view sees the empty state.
    clearHistory();
    hasMap_ = false;
    map_ = CurrentMap();
    cells_ = MapGrid();
    events_ = EventTables();
    encounters_ = EncounterTables();
    Q_EMIT mapChanged();
    Q_EMIT cellsLoaded();
    Q_EMIT eventsEdited();
    Q_EMIT eventTablesLoaded();
    Q_EMIT encountersLoaded();
}

void MapDocument::pushEdit(std::unique_ptr<Edit> edit) {
    // Listeners see the step before QUndoStack::push runs its redo; release hands ownership to the
    // stack, which deletes the step.
    Q_EMIT aboutToPushEdit(*edit);
    history_.push(edit.release());
    Q_EMIT editPushed();
}

void MapDocument::clearHistory() {
    // The signals around the clear let listeners drop whatever refers to the steps being deleted.
    Q_EMIT historyAboutToBeCleared();
    history_.clear();
    Q_EMIT historyCleared();
}

void MapDocument::setCellLive(int index, std::uint8_t value) {
    // No step is made here; a later pushCellChanges with applied set can record the stroke without
    // setting the cells again.
    cells_.setCell(index, value);
    Q_EMIT cellEdited(index);
}

bool MapDocument::pushCellChanges(const QString& caption, const QList<CellEdit::Change>& changes,
                                  bool applied) {
    // An empty list makes no step, so the history gets no entry that does nothing.
    if (changes.isEmpty())
        return false;
    pushEdit(std::make_unique<CellEdit>(*this, caption, changes, applied));
    return true;
}

bool MapDocument::setCells(const QList<int>& indices, std::uint8_t value, const QString& caption) {
    QList<CellEdit::Change> changes;
    // Cells that already hold the value are left out: setting three cells to 07 when one already
    // holds 07 gives two changes.
    for (const int index : indices)
        if (cells_.cell(index) != value)
            changes.append({index, cells_.cell(index), value});
    // Pushed unapplied: the step itself sets the cells.
    return pushCellChanges(caption, changes, false);
}

QList<int> MapDocument::connectedRegion(int start) const {
    const int count = static_cast<int>(map_.cellCount());
    if (start < 0 || start >= count)
        return {};
    const std::uint8_t value = cells_.cell(start);
    const int width = map_.width;
    // A cell is marked when queued, so each cell enters pending once and the region has no
    // repeats.
    std::vector<bool> seen(static_cast<size_t>(count), false);
    QList<int> region;
    QList<int> pending{start};
    seen[static_cast<size_t>(start)] = true;
    while (!pending.isEmpty()) {
        // Taking from the end makes this a depth-first flood; the result's order follows that
        // walk, not index order.
        const int index = pending.takeLast();
        region.append(index);
        const int column = index % width;
        // Left and right stop at the row's edges so index ± 1 cannot wrap into the next row (width
        // 4: index 4 has no left neighbour, though 3 exists); up and down are checked against 0
        // and count below.
        const int neighbours[] = {column > 0 ? index - 1 : -1, column + 1 < width ? index + 1 : -1,
                                  index - width, index + width};
        for (const int next : neighbours)
            if (next >= 0 && next < count && !seen[static_cast<size_t>(next)] &&
                cells_.cell(next) == value) {
                seen[static_cast<size_t>(next)] = true;
                pending.append(next);
            }
    }
    return region;
}

QList<int> MapDocument::cellsOfValue(std::uint8_t value) const {
    QList<int> cells;
    // Scans in index order, so the result is sorted.
    for (int index = 0; index < map_.cellCount(); ++index)
        if (cells_.cell(index) == value)
            cells.append(index);
    return cells;
}

QString MapDocument::describeCell(int column, int row) const {
    // No range check: column and row must lie inside the map. The offset is widened to 64 bits
    // before the index is added.
    const int index = row * map_.width + column;
    return QStringLiteral("X: %1 Y: %2 Block: %3 Offset: %4")
        .arg(column)
        .arg(row)
        .arg(hexText(cells_.cell(index), 2))
        .arg(hexText(std::int64_t{map_.startOffset} + index, 2));
}

void MapDocument::cellsChanged(const QList<int>& indices) {
    Q_EMIT cellsEdited(indices);
}

void MapDocument::eventChanged(const EventRef& event) {
    Q_EMIT eventsEdited();
    Q_EMIT eventStepApplied(event);
}

void MapDocument::encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>& slots) {
    for (const auto& [time, k] : slots)
        Q_EMIT encounterSlotChanged(time, k);
    if (slots.isEmpty())
        return;
    // The slot that changed last is the one shown.
    Q_EMIT encounterStepApplied(slots.last().first, slots.last().second);
}

void MapDocument::eventTablesReplaced(const EventRef& selected) {
    Q_EMIT eventTablesLoaded();
    Q_EMIT eventsEdited();
    Q_EMIT eventStepApplied(selected);
}

void MapDocument::mapStateChanged() {
    Q_EMIT stateReplaced();
    Q_EMIT encountersLoaded();
}

std::optional<QString> MapDocument::checkFits(const RomImage& rom) const {
    // A map is refused when chosen unless it fits; a ROM loaded later may be shorter.
    if (!hasMap_ || map_.cellCount() == 0 || rom.holds(map_.startOffset, map_.cellCount()))
        return std::nullopt;
    // endOffset is the last cell's offset, so that example names 999 (3E7 hexadecimal).
    return QStringLiteral("The ROM cannot be saved: the cells of the map \"%1\" end at offset %2 "
                          "(%3 hexadecimal), but the ROM image is only %4 bytes long. Nothing "
                          "was written; choose a map that lies inside this ROM.")
        .arg(map_.name)
        .arg(map_.endOffset())
        .arg(QString::number(map_.endOffset(), 16).toUpper())
        .arg(rom.size());
}

void MapDocument::writeInto(RomImage& rom) const {
    if (!hasMap_)
        return;
    // Cells, then events, then encounters; the encounter tables are written only for a positive
    // address.
    cells_.save(rom, map_.startOffset, static_cast<int>(map_.cellCount()));
    events_.save(rom);
    if (map_.encounterAddress > 0)
        encounters_.save(rom, map_.encounterAddress);
}

void MapDocument::writeBack(RomImage& rom) {
    if (!hasMap_)
        return;
    writeInto(rom);
    // Read back, so that the tables in memory are what the ROM image now holds: from where they
    // lie now, which Events.ini says only once the ROM file is written.
    events_.load(rom, events_.location());
    Q_EMIT eventTablesLoaded();
    Q_EMIT eventsEdited();
}

void MapDocument::takeRomBytes(RomImage& rom, std::int32_t offset, int length) {
    if (!hasMap_)
        return;
    events_.takeRomBytes(rom, offset, length);
    // Events and encounters take their own bytes from the range; the cells are handled below.
    encounters_.takeRomBytes(rom, map_.encounterAddress, offset, length);
    // The range is clipped to the cells' span: cells at 100 to 149 with bytes 140 to 159 changed
    // refresh indices 40 to 49.
    const std::int64_t first = std::max<std::int64_t>(offset, map_.startOffset);
    const std::int64_t end =
        std::min<std::int64_t>(std::int64_t{offset} + length, map_.startOffset + map_.cellCount());
    QList<int> changed;
    for (std::int64_t at = first; at < end; ++at) {
        const int index = static_cast<int>(at - map_.startOffset);
        // A byte the image cannot give is read as 0.
        cells_.setCell(index, rom.byteAt(static_cast<std::int32_t>(at)).value_or(0));
        changed.append(index);
    }
    if (!changed.isEmpty())
        Q_EMIT cellsEdited(changed);
}

namespace {

// Always false, so a caller can return it directly.
bool saysHuh(Prompter& prompter) {
    prompter.message(QString(), QStringLiteral("Huh?"), Prompter::Icon::None,
                     Prompter::Buttons::Ok);
    return false;
}

} // namespace

bool MapDocument::saveMapFile() {
    // A start offset of 0 or below gets the bare "Huh?" message and no file dialog.
    if (!hasMap_ || map_.startOffset <= 0)
        return saysHuh(prompter_);
    const auto path = prompter_.saveFileName(
        {QString(), kMapFileFilter, QStringLiteral("map"), map_.name + QStringLiteral(".map")});
    // A cancelled dialog returns false with no message.
    if (!path)
        return false;
    const QByteArray bytes =
        MapFile::encode(cells_, static_cast<int>(map_.cellCount()), events_, encounters_);
    if (auto problem = writeFileSafely(*path, bytes)) {
        prompter_.error(*problem);
        return false;
    }
    return true;
}

bool MapDocument::loadMapFile() {
    if (!hasMap_ || map_.startOffset <= 0)
        return saysHuh(prompter_);
    const auto path =
        prompter_.openFileName({QString(), kMapFileFilter, QStringLiteral("map"), lastMapFile_});
    if (!path)
        return false;
    // Remembered before the read, so the next dialog starts there even when reading fails.
    lastMapFile_ = *path;
    QByteArray bytes;
    if (auto problem =
            readRegularFile(*path, MapFile::kMaxBytes, QStringLiteral("the map file"), bytes)) {
        prompter_.error(*problem);
        return false;
    }
    // Snapshots on both sides of the decode make the load undoable; the step is pushed as already
    // applied, since decode changed the state, and only when the state differs.
    const QByteArray before = MapStateEdit::snapshot(*this);
    MapFile::decode(bytes, cells_, static_cast<int>(map_.cellCount()), events_, encounters_);
    mapStateChanged();
    const QByteArray after = MapStateEdit::snapshot(*this);
    if (after != before)
        pushEdit(
            std::make_unique<MapStateEdit>(*this, QStringLiteral("Load Map"), before, after, true));
    return true;
}

} // namespace tarnwick
