#pragma once

#include "core/edits/edit.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_header.h"
#include "core/rom/rom_room.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarnwick {

class RomSession;
struct GameLayout;

// Events added and deleted one at a time, each one step: a new warp, signpost or person lands on
// a cell; a deleted one takes its record out. The event block grows where the bytes after it are
// room, or moves into room of its bank (the events pointer follows); a deleted warp renumbers the
// warps of other maps that arrive at this map's later warps.
class EventStructure : public QObject {
    Q_OBJECT
public:
    explicit EventStructure(RomSession& session, QObject* parent = nullptr);

    // "Add Warp", "Add Signpost", "Add Person" on an event cell; false, said, when it cannot.
    bool add(EventKind kind, QPoint cell);
    // "Delete", after the questions where other maps or scripts name events by number.
    bool remove(const EventRef& event);

    // "Re-Build Events": replaces the current map's tables by placeholder records of the given
    // sizes (its coordinate triggers kept), after the question; where they are when they fit
    // there or the bytes after them are room, else moved into room of the scripts bank.
    // Events.ini follows at once. Returns whether it did.
    bool rebuild(const EventCounts& counts);
    // The record bytes the rebuilt tables can take: their place now, with the room after it, or
    // the largest room of their scripts bank where they can move.
    std::int64_t rebuildBytesAvailable() const;

    // The room of the loaded ROM as it is now, the current map's tables where they lie now.
    RomRoom room() const;
    // The game the loaded ROM is, or nullptr.
    const GameLayout* game() const;
    // Where the current map's header lies in the ROM, when the configuration says (its group and
    // number, a known game).
    std::optional<MapHeaderPlace> header() const;

Q_SIGNALS:
    // A rebuild is done; "Done!" follows.
    void rebuilt();

private:
    // The other maps whose Events.ini entry names the current map's tables (one block serving
    // several maps): a change of this map's events must not reach them.
    QStringList sharedWith() const;
    // Why events cannot be added to or deleted from the current map, or nullopt.
    std::optional<QString> structureProblem() const;
    // Places the tables `after` where they fit: where they are, growing into room after them,
    // or moved into room of the scripts bank. Adds what it writes to `patches`; says why not.
    std::optional<QString> place(EventTables& after, QList<RomPatch>& patches) const;
    // The one-byte script that does nothing, in room of the scripts bank: the one this map or
    // another of the bank placed before, else a new one (its byte added to `patches`).
    std::optional<int> endScriptPointer(EventTables& after, QList<RomPatch>& patches) const;
    QByteArray newRecord(EventKind kind, QPoint cell, EventTables& after, QList<RomPatch>& patches,
                         QString& problem) const;
    void push(const QString& caption, EventTables after, QList<RomPatch> patches,
              const EventRef& selected);

    RomSession& session_;
};

} // namespace tarnwick
