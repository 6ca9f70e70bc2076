/*
 * Adds, deletes and rebuilds the warp, signpost and people tables of the session's current map.
 * Each change becomes a new EventTables value plus a list of ROM patches. add and remove first
 * check structureProblem, then build the new tables and call place. place either rewrites the
 * block where it lies, when the new size still fits and no other map shares it, or moves the block
 * into free room of the map's scripts bank and repoints the header's events pointer through
 * appendMove. New signposts and people point at a one-byte end script that endScriptPointer finds
 * or places, and push records the whole change as one EventLayoutEdit. rebuild instead updates
 * Events.ini first, then writes its patches straight into the image, clears the history and
 * reloads the events.
 */
#include "core/session/event_structure.h"

#include "core/rom/game_layout.h"
#include "core/rom/hex_text.h"
#include "core/session/rom_session.h"

#include <QStringList>
#include <algorithm>

namespace tarnwick {

namespace {

// The game's script command that ends a script: a sign or a person that runs it does nothing.
constexpr char kEndCommand = '\x90';
// What a new person looks like where the map loads any sprite, and where the configuration
// cannot say more: the teacher, who stands in many places of the games.
constexpr std::uint8_t kCommonPerson = 0x29;
// Standing still, facing down.
constexpr std::uint8_t kStandingDown = 0x06;
// Where a new warp leads when the configuration does not say which map this is.
constexpr std::uint8_t kTemplateGroup = 0x18;
constexpr std::uint8_t kTemplateNumber = 0x05;
// The script pointer of a new event when no script can be placed.
constexpr std::uint8_t kTemplateScript[2] = {0x6F, 0x40};
// add compares this limit with the warps already in the table: with 253 warps the new one becomes
// warp 254, and with 254 the add is refused.
constexpr int kMaxWarps = 254; // 0xFF names the warp the player came from

// Gives the lower-case word used in refusal messages. Every kind other than warp and signpost
// reads as person.
QString kindName(EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return QStringLiteral("warp");
    case EventKind::Signpost:
        return QStringLiteral("signpost");
    default:
        return QStringLiteral("person");
    }
}

// Builds an array from an explicit length, so zero bytes inside a record, such as the '\0' of a
// new signpost, are kept rather than ending the array.
QByteArray bytesOf(std::initializer_list<char> bytes) {
    return QByteArray(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

// Puts the low byte first and keeps only the lowest 16 bits, e.g. 0x4ABC gives the bytes BC 4A.
QByteArray littleEndian(int word) {
    return bytesOf({static_cast<char>(word & 0xFF), static_cast<char>((word >> 8) & 0xFF)});
}

// Does no range check of its own, so the offset must lie inside rom.
std::uint8_t byteAt(const QByteArray& rom, std::int64_t offset) {
    return static_cast<std::uint8_t>(rom[static_cast<qsizetype>(offset)]);
}

// What a move of a map's tables writes: the block at its new place, the events pointer that
// names it, and the old place given back as padding when this program had given it and no other
// map uses it (the game's own place stays as it was).
void appendMove(QList<RomPatch>& patches, const QByteArray& rom, const MapHeaderPlace& place,
                std::int64_t to, const QByteArray& block, const EventTables& before, bool shared) {
    // The block goes at `to`. The bytes it replaces are kept as the patch's before side, beside
    // the new ones.
    patches.append({static_cast<std::int32_t>(to), rom.mid(to, block.size()), block});
    // The header's two-byte events pointer gets pointerTo's value for `to`, low byte first.
    patches.append({static_cast<std::int32_t>(place.eventsPointer()),
                    rom.mid(place.eventsPointer(), 2), littleEndian(*place.pointerTo(to))});
    // The old block is overwritten with padding only when this program placed it and no other map
    // shares it. A shared block stays for the maps that still point at it.
    if (before.placed() && !shared)
        patches.append({static_cast<std::int32_t>(before.blockStart()),
                        rom.mid(before.blockStart(), before.blockSize()),
                        QByteArray(before.blockSize(), RomRoom::kPadding)});
}

} // namespace

EventStructure::EventStructure(RomSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

// Looks the layout up from the image's current bytes on every call. Callers treat null as meaning
// no header can be found and no layout limits apply.
const GameLayout* EventStructure::game() const {
    return layoutByTitle(session_.rom().bytes());
}

// Returns nullopt when no map is open, no layout is known, the map is the testing map, or the
// configured group or number of the map is not positive.
std::optional<MapHeaderPlace> EventStructure::header() const {
    const MapDocument& document = session_.document();
    const GameLayout* layout = game();
    if (!document.hasMap() || !layout || document.map().name == MapDocument::kTestingMap)
        return std::nullopt;
    const MapRecord record = session_.config().mapRecord(document.map().name);
    if (record.group <= 0 || record.number <= 0)
        return std::nullopt;
    return findMapHeader(session_.rom().bytes(), *layout, record.group, record.number);
}

// Builds the free-room view from the configuration's known tables. The current map's entries are
// swapped for where its block and end script lie in the document now, so growth and moves are
// judged against the live layout.
RomRoom EventStructure::room() const {
    const MapDocument& document = session_.document();
    std::vector<KnownTable> tables = session_.config().knownTables();
    if (document.hasMap()) {
        // The current map's tables where they lie now, not where Events.ini last said.
        const QString events = document.map().name + QStringLiteral(" events");
        // Both the map's events entry and its script entry are dropped, matched by name without
        // regard to case.
        std::erase_if(tables, [&events](const KnownTable& table) {
            return table.what.compare(events, Qt::CaseInsensitive) == 0 ||
                   table.what.compare(events + QStringLiteral("' script"), Qt::CaseInsensitive) ==
                       0;
        });
        const EventTables& held = document.eventTables();
        // As Events.ini would say: from the filler bytes where this program placed the tables,
        // else from the warps' count.
        if (held.holdsBlock()) {
            // Example: a block at 0x1000 of 40 bytes that this program did not place gives the
            // range from 0x1002, 38 bytes long. A placed block gives the full 40 bytes from
            // 0x1000.
            const std::int64_t start = held.placed() ? held.blockStart() : held.blockStart() + 2;
            tables.push_back({events,
                              {start, held.blockStart() + held.blockSize() - start},
                              held.placed(),
                              KnownTable::Kind::Events});
        }
        // The map's end script is listed as a one-byte EventScript table. endScriptPointer looks
        // through these tables for a script to share.
        if (held.endScript() > 0)
            tables.push_back({events + QStringLiteral("' script"),
                              {held.endScript(), 1},
                              true,
                              KnownTable::Kind::EventScript});
    }
    // The second argument says whether a layout is known for this ROM.
    return RomRoom(session_.rom().bytes(), game() != nullptr, session_.config().reservedRoom(),
                   std::move(tables));
}

// The returned text follows "cannot be added/deleted:" in the refusal messages. Structural edits
// need the tables to form one block.
std::optional<QString> EventStructure::structureProblem() const {
    const MapDocument& document = session_.document();
    if (!document.hasMap())
        return QStringLiteral("no map is chosen.");
    if (!document.eventTables().holdsBlock())
        return QStringLiteral("its event tables in Events.ini do not lie as the game keeps them "
                              "(each table after its count byte in the ROM, the coordinate "
                              "triggers between the warps and the signposts, all in one bank).");
    return std::nullopt;
}

// Gives the bank address of a byte holding the end command. It tries, in order, the map's own end
// script, then one placed by another map, and only then claims one free byte of the scripts bank.
// Only the last case adds a patch. The last two cases record the offset in after. Returns nullopt
// without a header or when the bank has no free byte.
std::optional<int> EventStructure::endScriptPointer(EventTables& after,
                                                    QList<RomPatch>& patches) const {
    const std::optional<MapHeaderPlace> place = header();
    if (!place)
        return std::nullopt;
    const QByteArray& rom = session_.rom().bytes();
    // An offset counts only if the header's pointerTo accepts it, it lies inside the image, and it
    // already holds the end command.
    const auto isEndScript = [&](std::int64_t offset) {
        return place->pointerTo(offset) && offset < rom.size() &&
               byteAt(rom, offset) == static_cast<std::uint8_t>(kEndCommand);
    };
    // after is a copy of the current tables, so this first looks at the map's own end script.
    if (isEndScript(after.endScript()))
        return place->pointerTo(after.endScript());
    // One that another map of the bank placed.
    const RomRoom room = this->room();
    for (const KnownTable& table : room.tables())
        if (table.kind == KnownTable::Kind::EventScript && isEndScript(table.range.start)) {
            after.setEndScript(static_cast<std::int32_t>(table.range.start));
            return place->pointerTo(table.range.start);
        }
    // No end script can be shared, so one free byte of the scripts bank is taken.
    const std::optional<std::int64_t> free = room.find(place->scriptsBank, 1);
    if (!free)
        return std::nullopt;
    // The patch writes the end command over padding. place later counts this byte as taken,
    // because it is handed the same patches.
    patches.append({static_cast<std::int32_t>(*free), QByteArray(1, RomRoom::kPadding),
                    QByteArray(1, kEndCommand)});
    after.setEndScript(static_cast<std::int32_t>(*free));
    return place->pointerTo(*free);
}

// Builds the raw record of a new event at cell. A warp is 5 bytes; a signpost is 3 bytes plus a
// 2-byte script pointer; a person is 9 bytes plus the pointer plus two 0xFF bytes. Coordinates
// keep only their low byte. The result is empty, with problem set, only when no script byte can be
// placed.
QByteArray EventStructure::newRecord(EventKind kind, QPoint cell, EventTables& after,
                                     QList<RomPatch>& patches, QString& problem) const {
    const auto x = static_cast<char>(cell.x() & 0xFF);
    const auto y = static_cast<char>(cell.y() & 0xFF);
    const MapRecord record = session_.config().mapRecord(session_.document().map().name);
    if (kind == EventKind::Warp) {
        // To the map's own first warp: this one when it is the first.
        const bool known = record.group > 0 && record.number > 0;
        // The bytes are y, x, destination warp 1, then a group and a number. When the map's group
        // and number are known, the warp leads back into this map.
        return bytesOf({y, x, '\x01', static_cast<char>(known ? record.group : kTemplateGroup),
                        static_cast<char>(known ? record.number : kTemplateNumber)});
    }
    // Without a header, the template pointer stays and no end script is placed or patched.
    QByteArray script(reinterpret_cast<const char*>(kTemplateScript), 2);
    if (header()) {
        const std::optional<int> pointer = endScriptPointer(after, patches);
        if (!pointer) {
            problem = QStringLiteral("its scripts bank has no room left for the one byte of the "
                                     "script that a new %1 runs.")
                          .arg(kindName(kind));
            return {};
        }
        script = littleEndian(*pointer);
    }
    if (kind == EventKind::Signpost)
        return bytesOf({y, x, '\0'}) + script;
    // Towns and routes load only their group's sprites: any other shows wrong tiles there.
    std::uint8_t sprite = kCommonPerson;
    const GameLayout* layout = game();
    if (const std::optional<MapHeaderPlace> place = header(); place && layout) {
        const QByteArray& rom = session_.rom().bytes();
        // The low three bits of the header byte at entry + 2 are read as the environment. Only the
        // values 1 and 2 look up the group's sprite list.
        const int environment = byteAt(rom, place->entry + 2) & 7;
        // Each group has a 2-byte pointer in the groupSprites table, first group first. For
        // example, group 3 is read at groupSprites + 4.
        const std::int64_t pointerAt = layout->groupSprites.offset() + 2 * (record.group - 1);
        if ((environment == 1 || environment == 2) && pointerAt + 1 < rom.size()) {
            // The address is little-endian. It is used only when it lies from 0x4000 to 0x7FFF and
            // its offset lies in the image; the first byte of that list then becomes the sprite.
            const int address = byteAt(rom, pointerAt) | byteAt(rom, pointerAt + 1) << 8;
            const std::int64_t list = BankAddress{layout->groupSprites.bank, address}.offset();
            if (address >= 0x4000 && address < 0x8000 && list < rom.size())
                sprite = byteAt(rom, list);
        }
    }
    // The layout is sprite, y, x, movement, then fixed bytes. The script pointer and two 0xFF
    // bytes follow.
    const QByteArray person =
        bytesOf({static_cast<char>(sprite), y, x, static_cast<char>(kStandingDown), '\0', '\xFF',
                 '\xFF', '\0', '\0'});
    return person + script + QByteArray("\xFF\xFF", 2);
}

// Lists the other configured event entries whose warp table starts at the same offset as this
// map's. Those maps read the very same bytes, so this map must not write them in place.
QStringList EventStructure::sharedWith() const {
    const MapDocument& document = session_.document();
    QStringList others;
    if (!document.hasMap() || !document.eventTables().holdsBlock())
        return others;
    const QString& name = document.map().name;
    const std::int32_t warps = document.eventTables().location().warpOffset;
    const Config& config = session_.config();
    for (const QString& other : config.eventEntryNames())
        if (other.compare(name, Qt::CaseInsensitive) != 0 &&
            config.eventLocation(other).warpOffset == warps)
            others << other;
    return others;
}

// Settles where the tables in after go and appends the patches that write them. On a returned
// reason, nothing is appended by this call and after keeps its old block place.
std::optional<QString> EventStructure::place(EventTables& after, QList<RomPatch>& patches) const {
    const EventTables& before = session_.document().eventTables();
    const QByteArray& rom = session_.rom().bytes();
    const std::int64_t start = before.blockStart();
    const std::int64_t oldSize = before.blockSize();
    const std::int64_t newSize = after.blockSize();
    // The room as it is with the script this step places.
    const RomRoom room = this->room();
    std::vector<KnownTable> tables = room.tables();
    // The patches made so far, such as a new end script, are counted as taken. This keeps the
    // growth check and find from handing those bytes out again.
    for (const RomPatch& patch : patches)
        tables.push_back({QStringLiteral("new script"), {patch.offset, patch.after.size()}, true});
    const RomRoom withPatches(rom, game() != nullptr, session_.config().reservedRoom(), tables);

    // Tables that other maps share change only by moving this map's copy away.
    const QStringList sharing = sharedWith();
    // Growth fits in place only if the bytes just past the old block are free. For example, 40
    // bytes growing to 53 needs the 13 bytes from start + 40 to be free.
    const bool fits =
        newSize <= oldSize || withPatches.isFree({start + oldSize, newSize - oldSize});
    if (fits && sharing.isEmpty()) {
        // The block stays at its start, and its placed flag is unchanged.
        after.moveBlock(start, before.placed());
        const std::int64_t length = std::max(oldSize, newSize);
        QByteArray bytes = after.blockBytes();
        // A shrunk block is padded to the old length, e.g. 53 bytes shrinking to 48 writes 5
        // padding bytes. The before side covers the same length.
        bytes.append(QByteArray(length - bytes.size(), RomRoom::kPadding));
        patches.append({static_cast<std::int32_t>(start), rom.mid(start, length), bytes});
        return std::nullopt;
    }
    const std::optional<MapHeaderPlace> place = header();
    const QString why = !sharing.isEmpty()
                            ? QStringLiteral("its tables are shared with %1, so this map needs "
                                             "tables of its own")
                                  .arg(sharing.join(QStringLiteral(", ")))
                            : QStringLiteral("its tables need %1 more bytes and the bytes after "
                                             "them are not free")
                                  .arg(newSize - oldSize);
    if (!place)
        return why + QStringLiteral(", so they must move; but the configuration does not say "
                                    "where the map's header lies in the ROM (a Gold, Silver or "
                                    "Crystal ROM and the map's Group and Number in Maps.Ini), so "
                                    "its events pointer cannot follow them.");
    // A move rewrites the header's pointer, so that pointer must already lead to the block start
    // Events.ini gives.
    if (place->events != start)
        return QStringLiteral("its events pointer in the ROM leads to offset %1, but Events.ini "
                              "puts its tables at offset %2; the tables are not moved while the "
                              "two disagree.")
            .arg(hexText(place->events, 1), hexText(start, 1));
    // The whole new block must fit in one free range of the scripts bank. If none fits, the
    // message reports the largest free range there.
    const std::optional<std::int64_t> found = withPatches.find(place->scriptsBank, newSize);
    if (!found) {
        std::int64_t largest = 0;
        for (const RomRange& range : withPatches.freeRanges(place->scriptsBank))
            largest = std::max(largest, range.length);
        return QStringLiteral("its tables must move to grow to %1 bytes, and they must stay in "
                              "their scripts bank %2, whose largest free range holds %3 bytes.")
            .arg(newSize)
            .arg(hexText(place->scriptsBank, 2))
            .arg(largest);
    }
    // The moved block counts as placed, so room() and a later appendMove treat it as this
    // program's own.
    after.moveBlock(*found, true);
    appendMove(patches, rom, *place, *found, after.blockBytes(), before, !sharing.isEmpty());
    return std::nullopt;
}

// Wraps the current tables, after, the patches and selected into one EventLayoutEdit and pushes
// it. The whole structural change is therefore a single history step.
void EventStructure::push(const QString& caption, EventTables after, QList<RomPatch> patches,
                          const EventRef& selected) {
    MapDocument& document = session_.document();
    document.pushEdit(std::make_unique<EventLayoutEdit>(document, caption, document.eventTables(),
                                                        std::move(after), std::move(patches),
                                                        EventRef{}, selected, false));
}

// Appends a record of kind at cell to the end of its table. Each refusal shows an error, changes
// nothing and returns false.
bool EventStructure::add(EventKind kind, QPoint cell) {
    MapDocument& document = session_.document();
    const auto refuse = [this, kind](const QString& why) {
        session_.prompter().error(QStringLiteral("A %1 cannot be added to the map \"%2\": %3 "
                                                 "Nothing was changed.")
                                      .arg(kindName(kind), session_.document().map().name, why));
        return false;
    };
    if (auto problem = structureProblem())
        return refuse(*problem);
    const EventTables& before = document.eventTables();
    const GameLayout* layout = game();
    // People are limited by the layout's maxPeople when a layout is known, and warps by kMaxWarps.
    // Anything else is limited by the table's record limit.
    const int most = kind == EventKind::Warp ? kMaxWarps
                     : kind == EventKind::Person
                         ? (layout ? layout->maxPeople : EventTables::kMaxRecords)
                         : EventTables::kMaxRecords;
    if (before.count(kind) >= most) {
        if (kind == EventKind::Person && layout)
            return refuse(QStringLiteral("a %1 map can have at most %2 people; the game never "
                                         "shows more, and they would overwrite its memory.")
                              .arg(QString::fromLatin1(layout->name))
                              .arg(most));
        if (kind == EventKind::Warp)
            return refuse(QStringLiteral("a map can have at most %1 warps (warp number 255 "
                                         "means the warp the player came from).")
                              .arg(most));
        return refuse(QStringLiteral("a table holds at most %1 records.").arg(most));
    }
    EventTables after = before;
    QList<RomPatch> patches;
    QString problem;
    const QByteArray record = newRecord(kind, cell, after, patches, problem);
    if (record.isEmpty())
        return refuse(problem);
    // New records go at the end, so no existing number changes. For example, with 3 signposts the
    // new one is signpost 4.
    const int number = before.count(kind) + 1;
    after.insertRecord(kind, number, record);
    // place may move the block in after. It adds its patches to those that newRecord made.
    if (auto why = place(after, patches))
        return refuse(*why);
    const EventRef added{kind, number};
    push(QStringLiteral("Add %1").arg(MapDocument::eventName(added)), std::move(after),
         std::move(patches), added);
    // The step now holds the new event: the status bar says so.
    session_.status().set(document.eventTables().cellText(cell.x(), cell.y()));
    return true;
}

// Deletes one event after the checks and confirmations. It returns false without a message when
// the event does not exist or the user declines.
bool EventStructure::remove(const EventRef& event) {
    MapDocument& document = session_.document();
    Prompter& prompter = session_.prompter();
    const QString name = document.map().name;
    const auto refuse = [&](const QString& why) {
        prompter.error(QStringLiteral("%1 of the map \"%2\" cannot be deleted: %3 Nothing was "
                                      "changed.")
                           .arg(MapDocument::eventName(event), name, why));
        return false;
    };
    if (auto problem = structureProblem())
        return refuse(*problem);
    const EventTables& before = document.eventTables();
    if (!before.exists(event))
        return false;
    EventTables after = before;
    QList<RomPatch> patches;
    if (event.kind == EventKind::Warp) {
        // Other maps arrive at this map's warps by number: those at the deleted one are named
        // first; those at later ones follow it down, in the same step.
        const MapRecord record = session_.config().mapRecord(name);
        const QByteArray& rom = session_.rom().bytes();
        QStringList arriving;
        // Returns -1 for a warp into the deleted warp of this map, and 1 for one into a later warp
        // of this map, which must be renumbered down. It returns 0 otherwise, including for
        // destination 0xFF and when the map's group is unknown.
        const auto follows = [&](std::uint8_t destination, std::uint8_t group,
                                 std::uint8_t number) -> int {
            if (record.group <= 0 || group != record.group || number != record.number ||
                destination == 0xFF)
                return 0;
            return destination == event.number ? -1 : destination > event.number ? 1 : 0;
        };
        // This map's own warps into later warps are renumbered in after itself. The deleted warp
        // is skipped, since it goes anyway.
        for (int n = 1; n <= after.count(EventKind::Warp); ++n) {
            const EventRef own{EventKind::Warp, n};
            if (n != event.number &&
                follows(after.byte(own, 2), after.byte(own, 3), after.byte(own, 4)) > 0)
                after.setByte(own, 2, static_cast<std::uint8_t>(after.byte(own, 2) - 1));
        }
        // Other maps' warps are read from the image at their configured warp offsets. Renumbering
        // patches for them join this same step.
        if (record.group > 0)
            for (const Config::MapPlace& other : session_.config().catalogueMaps()) {
                if (other.map.compare(name, Qt::CaseInsensitive) == 0)
                    continue;
                const EventLocation at = session_.config().eventLocation(other.map);
                // The count is clamped to 0..255, and the walk stops at a non-positive offset or
                // the end of the image. For example, warp 3 of a table at 0x2000 is read at
                // 0x200A.
                for (int n = 0; n < std::clamp(at.warpCount, 0, 255); ++n) {
                    const std::int64_t offset = std::int64_t{at.warpOffset} + 5 * n;
                    if (at.warpOffset <= 0 || offset + 5 > rom.size())
                        break;
                    const auto byte = [&](int i) { return byteAt(rom, offset + i); };
                    const int how = follows(byte(2), byte(3), byte(4));
                    if (how < 0)
                        arriving << QStringLiteral("%1 warp %2").arg(other.map).arg(n + 1);
                    else if (how > 0)
                        patches.append({static_cast<std::int32_t>(offset + 2),
                                        QByteArray(1, static_cast<char>(byte(2))),
                                        QByteArray(1, static_cast<char>(byte(2) - 1))});
                }
            }
        // Warps that lead to the deleted one are only named. If the user goes on, their
        // destination bytes are left as they are.
        if (!arriving.isEmpty() &&
            !prompter.confirm(QStringLiteral("Question"),
                              QStringLiteral("%1 %2 to this door: %3; delete it anyway?")
                                  .arg(arriving.size())
                                  .arg(arriving.size() == 1
                                           ? QStringLiteral("warp in another map leads")
                                           : QStringLiteral("warps in other maps lead"))
                                  .arg(arriving.join(QStringLiteral(", "))),
                              Prompter::Icon::Warning))
            return false;
    } else if (event.kind == EventKind::Person && event.number < before.count(EventKind::Person) &&
               !prompter.confirm(
                   QStringLiteral("Question"),
                   QStringLiteral("The map's scripts name people by number: after person %1 is "
                                  "deleted, people %2 to %3 are numbered one lower, and a script "
                                  "that moves or hides one of them finds another. Delete it "
                                  "anyway?")
                       .arg(event.number)
                       .arg(event.number + 1)
                       .arg(before.count(EventKind::Person)),
                   Prompter::Icon::Warning)) {
        return false;
    }
    // The cell is read before the record goes, so the status bar can show what remains there.
    const QPoint cell(before.x(event), before.y(event));
    after.removeRecord(event);
    if (auto why = place(after, patches))
        return refuse(*why);
    push(QStringLiteral("Delete %1").arg(MapDocument::eventName(event)), std::move(after),
         std::move(patches), EventRef{});
    session_.status().set(document.eventTables().cellText(cell.x(), cell.y()));
    return true;
}

// Gives the largest size the rebuilt tables can take. That is either the record bytes of the
// current place plus a free range starting right at its end, or the largest free range of the
// scripts bank less the filler, four more bytes and the triggers, whichever is more.
std::int64_t EventStructure::rebuildBytesAvailable() const {
    const EventTables& events = session_.document().eventTables();
    const std::int64_t records = EventRebuild::bytesAvailable(events.location());
    if (!session_.document().hasMap() || !events.canRebuild())
        return records;
    const RomRoom room = this->room();
    // The block starts at the count byte just before the warps.
    const std::int64_t start = events.location().warpOffset - 1;
    const std::int64_t end =
        events.holdsBlock() ? events.blockStart() + events.blockSize() : start + 4 + records;
    std::int64_t after = 0;
    // Only a free range that begins exactly at the block's end adds room.
    for (const RomRange& range : room.freeRanges(RomRoom::bankOf(end)))
        if (range.start == end)
            after = range.length;
    std::int64_t moved = 0;
    if (const std::optional<MapHeaderPlace> place = header(); place && events.holdsBlock())
        for (const RomRange& range : room.freeRanges(place->scriptsBank))
            moved = std::max<std::int64_t>(moved, range.length - EventTables::kFillerBytes - 4 -
                                                      events.triggers().size());
    return std::max(records + after, moved);
}

// Replaces the map's tables with empty ones of the given counts. It keeps the triggers and end
// script, writes the image directly and clears the history.
bool EventStructure::rebuild(const EventCounts& counts) {
    MapDocument& document = session_.document();
    Prompter& prompter = session_.prompter();
    RomImage& rom = session_.rom();
    const CurrentMap& map = document.map();
    const EventTables& events = document.eventTables();
    const auto refuse = [&](const QString& why) {
        prompter.error(QStringLiteral("The events of the map \"%1\" cannot be rebuilt: %2 "
                                      "Nothing was changed.")
                           .arg(map.name, why));
        return false;
    };
    if (!document.hasMap() || !events.canRebuild())
        return refuse(QStringLiteral("its warp, signpost and people offsets in Events.ini must "
                                     "all be greater than 0."));
    // Each count must lie from 0 to kMaxRecords.
    for (const int count : {counts.warps, counts.signposts, counts.people})
        if (count < 0 || count > EventTables::kMaxRecords)
            return refuse(QStringLiteral("a table holds 0 to %1 records, not %2.")
                              .arg(EventTables::kMaxRecords)
                              .arg(count));

    // The coordinate triggers stay; the old tables' bytes are the place the new ones may take,
    // with the room after them. They never run over what follows.
    const QByteArray triggers = events.holdsBlock() ? events.triggers() : QByteArray();
    // The in-place plan starts from the current warp offset. Its start and size set what the old
    // place must hold.
    const EventRebuild inPlace = EventRebuild::plan(events.location().warpOffset, counts, triggers);
    const std::int64_t start = inPlace.start;
    const std::int64_t size = inPlace.bytes.size();
    // Without a block, the old place is taken as four bytes plus bytesAvailable for the configured
    // location.
    const std::int64_t oldSize = events.holdsBlock()
                                     ? events.blockStart() + events.blockSize() - start
                                     : 4 + EventRebuild::bytesAvailable(events.location());
    const RomRoom room = this->room();
    // Tables that other maps share are never written over: this map's move away.
    const QStringList sharing = sharedWith();
    // The tables are rebuilt in place only when no other map shares them and any growth lands on
    // free bytes.
    const bool fits =
        sharing.isEmpty() && (size <= oldSize || room.isFree({start + oldSize, size - oldSize}));
    const std::optional<MapHeaderPlace> place = events.holdsBlock() ? header() : std::nullopt;
    // Writing in place, or having no header to move to, needs the plan inside the image. A move
    // writes elsewhere, so it skips this check.
    if ((fits || !place) && !rom.holds(start, size))
        return refuse(QStringLiteral("the new tables need the bytes from offset %1 to %2, but the "
                                     "ROM image is only %3 bytes long.")
                          .arg(start)
                          .arg(start + size - 1)
                          .arg(rom.size()));
    QList<RomPatch> patches;
    EventLocation location;
    if (fits) {
        QByteArray bytes = inPlace.bytes;
        // A shorter block leaves padding behind it, room again where it ends a bank's data.
        if (events.holdsBlock())
            bytes.append(QByteArray(std::max<std::int64_t>(oldSize - size, 0), RomRoom::kPadding));
        patches.append(
            {static_cast<std::int32_t>(start), rom.bytes().mid(start, bytes.size()), bytes});
        location = inPlace.location;
        location.placed = events.placed();
    } else {
        if (!place && !sharing.isEmpty())
            return refuse(QStringLiteral("its tables are shared with %1; new ones of its own "
                                         "could only go where the configuration says where the "
                                         "map's header lies (a Gold, Silver or Crystal ROM and "
                                         "the map's Group and Number in Maps.Ini).")
                              .arg(sharing.join(QStringLiteral(", "))));
        if (!place)
            return refuse(QStringLiteral("the new tables need %1 bytes, %2 more than their place "
                                         "holds, and the bytes after them are not free; they "
                                         "could only move where the configuration says where "
                                         "the map's header lies (a Gold, Silver or Crystal ROM "
                                         "and the map's Group and Number in Maps.Ini).")
                              .arg(size)
                              .arg(size - oldSize));
        if (place->events != events.blockStart())
            return refuse(QStringLiteral("its events pointer in the ROM leads to offset %1, but "
                                         "Events.ini puts its tables at offset %2.")
                              .arg(hexText(place->events, 1), hexText(events.blockStart(), 1)));
        // The moved block carries kFillerBytes zero bytes first. Its plan is made for the warp
        // offset found + kFillerBytes + 1.
        const std::int64_t blockSize = EventTables::kFillerBytes + size;
        const std::optional<std::int64_t> found = room.find(place->scriptsBank, blockSize);
        if (!found)
            return refuse(QStringLiteral("the new tables need %1 bytes, more than their place "
                                         "and the room of their scripts bank %2 hold.")
                              .arg(blockSize)
                              .arg(hexText(place->scriptsBank, 2)));
        const EventRebuild moved = EventRebuild::plan(
            static_cast<std::int32_t>(*found + EventTables::kFillerBytes + 1), counts, triggers);
        appendMove(patches, rom.bytes(), *place, *found,
                   QByteArray(EventTables::kFillerBytes, '\0') + moved.bytes, events,
                   !sharing.isEmpty());
        location = moved.location;
        location.placed = true;
    }
    // The end script is carried over unchanged in both cases.
    location.endScript = events.endScript();

    if (!prompter.confirm(
            QStringLiteral("Question"),
            QStringLiteral("Event locations will change. \"Events.ini\" need be modifed so "
                           "Tarnwick can edit these events but, after this you can't edit events "
                           "of this map in orginal rom. When you want to edit these events in "
                           "orginal rom you can restore \"Events.ini\" from orginal Tarnwick zip. "
                           "Is this ok?"),
            Prompter::Icon::Question))
        return false;

    // Events.ini first: if it refuses the write, the ROM image stays as it was.
    if (!session_.config().setEventLocation(map.name, location)) {
        prompter.error(session_.config().eventsIni().errorString());
        return false;
    }
    // Patches go straight into the image here, not through an undoable edit. Each write is
    // followed by romBytesChanged for its range.
    for (const RomPatch& patch : patches) {
        rom.setPosition(patch.offset);
        rom.write(reinterpret_cast<const std::uint8_t*>(patch.after.constData()),
                  static_cast<int>(patch.after.size()));
        session_.romBytesChanged(patch.offset, static_cast<int>(patch.after.size()));
    }
    // The steps name records of the tables that are gone.
    document.clearHistory();
    // The events are read again from the rewritten image, now that Events.ini holds the new
    // location.
    document.loadEvents(rom, true);
    // Listeners are told only after the reload, so they see the new tables.
    Q_EMIT rebuilt();
    prompter.information(QStringLiteral("Done!"));
    return true;
}

} // namespace tarnwick
