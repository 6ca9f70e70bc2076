/*
 * Holds a map's warp, signpost and person tables as raw record bytes, loaded from the offsets and
 * counts an EventLocation gives and written back to the ROM image. Person coordinates are held 4
 * lower than the ROM stores them, so every path in or out of the image shifts bytes 1 and 2 of
 * each 13-byte person record. When the tables form one contiguous block within a single bank,
 * readBlock also keeps the filler and the coordinate triggers. Only then can records be inserted
 * or removed, with relocate recomputing every offset from the block start. write and read carry
 * the whole state through a journal stream in one fixed order. EventRebuild lays out fresh
 * placeholder tables.
 */
#include "core/rom/event_tables.h"

#include "core/edits/bounded_stream.h"
#include "core/rom/hex_text.h"

#include <QDataStream>

#include <QStringList>
#include <algorithm>

namespace tarnwick {
namespace {

QString pluralName(EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return QStringLiteral("warps");
    case EventKind::Signpost:
        return QStringLiteral("signposts");
    default:
        return QStringLiteral("people");
    }
}

// People carry their coordinates + 4 in the ROM; the arithmetic is on bytes.
void shiftPersonCoordinates(QByteArray& records, qsizetype firstByte, int by) {
    // firstByte is the position of records[0] within the table, so field is the byte's place
    // inside its 13-byte record; this lets a single byte taken from the middle of the table be
    // shifted correctly.
    const int size = EventTables::recordSize(EventKind::Person);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const qsizetype field = (firstByte + i) % size;
        if (field == 1 || field == 2)
            records[i] = static_cast<char>(static_cast<std::uint8_t>(records[i]) + by);
    }
}

} // namespace

std::int32_t EventTables::offset(EventKind kind) const {
    // Any kind other than warp or signpost, None included, falls through to the person fields.
    switch (kind) {
    case EventKind::Warp:
        return location_.warpOffset;
    case EventKind::Signpost:
        return location_.signpostOffset;
    default:
        return location_.personOffset;
    }
}

std::int32_t EventTables::declaredCount(EventKind kind) const {
    switch (kind) {
    case EventKind::Warp:
        return location_.warpCount;
    case EventKind::Signpost:
        return location_.signpostCount;
    default:
        return location_.personCount;
    }
}

std::optional<QString> EventTables::load(const RomImage& rom, const EventLocation& location) {
    location_ = location;
    QStringList shortened;
    for (const EventKind kind : kKinds) {
        const int size = recordSize(kind);
        const std::int64_t start = offset(kind);
        // A negative declared count is treated as 0 records wanted.
        const std::int64_t wanted = std::max<std::int32_t>(declaredCount(kind), 0);
        const std::int64_t inside =
            start < 0 ? 0 : std::max<std::int64_t>(rom.size() - start, 0) / size;
        // In the example above, a declared count of 5 gives held = 3, and the message reads "only
        // 3 of its 5 warps from offset 240, as the ROM image is 256 bytes long".
        const std::int64_t held = std::min({wanted, std::int64_t{kMaxRecords}, inside});
        QByteArray& records = table(kind);
        records = held > 0 ? rom.bytes().mid(start, held * size) : QByteArray();
        if (kind == EventKind::Person)
            shiftPersonCoordinates(records, 0, -kPersonCoordinateShift);
        if (held == wanted)
            continue;
        // When both the 255 limit and the image end cut a table short, the limit message is the
        // one reported.
        if (held == kMaxRecords)
            shortened << QStringLiteral("only %1 of its %2 %3, as a table holds at most %1")
                             .arg(held)
                             .arg(wanted)
                             .arg(pluralName(kind));
        else
            shortened << QStringLiteral("only %1 of its %2 %3 from offset %4, as the ROM image "
                                        "is %5 bytes long")
                             .arg(held)
                             .arg(wanted)
                             .arg(pluralName(kind))
                             .arg(start)
                             .arg(rom.size());
    }
    // This must run after all three tables are loaded, because the block check compares the counts
    // actually held with the declared ones.
    readBlock(rom);
    if (shortened.isEmpty())
        return std::nullopt;
    return shortened.join(QStringLiteral("; "));
}

void EventTables::readBlock(const RomImage& rom) {
    // The block state is cleared first, so that any failed check below leaves no block and no
    // stale filler or triggers from an earlier map.
    holdsBlock_ = false;
    filler_.clear();
    triggers_.clear();
    const EventLocation& at = location_;
    const auto countByte = [&rom](std::int64_t offset) -> int {
        // Returning −1 outside the image makes such a byte never match a count, since counts held
        // are never negative.
        if (offset < 0 || offset >= rom.size())
            return -1;
        return rom.byteAt(static_cast<std::int32_t>(offset)).value_or(0);
    };
    // warpOffset ≥ 3 keeps the two filler bytes and the warp count byte inside the image; each
    // table must be held whole, and the byte in front of the warps must repeat their count.
    if (at.warpOffset < 3 || at.signpostOffset <= 0 || at.personOffset <= 0 ||
        count(EventKind::Warp) != at.warpCount || count(EventKind::Signpost) != at.signpostCount ||
        count(EventKind::Person) != at.personCount || countByte(at.warpOffset - 1) != at.warpCount)
        return;
    // The trigger count byte lies right after the warp records; for example, 2 warps at 0x4003 put
    // it at 0x400D.
    const std::int64_t triggerCount = std::int64_t{at.warpOffset} + 5 * at.warpCount;
    const int triggers = countByte(triggerCount);
    // With 1 trigger, the signposts must start at 0x400D + 1 + 8 + 1 = 0x4017, behind the triggers
    // and the signpost count byte; one signpost then puts the people at 0x4017 + 5 + 1 = 0x401D.
    if (triggers < 0 ||
        at.signpostOffset != triggerCount + 1 + std::int64_t{kTriggerSize} * triggers + 1 ||
        countByte(at.signpostOffset - 1) != at.signpostCount ||
        at.personOffset != std::int64_t{at.signpostOffset} + 5 * at.signpostCount + 1 ||
        countByte(at.personOffset - 1) != at.personCount)
        return;
    // One bank holds it all: the game reads it with that bank switched in.
    constexpr std::int64_t kBank = 0x4000;
    const std::int64_t start = blockStart();
    const std::int64_t end = std::int64_t{at.personOffset} + 13 * at.personCount;
    // The first and last byte must lie in the same 0x4000-byte bank: a block from 0x3FFE to 0x4010
    // fails.
    if (start / kBank != (end - 1) / kBank || end > rom.size())
        return;
    filler_ = rom.bytes().mid(start, kFillerBytes);
    triggers_ = rom.bytes().mid(triggerCount + 1, std::int64_t{kTriggerSize} * triggers);
    holdsBlock_ = true;
}

std::int64_t EventTables::blockSize() const {
    // The 4 stands for the count bytes in front of the warps, triggers, signposts and people,
    // matching what blockBytes lays out.
    return kFillerBytes + 4 + triggers_.size() + tables_[0].size() + tables_[1].size() +
           tables_[2].size();
}

QByteArray EventTables::blockBytes() const {
    Q_ASSERT(holdsBlock_);
    // The people are shifted on a copy, so the held records keep their in-memory form.
    QByteArray people = table(EventKind::Person);
    shiftPersonCoordinates(people, 0, kPersonCoordinateShift);
    QByteArray bytes = filler_;
    bytes.append(static_cast<char>(count(EventKind::Warp))).append(table(EventKind::Warp));
    // The trigger count is derived from the carried trigger bytes, 8 bytes per trigger.
    bytes.append(static_cast<char>(triggers_.size() / kTriggerSize)).append(triggers_);
    bytes.append(static_cast<char>(count(EventKind::Signpost))).append(table(EventKind::Signpost));
    bytes.append(static_cast<char>(count(EventKind::Person))).append(people);
    return bytes;
}

void EventTables::write(QDataStream& out) const {
    // The field order here is the exact order that read expects: seven int32 values, both flags,
    // filler, triggers and then the three tables in kind order.
    for (const std::int32_t value :
         {location_.warpCount, location_.warpOffset, location_.signpostCount,
          location_.signpostOffset, location_.personCount, location_.personOffset,
          location_.endScript})
        out << static_cast<qint32>(value);
    out << holdsBlock_ << location_.placed << filler_ << triggers_;
    for (const QByteArray& records : tables_)
        out << records;
}

bool EventTables::read(QDataStream& in, EventTables& tables) {
    // Parsing goes into a temporary, so `tables` stays untouched whenever false is returned.
    EventTables read;
    EventLocation& at = read.location_;
    for (std::int32_t* value :
         {&at.warpCount, &at.warpOffset, &at.signpostCount, &at.signpostOffset, &at.personCount,
          &at.personOffset, &at.endScript}) {
        qint32 number = 0;
        in >> number;
        *value = number;
    }
    in >> read.holdsBlock_ >> at.placed;
    // Each byte array is bounded by the most that can be valid (2 filler bytes, 255 triggers, 255
    // records) and must split into whole records.
    if (in.status() != QDataStream::Ok || !readBoundedBytes(in, read.filler_, kFillerBytes) ||
        !readBoundedBytes(in, read.triggers_, std::int64_t{kTriggerSize} * kMaxRecords) ||
        read.triggers_.size() % kTriggerSize != 0)
        return false;
    for (const EventKind kind : kKinds) {
        QByteArray& records = read.table(kind);
        if (!readBoundedBytes(in, records, std::int64_t{recordSize(kind)} * kMaxRecords) ||
            records.size() % recordSize(kind) != 0)
            return false;
    }
    if (read.holdsBlock_) {
        EventTables relocated = read;
        // Relocating from the block start recomputes the counts and every offset; if they differ
        // from what was read, the stream describes a non-contiguous block and is rejected.
        relocated.relocate(read.blockStart());
        if (read.filler_.size() != kFillerBytes || relocated.location_ != read.location_ ||
            read.blockStart() < 0)
            return false;
    }
    tables = std::move(read);
    return true;
}

bool operator==(const EventTables& a, const EventTables& b) {
    return a.location_ == b.location_ && a.tables_ == b.tables_ && a.holdsBlock_ == b.holdsBlock_ &&
           a.filler_ == b.filler_ && a.triggers_ == b.triggers_;
}

void EventTables::relocate(std::int64_t start) {
    // The counts follow the records held, so after an insert or a removal the declared counts stay
    // in step.
    location_.warpCount = count(EventKind::Warp);
    location_.signpostCount = count(EventKind::Signpost);
    location_.personCount = count(EventKind::Person);
    // The two filler bytes and the warp count byte come first, so a block at 0x4000 puts the warps
    // at 0x4003, and blockStart gives 0x4000 back.
    const std::int64_t warps = start + kFillerBytes + 1;
    // The three extra bytes are the trigger count, the triggers themselves and the signpost count.
    const std::int64_t signposts = warps + table(EventKind::Warp).size() + 1 + triggers_.size() + 1;
    const std::int64_t people = signposts + table(EventKind::Signpost).size() + 1;
    location_.warpOffset = static_cast<std::int32_t>(warps);
    location_.signpostOffset = static_cast<std::int32_t>(signposts);
    location_.personOffset = static_cast<std::int32_t>(people);
}

void EventTables::moveBlock(std::int64_t start, bool placed) {
    Q_ASSERT(holdsBlock_);
    relocate(start);
    location_.placed = placed;
}

void EventTables::insertRecord(EventKind kind, int number, const QByteArray& record) {
    Q_ASSERT(holdsBlock_ && record.size() == recordSize(kind) && number >= 1 &&
             number <= count(kind) + 1);
    // A number of count + 1 appends the record; any other valid number pushes later records back
    // by one.
    table(kind).insert((number - 1) * recordSize(kind), record);
    // blockStart is unchanged by the insert because the warp offset has not moved yet, so only the
    // offsets after the insert point shift.
    relocate(blockStart());
}

void EventTables::removeRecord(const EventRef& event) {
    Q_ASSERT(holdsBlock_ && exists(event));
    table(event.kind).remove((event.number - 1) * recordSize(event.kind), recordSize(event.kind));
    relocate(blockStart());
}

void EventTables::save(RomImage& rom) const {
    for (const EventKind kind : kKinds) {
        QByteArray records = table(kind);
        if (records.isEmpty())
            continue;
        if (kind == EventKind::Person)
            shiftPersonCoordinates(records, 0, kPersonCoordinateShift);
        // A ROM loaded after the tables may end sooner: what lies outside it is not written.
        const std::int64_t start = offset(kind);
        // If the image ends before start, the length goes negative and the table is skipped below;
        // if it ends inside the table, only the leading part is written.
        const std::int64_t length = std::min<std::int64_t>(records.size(), rom.size() - start);
        if (start < 0 || length <= 0)
            continue;
        rom.setPosition(static_cast<std::int32_t>(start));
        rom.write(reinterpret_cast<const std::uint8_t*>(records.constData()),
                  static_cast<int>(length));
    }
}

void EventTables::takeRomBytes(const RomImage& rom, std::int32_t offset, int length) {
    for (const EventKind kind : kKinds) {
        QByteArray& records = table(kind);
        const std::int64_t start = this->offset(kind);
        // The loop covers only the overlap of the written range and this table, and runs zero
        // times when they do not meet.
        const std::int64_t first = std::max<std::int64_t>(offset, start);
        const std::int64_t end =
            std::min<std::int64_t>(std::int64_t{offset} + length, start + records.size());
        for (std::int64_t at = first; at < end; ++at) {
            QByteArray value(
                1, static_cast<char>(rom.byteAt(static_cast<std::int32_t>(at)).value_or(0)));
            if (kind == EventKind::Person)
                shiftPersonCoordinates(value, at - start, -kPersonCoordinateShift);
            records[static_cast<qsizetype>(at - start)] = value[0];
        }
    }
}

void EventTables::overwrite(EventKind kind, QByteArrayView bytes) {
    QByteArray& records = table(kind);
    // The table keeps its size; a longer `bytes` is cut to it.
    const qsizetype length = std::min(records.size(), bytes.size());
    records.replace(0, length, bytes.first(length).toByteArray());
}

int EventTables::count(EventKind kind) const {
    // None, or a value read from a file that names no table.
    if (static_cast<std::uint8_t>(kind) > static_cast<std::uint8_t>(EventKind::Person))
        return 0;
    // Integer division drops any trailing partial record.
    return static_cast<int>(table(kind).size() / recordSize(kind));
}

bool EventTables::hasTables() const {
    // Any offset other than zero counts, negative ones included, whereas canRebuild below needs
    // all three offsets positive.
    return location_.warpOffset != 0 || location_.signpostOffset != 0 ||
           location_.personOffset != 0;
}

bool EventTables::canRebuild() const {
    return location_.warpOffset > 0 && location_.signpostOffset > 0 && location_.personOffset > 0;
}

bool EventTables::exists(const EventRef& event) const {
    // None is rejected before count is called on it, and numbers are 1-based.
    return event.kind != EventKind::None && event.number >= 1 && event.number <= count(event.kind);
}

std::uint8_t EventTables::byte(const EventRef& event, int index) const {
    Q_ASSERT(exists(event) && index >= 0 && index < recordSize(event.kind));
    // The record starts at (number − 1) × record size; index counts from that start.
    return static_cast<std::uint8_t>(
        table(event.kind)[(event.number - 1) * recordSize(event.kind) + index]);
}

void EventTables::setByte(const EventRef& event, int index, std::uint8_t value) {
    Q_ASSERT(exists(event) && index >= 0 && index < recordSize(event.kind));
    table(event.kind)[(event.number - 1) * recordSize(event.kind) + index] =
        static_cast<char>(value);
}

int EventTables::x(const EventRef& event) const {
    // For people the x byte is 2 and the y byte is 1; for warps and signposts, x is byte 1 and y
    // is byte 0.
    return byte(event, xByte(event.kind));
}

int EventTables::y(const EventRef& event) const {
    return byte(event, yByte(event.kind));
}

void EventTables::moveTo(const EventRef& event, int x, int y) {
    // Only the low 8 bits are kept, so −1 is stored as 255.
    setByte(event, xByte(event.kind), static_cast<std::uint8_t>(x & 0xFF));
    setByte(event, yByte(event.kind), static_cast<std::uint8_t>(y & 0xFF));
}

EventRef EventTables::hit(int x, int y) const {
    // Later tables and higher numbers win: the icon drawn last is the one hit.
    EventRef result;
    // Kinds are scanned warp, signpost, person, each in ascending number, and every match replaces
    // the earlier one.
    for (const EventKind kind : kKinds) {
        for (int number = 1; number <= count(kind); ++number) {
            const EventRef event{kind, number};
            if (this->x(event) == x && this->y(event) == y)
                result = event;
        }
    }
    // With nothing on the cell, the default reference of kind None and number 0 comes back.
    return result;
}

std::int64_t EventTables::recordOffset(const EventRef& event) const {
    // Computed in 64 bits: the first warp of a table at 0x100 lies at 0x100, the third at 0x10A.
    return std::int64_t{offset(event.kind)} +
           std::int64_t{event.number - 1} * recordSize(event.kind);
}

QString EventTables::cellText(int x, int y) const {
    const QString cell = QStringLiteral("Y: %1 X: %2").arg(y).arg(x);
    const EventRef event = hit(x, y);
    // The offset is computed before the kind is checked; only the three found kinds put it in the
    // text.
    const QString at = hexText(recordOffset(event), 2);
    switch (event.kind) {
    case EventKind::Warp:
        return cell + QStringLiteral(" Warp%1 Offset: %2").arg(event.number).arg(at);
    case EventKind::Signpost:
        return cell + QStringLiteral(" Singpost %1 Offset: %2").arg(event.number).arg(at);
    case EventKind::Person:
        return cell + QStringLiteral(" People %1 Offset: %2").arg(event.number).arg(at);
    case EventKind::None:
        break;
    }
    return cell + QStringLiteral(" No event");
}

std::int64_t EventRebuild::bytesNeeded(const EventCounts& counts) {
    // Only record bytes count here: 2 warps, 1 signpost and 3 people need 10 + 5 + 39 = 54 bytes.
    return std::int64_t{5} * counts.warps + std::int64_t{5} * counts.signposts +
           std::int64_t{13} * counts.people;
}

std::int64_t EventRebuild::bytesAvailable(const EventLocation& location) {
    // The declared counts, clamped at 0, measure the room the current tables already take up.
    return bytesNeeded({std::max(location.warpCount, 0), std::max(location.signpostCount, 0),
                        std::max(location.personCount, 0)});
}

EventRebuild EventRebuild::plan(std::int32_t warpOffset, const EventCounts& counts,
                                const QByteArray& triggers) {
    Q_ASSERT(counts.warps >= 0 && counts.warps <= EventTables::kMaxRecords &&
             counts.signposts >= 0 && counts.signposts <= EventTables::kMaxRecords &&
             counts.people >= 0 && counts.people <= EventTables::kMaxRecords);
    EventRebuild rebuild;
    // Writing starts at the warp count byte, one before the first warp.
    rebuild.start = warpOffset - 1;
    QByteArray& bytes = rebuild.bytes;
    // The counts are at most 255, so the low byte keeps them exactly.
    const auto low = [](int value) { return static_cast<char>(value & 0xFF); };

    bytes.append(low(counts.warps));
    for (int i = 0; i < counts.warps; ++i)
        bytes.append(low(i)).append(QByteArray("\x00\x01\x18\x05", 4));
    bytes.append(low(static_cast<int>(triggers.size() / EventTables::kTriggerSize)));
    bytes.append(triggers);
    bytes.append(low(counts.signposts));
    const std::int64_t signpostOffset =
        std::int64_t{warpOffset} + 5 * counts.warps + 2 + triggers.size();
    for (int i = 0; i < counts.signposts; ++i)
        bytes.append(low(i)).append(QByteArray("\x01\x00\xC8\x40", 4));
    bytes.append(low(counts.people));
    // In the same example, one signpost puts the people at 0x400F + 5 + 1 = 0x4015, the layout
    // that readBlock accepts.
    const std::int64_t personOffset = signpostOffset + 5 * counts.signposts + 1;
    for (int i = 0; i < counts.people; ++i)
        bytes.append('\x29')
            .append(low(i + EventTables::kPersonCoordinateShift))
            .append(QByteArray("\x06\x03\x01\xFF\xFF\x00\x00\x6F\x40\xFF\xFF", 11));

    rebuild.location = {counts.warps,     warpOffset,
                        counts.signposts, static_cast<std::int32_t>(signpostOffset),
                        counts.people,    static_cast<std::int32_t>(personOffset)};
    return rebuild;
}

} // namespace tarnwick
