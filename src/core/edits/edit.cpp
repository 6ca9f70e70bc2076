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

bool CellEdit::matchesBefore() const {
    const MapGrid& cells = context_.cells();
    return std::all_of(changes_.begin(), changes_.end(), [&cells](const Change& change) {
        return cells.cell(change.index) == change.before;
    });
}

std::unique_ptr<Edit> CellEdit::inverse() const {
    QList<Change> swapped;
    for (const Change& change : changes_)
        swapped.append({change.index, change.after, change.before});
    return std::make_unique<CellEdit>(context_, text(), swapped, false);
}

std::unique_ptr<Edit> CellEdit::clone() const {
    return std::make_unique<CellEdit>(context_, text(), changes_, false);
}

void CellEdit::write(QDataStream& out) const {
    out << static_cast<quint32>(changes_.size());
    for (const Change& change : changes_)
        out << static_cast<quint16>(change.index) << change.before << change.after;
}

EventEdit::EventEdit(EditContext& context, const QString& caption, EventRef event,
                     QByteArray before, QByteArray after, int mergeKey, bool applied)
    : Edit(context, caption, applied), event_(event), before_(std::move(before)),
      after_(std::move(after)), mergeKey_(mergeKey) {}

QByteArray EventEdit::recordBytes(const EventTables& events, const EventRef& event) {
    QByteArray bytes(EventTables::recordSize(event.kind), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(events.byte(event, i));
    return bytes;
}

void EventEdit::apply(bool forward) {
    const QByteArray& bytes = forward ? after_ : before_;
    EventTables& events = context_.events();
    for (int i = 0; i < bytes.size(); ++i)
        events.setByte(event_, i, static_cast<std::uint8_t>(bytes[i]));
    context_.eventChanged(event_);
}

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

void EventEdit::write(QDataStream& out) const {
    out << static_cast<quint8>(event_.kind) << static_cast<quint8>(event_.number) << before_
        << after_;
}

EncounterEdit::EncounterEdit(EditContext& context, const QString& caption, QByteArray before,
                             QByteArray after, int mergeKey, bool applied)
    : Edit(context, caption, applied), before_(std::move(before)), after_(std::move(after)),
      mergeKey_(mergeKey) {}

void EncounterEdit::apply(bool forward) {
    context_.encounters().overwrite(forward ? after_ : before_);
    context_.encounterSlotsChanged(changedSlots(before_, after_));
}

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

QByteArray MapStateEdit::snapshot(EditContext& context) {
    return MapFile::encode(context.cells(), context.cellCount(), context.events(),
                           context.encounters());
}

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

QByteArray encodeEdit(const Edit& edit) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << static_cast<quint8>(edit.type());
    writeText(out, edit.text());
    edit.write(out);
    return bytes;
}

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
        return readBoundedBytes(in, into, kMaxPayload) && into.size() == size;
    };
    std::unique_ptr<Edit> edit;
    switch (static_cast<Edit::Type>(type)) {
    case Edit::Type::Cells: {
        quint32 count = 0;
        in >> count;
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
        const qsizetype size = MapStateEdit::snapshot(context).size();
        QByteArray before, after;
        if (!readBytes(size, before) || !readBytes(size, after))
            return nullptr;
        edit = std::make_unique<MapStateEdit>(context, caption, before, after, false);
        break;
    }
    default:
        return nullptr;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return nullptr;
    return edit;
}

} // namespace tarnwick
