#pragma once

#include "core/config/config.h"
#include "core/rom/rom_image.h"

#include <QByteArray>
#include <QMetaType>

class QDataStream;
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tarnwick {

// The kind of an event; also the index of its icon.
enum class EventKind : std::uint8_t { Warp = 0, Signpost = 1, Person = 2, None = 255 };

// An event named by its table and its record number (1-based, as the user sees it).
struct EventRef {
    EventKind kind = EventKind::None;
    int number = 0;

    friend bool operator==(const EventRef&, const EventRef&) = default;
};

// The current map's warp, signpost and person tables as plain record bytes, where Events.ini
// says they lie. People's coordinates (bytes 1 and 2) are held without the +4 they carry in
// the ROM. A table holds up to 255 records (the game's counts are one byte), and only records
// that lie wholly inside the ROM image.
class EventTables {
public:
    static constexpr int kMaxRecords = 255;
    static constexpr std::uint8_t kPersonCoordinateShift = 4;
    static constexpr std::array<EventKind, 3> kKinds = {EventKind::Warp, EventKind::Signpost,
                                                        EventKind::Person};

    static int recordSize(EventKind kind) { return kind == EventKind::Person ? 13 : 5; }

    // Reads the tables that `location` describes. Returns, when a table could not be read whole
    // (it reaches outside the ROM image or holds more than 255 records), a text that says so.
    std::optional<QString> load(const RomImage& rom, const EventLocation& location);
    // Writes every record back at its offset (people with the +4 again); only bytes inside the
    // ROM image are written.
    void save(RomImage& rom) const;
    // After a command wrote bytes straight into the ROM image, records among them take the new
    // bytes, so that the next save keeps the change.
    void takeRomBytes(const RomImage& rom, std::int32_t offset, int length);

    const EventLocation& location() const { return location_; }
    std::int32_t offset(EventKind kind) const;
    // The number of records held (what is drawn, hit, edited and saved).
    int count(EventKind kind) const;
    // The event page shows the map when any offset is set; a rebuild needs all three.
    bool hasTables() const;
    bool canRebuild() const;
    bool exists(const EventRef& event) const;

    // Byte `index` of an existing record, in the in-memory form.
    std::uint8_t byte(const EventRef& event, int index) const;
    void setByte(const EventRef& event, int index, std::uint8_t value);
    // The event cell of an existing record.
    int x(const EventRef& event) const;
    int y(const EventRef& event) const;
    // Moves an existing record to the cell; each coordinate is stored as its low 8 bits.
    void moveTo(const EventRef& event, int x, int y);

    // A table's record bytes in the in-memory form, and their replacement from the front: the
    // first bytes of the table take `bytes`, as far as the table reaches; the rest stay.
    const QByteArray& records(EventKind kind) const { return table(kind); }
    void overwrite(EventKind kind, QByteArrayView bytes);

    // The whole event block, when the tables lie as the game keeps them at a map's events
    // pointer: two filler bytes, then the warps, the coordinate triggers, the signposts and the
    // people, each table after its count byte, all in one bank. Only then can records be added
    // or deleted, and the block grow or move.
    static constexpr int kFillerBytes = 2;
    static constexpr int kTriggerSize = 8;
    bool holdsBlock() const { return holdsBlock_; }
    // Where the block starts (the filler) and how many bytes it takes, with its tables as held.
    std::int64_t blockStart() const { return std::int64_t{location_.warpOffset} - 3; }
    std::int64_t blockSize() const;
    // The block's bytes as the ROM keeps them (people with their +4).
    QByteArray blockBytes() const;
    // The coordinate triggers' records, carried unchanged.
    const QByteArray& triggers() const { return triggers_; }
    // The tables lie in room this program gave them (a later move fills their place with padding).
    bool placed() const { return location_.placed; }
    // The same tables with the block starting at `start`.
    void moveBlock(std::int64_t start, bool placed);
    // Where the script that does nothing lies that new events of this map run (0: none yet).
    std::int32_t endScript() const { return location_.endScript; }
    void setEndScript(std::int32_t offset) { location_.endScript = offset; }
    // A record added as number `number` of its table (1 to count + 1), and one taken out; the
    // offsets of the tables after it follow. Only for a held block.
    void insertRecord(EventKind kind, int number, const QByteArray& record);
    void removeRecord(const EventRef& event);

    // The most bytes a block can take: one bank.
    static constexpr qsizetype kMaxBlockBytes = 0x4000;
    // The whole state as a step of the journal keeps it, and back; reading checks every size and
    // that a held block's offsets follow from its start.
    void write(QDataStream& out) const;
    static bool read(QDataStream& in, EventTables& tables);
    friend bool operator==(const EventTables& a, const EventTables& b);

    // The event on the cell: a person over a signpost over a warp, the highest number within
    // a kind; kind None when the cell is empty.
    EventRef hit(int x, int y) const;
    // The ROM offset of a record, from its table's offset in Events.ini.
    std::int64_t recordOffset(const EventRef& event) const;
    // "Y: 3 X: 5 Warp2 Offset: 69" and its kin: the cell and what lies on it.
    QString cellText(int x, int y) const;

private:
    const QByteArray& table(EventKind kind) const { return tables_[index(kind)]; }
    QByteArray& table(EventKind kind) { return tables_[index(kind)]; }
    static size_t index(EventKind kind) { return static_cast<size_t>(kind); }
    static int xByte(EventKind kind) { return kind == EventKind::Person ? 2 : 1; }
    static int yByte(EventKind kind) { return kind == EventKind::Person ? 1 : 0; }
    std::int32_t declaredCount(EventKind kind) const;

    // Reads the filler and the triggers when the block lies as the game keeps it.
    void readBlock(const RomImage& rom);
    // The offsets of the tables from the block's start and the counts held.
    void relocate(std::int64_t start);

    EventLocation location_;
    std::array<QByteArray, 3> tables_;
    bool holdsBlock_ = false;
    QByteArray filler_;
    QByteArray triggers_;
};

// One integer from 0 to 255 per table: the sizes of a rebuilt event layout.
struct EventCounts {
    int warps = 0;
    int signposts = 0;
    int people = 0;
};

// The fresh tables of placeholder records that replace a map's events, written from the byte in
// front of the warp table: each table's count byte and its records, the coordinate triggers (or
// their count 0) after the warps.
struct EventRebuild {
    std::int32_t start = 0; // warp offset − 1
    QByteArray bytes;
    EventLocation location; // where the new tables lie, with their counts

    // `triggers`: the coordinate triggers' records, kept after the warps with their count (none
    // by default: a count of 0).
    static EventRebuild plan(std::int32_t warpOffset, const EventCounts& counts,
                             const QByteArray& triggers = {});
    // Record bytes of a layout, without the four single bytes.
    static std::int64_t bytesNeeded(const EventCounts& counts);
    static std::int64_t bytesAvailable(const EventLocation& location);
};

} // namespace tarnwick

Q_DECLARE_METATYPE(tarnwick::EventRef)
