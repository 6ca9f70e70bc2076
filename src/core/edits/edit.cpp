/*
 * Undoable edits over an EditContext, each holding the state before and after. The kinds are:
 * single cells, one event record, the encounter tables, the whole map state, and a new event
 * layout with the ROM bytes it patches. apply(forward) writes one side and then tells the context
 * what changed. inverse swaps the two sides and clone copies them, both unapplied. encodeEdit
 * writes a type byte, the caption and each edit's own payload. decodeEdit reads this back,
 * checking every count, size and reference against the context. It returns nullptr on any mismatch
 * or leftover byte.
 */
#include "core/edits/edit.h"

#include "core/edits/bounded_stream.h"
#include "core/rom/map_file.h"

#include <QDataStream>
#include <QIODevice>

namespace tarnwick {
namespace {

// The largest payload a step can need: a map state of a full cells buffer and three full event
// tables, with room to spare. Anything larger in a journal is not a step of this program.
constexpr qsizetype kMaxPayload = MapFile::kMaxBytes;
// The most byte ranges one step writes: the block at its new place, the pointer, the old place,
// and the warps of other maps that arrive at renumbered warps.
constexpr quint32 kMaxPatches = 4096;

// Slot k (counted from 1) of a time of day sits at byte (time * kSlotsPerTable + k - 1) * 2 and
// takes two bytes. Each slot whose two bytes differ between a and b is listed.
QList<std::pair<TimeOfDay, int>> changedSlots(const QByteArray& a, const QByteArray& b) {
    QList<std::pair<TimeOfDay, int>> slots;
    for (const TimeOfDay time : kTimesOfDay)
        for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k) {
            const qsizetype at =
                (static_cast<int>(time) * EncounterTables::kSlotsPerTable + k - 1) * 2;
            if (a.mid(at, 2) != b.mid(at, 2))
                slots.append({time, k});
        }
    return slots;
}

} // namespace

// An edit built with applied set already has its change in place, so the first redo only clears
// the flag. Every later redo applies it.
void Edit::redo() {
    if (applied_) {
        applied_ = false;
        return;
    }
    apply(true);
}

CellEdit::CellEdit(EditContext& context, const QString& caption, QList<Change> changes,
                   bool applied)
    : Edit(context, caption, applied), changes_(std::move(changes)) {}

// Cells are set in list order. The context is told once, with every index touched.
void CellEdit::apply(bool forward) {
    QList<int> indices;
    indices.reserve(changes_.size());
    MapGrid& cells = context_.cells();
    for (const Change& change : changes_) {
        cells.setCell(change.index, forward ? change.after : change.before);
        indices.append(change.index);
    }
    context_.cellsChanged(indices);
}

// True when each changed cell still holds its before value; an edit with no changes also gives
// true.
bool CellEdit::matchesBefore() const {
    const MapGrid& cells = context_.cells();
    return std::all_of(changes_.begin(), changes_.end(), [&cells](const Change& change) {
        return cells.cell(change.index) == change.before;
    });
}

// Each change has its before and after swapped, and the result starts unapplied.
std::unique_ptr<Edit> CellEdit::inverse() const {
    QList<Change> swapped;
    for (const Change& change : changes_)
        swapped.append({change.index, change.after, change.before});
    return std::make_unique<CellEdit>(context_, text(), swapped, false);
}

std::unique_ptr<Edit> CellEdit::clone() const {
    return std::make_unique<CellEdit>(context_, text(), changes_, false);
}

// A count, then each change's index, before and after. decodeEdit reads them back as a 16-bit
// index and two bytes.
void CellEdit::write(QDataStream& out) const {
    out << static_cast<quint32>(changes_.size());
    for (const Change& change : changes_)
        out << static_cast<quint16>(change.index) << change.before << change.after;
}

EventEdit::EventEdit(EditContext& context, const QString& caption, EventRef event,
                     QByteArray before, QByteArray after, int mergeKey, bool applied)
    : Edit(context, caption, applied), event_(event), before_(std::move(before)),
      after_(std::move(after)), mergeKey_(mergeKey) {}

// The record's bytes as the tables hold them now; the length depends on the event's kind.
QByteArray EventEdit::recordBytes(const EventTables& events, const EventRef& event) {
    QByteArray bytes(EventTables::recordSize(event.kind), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(events.byte(event, i));
    return bytes;
}

// Every byte of the chosen side is written, then the context is told once which event changed.
void EventEdit::apply(bool forward) {
    const QByteArray& bytes = forward ? after_ : before_;
    EventTables& events = context_.events();
    for (int i = 0; i < bytes.size(); ++i)
        events.setByte(event_, i, static_cast<std::uint8_t>(bytes[i]));
    context_.eventChanged(event_);
}

// A following edit to the same event with the same merge key folds into this one. This keeps its
// own before and takes the other's after, so the pair undoes as one step.
bool EventEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const EventEdit*>(other);
    if (!next || next->event_ != event_ || next->mergeKey_ != mergeKey_)
        return false;
    after_ = next->after_;
    return true;
}

bool EventEdit::matchesBefore() const {
    return recordBytes(context_.events(), event_) == before_;
}

std::unique_ptr<Edit> EventEdit::inverse() const {
    return std::make_unique<EventEdit>(context_, text(), event_, after_, before_, -1, false);
}

std::unique_ptr<Edit> EventEdit::clone() const {
    return std::make_unique<EventEdit>(context_, text(), event_, before_, after_, -1, false);
}

// Kind and number are one byte each, followed by the before and after records.
void EventEdit::write(QDataStream& out) const {
    out << static_cast<quint8>(event_.kind) << static_cast<quint8>(event_.number) << before_
        << after_;
}

EncounterEdit::EncounterEdit(EditContext& context, const QString& caption, QByteArray before,
                             QByteArray after, int mergeKey, bool applied)
    : Edit(context, caption, applied), before_(std::move(before)), after_(std::move(after)),
      mergeKey_(mergeKey) {}

// The whole table is replaced. The slots reported are those that differ between before and after,
// the same list in either direction.
void EncounterEdit::apply(bool forward) {
    context_.encounters().overwrite(forward ? after_ : before_);
    context_.encounterSlotsChanged(changedSlots(before_, after_));
}

// Unlike EventEdit, no event is compared: any following EncounterEdit with the same merge key
// folds in.
bool EncounterEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const EncounterEdit*>(other);
    if (!next || next->mergeKey_ != mergeKey_)
        return false;
    after_ = next->after_;
    return true;
}

bool EncounterEdit::matchesBefore() const {
    return context_.encounters().bytes() == before_;
}

std::unique_ptr<Edit> EncounterEdit::inverse() const {
    return std::make_unique<EncounterEdit>(context_, text(), after_, before_, -1, false);
}

std::unique_ptr<Edit> EncounterEdit::clone() const {
    return std::make_unique<EncounterEdit>(context_, text(), before_, after_, -1, false);
}

void EncounterEdit::write(QDataStream& out) const {
    out << before_ << after_;
}

MapStateEdit::MapStateEdit(EditContext& context, const QString& caption, QByteArray before,
                           QByteArray after, bool applied)
    : Edit(context, caption, applied), before_(std::move(before)), after_(std::move(after)) {}

// The current cells, events and encounters in MapFile's encoding. It is used both to store the two
// sides and to compare against in matchesBefore.
QByteArray MapStateEdit::snapshot(EditContext& context) {
    return MapFile::encode(context.cells(), context.cellCount(), context.events(),
                           context.encounters());
}

// Decodes the chosen side over the cells, events and encounters, then tells the context the map
// state changed.
void MapStateEdit::apply(bool forward) {
    MapFile::decode(forward ? after_ : before_, context_.cells(), context_.cellCount(),
                    context_.events(), context_.encounters());
    context_.mapStateChanged();
}

bool MapStateEdit::matchesBefore() const {
    return snapshot(context_) == before_;
}

std::unique_ptr<Edit> MapStateEdit::inverse() const {
    return std::make_unique<MapStateEdit>(context_, text(), after_, before_, false);
}

std::unique_ptr<Edit> MapStateEdit::clone() const {
    return std::make_unique<MapStateEdit>(context_, text(), before_, after_, false);
}

void MapStateEdit::write(QDataStream& out) const {
    out << before_ << after_;
}

EventLayoutEdit::EventLayoutEdit(EditContext& context, const QString& caption, EventTables before,
                                 EventTables after, QList<RomPatch> patches,
                                 EventRef selectedBefore, EventRef selectedAfter, bool applied)
    : Edit(context, caption, applied), before_(std::move(before)), after_(std::move(after)),
      patches_(std::move(patches)), selectedBefore_(selectedBefore), selectedAfter_(selectedAfter) {
}

// Suppose patch A changes a byte from x to y and patch B changes the same byte from y to z.
// Undoing B first restores y, then undoing A restores x.
void EventLayoutEdit::apply(bool forward) {
    RomImage& rom = context_.romImage();
    // Undone in the reverse order, so that a byte written twice ends as it was.
    for (qsizetype i = 0; i < patches_.size(); ++i) {
        const RomPatch& patch = forward ? patches_[i] : patches_[patches_.size() - 1 - i];
        const QByteArray& bytes = forward ? patch.after : patch.before;
        rom.setPosition(patch.offset);
        rom.write(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<int>(bytes.size()));
    }
    // The event tables are replaced whole, and the selection goes back to the one saved for that
    // side.
    context_.events() = forward ? after_ : before_;
    context_.eventTablesReplaced(forward ? selectedAfter_ : selectedBefore_);
}

// Every patch range must lie in the ROM and still hold its before bytes, and the event tables must
// equal before_.
bool EventLayoutEdit::matchesBefore() const {
    const RomImage& rom = context_.romImage();
    for (const RomPatch& patch : patches_)
        if (!rom.holds(patch.offset, patch.before.size()) ||
            rom.bytes().mid(patch.offset, patch.before.size()) != patch.before)
            return false;
    return context_.events() == before_;
}

// The patch order is reversed as well as each patch's sides swapped, so applying the inverse
// forward undoes the patches last-first.
std::unique_ptr<Edit> EventLayoutEdit::inverse() const {
    QList<RomPatch> swapped;
    for (auto patch = patches_.crbegin(); patch != patches_.crend(); ++patch)
        swapped.append({patch->offset, patch->after, patch->before});
    return std::make_unique<EventLayoutEdit>(context_, text(), after_, before_, swapped,
                                             selectedAfter_, selectedBefore_, false);
}

std::unique_ptr<Edit> EventLayoutEdit::clone() const {
    return std::make_unique<EventLayoutEdit>(context_, text(), before_, after_, patches_,
                                             selectedBefore_, selectedAfter_, false);
}

// The before tables and after tables, a patch count, each patch as offset, before and after, then
// the two selected events as kind and number bytes.
void EventLayoutEdit::write(QDataStream& out) const {
    before_.write(out);
    after_.write(out);
    out << static_cast<quint32>(patches_.size());
    for (const RomPatch& patch : patches_)
        out << static_cast<qint32>(patch.offset) << patch.before << patch.after;
    for (const EventRef& event : {selectedBefore_, selectedAfter_})
        out << static_cast<quint8>(event.kind) << static_cast<quint8>(event.number);
}

// The stream version is fixed at Qt_6_0, so the bytes read the same whichever Qt version runs.
QByteArray encodeEdit(const Edit& edit) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << static_cast<quint8>(edit.type());
    writeText(out, edit.text());
    edit.write(out);
    return bytes;
}

// Every edit comes back unapplied. The caption may be at most 200 characters.
std::unique_ptr<Edit> decodeEdit(QByteArrayView bytes, EditContext& context) {
    const QByteArray copy = bytes.toByteArray();
    QDataStream in(copy);
    in.setVersion(QDataStream::Qt_6_0);
    quint8 type = 0;
    QString caption;
    in >> type;
    if (in.status() != QDataStream::Ok || !readBoundedText(in, caption, 200))
        return nullptr;
    // A byte array of exactly `size` bytes.
    const auto readBytes = [&in](qsizetype size, QByteArray& into) {
        // The length must match exactly: an encounter side must be EncounterTables::kBytes long.
        return readBoundedBytes(in, into, kMaxPayload) && into.size() == size;
    };
    std::unique_ptr<Edit> edit;
    switch (static_cast<Edit::Type>(type)) {
    case Edit::Type::Cells: {
        quint32 count = 0;
        in >> count;
        // There must be at least one change and no more changes than the map has cells; each index
        // must also lie inside the map.
        if (in.status() != QDataStream::Ok || count == 0 ||
            count > static_cast<quint32>(context.cellCount()))
            return nullptr;
        QList<CellEdit::Change> changes;
        for (quint32 i = 0; i < count; ++i) {
            quint16 index = 0;
            quint8 before = 0, after = 0;
            in >> index >> before >> after;
            if (in.status() != QDataStream::Ok || index >= context.cellCount())
                return nullptr;
            changes.append({index, before, after});
        }
        edit = std::make_unique<CellEdit>(context, caption, changes, false);
        break;
    }
    case Edit::Type::Event: {
        quint8 kind = 0, number = 0;
        in >> kind >> number;
        const EventRef event{static_cast<EventKind>(kind), number};
        // Only kinds 0 to 2 are accepted, and the event must exist in the current tables.
        if (in.status() != QDataStream::Ok || kind > 2 || !context.events().exists(event))
            return nullptr;
        QByteArray before, after;
        const int size = EventTables::recordSize(event.kind);
        if (!readBytes(size, before) || !readBytes(size, after))
            return nullptr;
        edit = std::make_unique<EventEdit>(context, caption, event, before, after, -1, false);
        break;
    }
    case Edit::Type::Encounters: {
        QByteArray before, after;
        if (!readBytes(EncounterTables::kBytes, before) ||
            !readBytes(EncounterTables::kBytes, after))
            return nullptr;
        edit = std::make_unique<EncounterEdit>(context, caption, before, after, -1, false);
        break;
    }
    case Edit::Type::MapState: {
        // Both sides must have the length of a snapshot of the current map, so a journal written
        // for a map of another size is refused.
        const qsizetype size = MapStateEdit::snapshot(context).size();
        QByteArray before, after;
        if (!readBytes(size, before) || !readBytes(size, after))
            return nullptr;
        edit = std::make_unique<MapStateEdit>(context, caption, before, after, false);
        break;
    }
    case Edit::Type::EventLayout: {
        EventTables before, after;
        if (!EventTables::read(in, before) || !EventTables::read(in, after))
            return nullptr;
        quint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || count > kMaxPatches)
            return nullptr;
        const RomImage& rom = context.romImage();
        QList<RomPatch> patches;
        for (quint32 i = 0; i < count; ++i) {
            qint32 offset = 0;
            RomPatch patch;
            in >> offset;
            // Both sides of a patch must be at most kMaxBlockBytes, equal in length, and lie
            // inside the ROM at the given offset.
            if (in.status() != QDataStream::Ok ||
                !readBoundedBytes(in, patch.before, EventTables::kMaxBlockBytes) ||
                !readBoundedBytes(in, patch.after, EventTables::kMaxBlockBytes) ||
                patch.before.size() != patch.after.size() ||
                !rom.holds(offset, patch.before.size()))
                return nullptr;
            patch.offset = offset;
            patches.append(patch);
        }
        // The event selected before and after: none, or one that the tables then hold.
        EventRef selected[2];
        for (int i = 0; i < 2; ++i) {
            quint8 kind = 0, number = 0;
            in >> kind >> number;
            selected[i] = {static_cast<EventKind>(kind), number};
            // Kind 255 means no selection. Any other accepted kind must name an event in the
            // tables of its side: before for the first, after for the second.
            if (in.status() != QDataStream::Ok || (kind > 2 && kind != 255) ||
                (kind <= 2 && !(i == 0 ? before : after).exists(selected[i])))
                return nullptr;
        }
        edit = std::make_unique<EventLayoutEdit>(context, caption, before, after, patches,
                                                 selected[0], selected[1], false);
        break;
    }
    default:
        return nullptr;
    }
    // Bytes left over after the payload mean the data is not one edit of this kind.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return nullptr;
    return edit;
}

} // namespace tarnwick
