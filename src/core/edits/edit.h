#pragma once

#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_grid.h"
#include "core/rom/rom_image.h"

#include <QByteArray>
#include <QList>
#include <QUndoCommand>
#include <memory>
#include <utility>

class QDataStream;

namespace tarnwick {

// What an edit changes, and who shows the change: the current map's cells, events and
// encounters, and the redraws that follow a change of each.
class EditContext {
public:
    virtual ~EditContext() = default;
    virtual MapGrid& cells() = 0;
    virtual int cellCount() const = 0;
    virtual EventTables& events() = 0;
    virtual EncounterTables& encounters() = 0;
    // The loaded ROM image, for the steps that write into it at once (tables that grow or move).
    virtual RomImage& romImage() = 0;
    // These cells changed: redraw their squares.
    virtual void cellsChanged(const QList<int>& indices) = 0;
    // This event's record changed: redraw the event view, select it and show it in its dialog.
    virtual void eventChanged(const EventRef& event) = 0;
    // These slots (time of day, 1 to 7) changed: show them and select the last one.
    virtual void encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>& slots) = 0;
    // Cells, events and encounters all changed.
    virtual void mapStateChanged() = 0;
    // The event tables were replaced as a whole (an event added or deleted): `selected` is the
    // event to select, or none.
    virtual void eventTablesReplaced(const EventRef& selected) = 0;
};

// Bytes of the ROM image before and after a step.
struct RomPatch {
    std::int32_t offset = 0;
    QByteArray before;
    QByteArray after;
};

// One step of the history: a change of the current map's cells, events or encounters, which
// knows its state before and after and can be written into the crash journal and read back.
class Edit : public QUndoCommand {
public:
    enum class Type : quint8 {
        Cells = 1,
        Event = 2,
        Encounters = 3,
        MapState = 4,
        EventLayout = 5
    };

    // `applied`: the change is already in the state (a stroke painted as the mouse moved), so
    // the first redo, which QUndoStack runs on push, does nothing.
    Edit(EditContext& context, const QString& caption, bool applied)
        : QUndoCommand(caption), context_(context), applied_(applied) {}

    void redo() final;
    void undo() final { apply(false); }

    virtual Type type() const = 0;
    // Whether the state is what this step found before it.
    virtual bool matchesBefore() const = 0;
    // The same change the other way round (after → before), for the journal's record of an
    // undo; not applied.
    virtual std::unique_ptr<Edit> inverse() const = 0;
    // The same change again, not applied and merging with nothing: what the journal keeps.
    virtual std::unique_ptr<Edit> clone() const = 0;
    // The step's payload (its before and after), as the journal keeps it.
    virtual void write(QDataStream& out) const = 0;

protected:
    virtual void apply(bool forward) = 0;
    EditContext& context_;

private:
    bool applied_;
};

// Cells that changed, each with its value before and after: a painting stroke.
class CellEdit : public Edit {
public:
    struct Change {
        int index;
        std::uint8_t before;
        std::uint8_t after;
    };
    CellEdit(EditContext& context, const QString& caption, QList<Change> changes, bool applied);

    Type type() const override { return Type::Cells; }
    bool matchesBefore() const override;
    std::unique_ptr<Edit> inverse() const override;
    std::unique_ptr<Edit> clone() const override;
    void write(QDataStream& out) const override;
    const QList<Change>& changes() const { return changes_; }

protected:
    void apply(bool forward) override;

private:
    QList<Change> changes_;
};

// One event record before and after: a drag, a dialog field, a flag. Steps with the same
// non-negative merge key on the same event (a field typed digit by digit) become one.
class EventEdit : public Edit {
public:
    EventEdit(EditContext& context, const QString& caption, EventRef event, QByteArray before,
              QByteArray after, int mergeKey, bool applied);

    Type type() const override { return Type::Event; }
    int id() const override { return mergeKey_ < 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override;
    bool matchesBefore() const override;
    std::unique_ptr<Edit> inverse() const override;
    std::unique_ptr<Edit> clone() const override;
    void write(QDataStream& out) const override;
    // The record's bytes as the tables hold them now.
    static QByteArray recordBytes(const EventTables& events, const EventRef& event);

protected:
    void apply(bool forward) override;

private:
    EventRef event_;
    QByteArray before_;
    QByteArray after_;
    int mergeKey_;
};

// The 42 encounter bytes before and after: a slot's species or level, or a whole randomizer
// run. Steps with the same non-negative merge key (a level typed digit by digit) become one.
class EncounterEdit : public Edit {
public:
    EncounterEdit(EditContext& context, const QString& caption, QByteArray before, QByteArray after,
                  int mergeKey, bool applied);

    Type type() const override { return Type::Encounters; }
    int id() const override { return mergeKey_ < 0 ? -1 : 2; }
    bool mergeWith(const QUndoCommand* other) override;
    bool matchesBefore() const override;
    std::unique_ptr<Edit> inverse() const override;
    std::unique_ptr<Edit> clone() const override;
    void write(QDataStream& out) const override;

protected:
    void apply(bool forward) override;

private:
    QByteArray before_;
    QByteArray after_;
    int mergeKey_;
};

// Cells, events and encounters at once, as a map file holds them: "Load Map...".
class MapStateEdit : public Edit {
public:
    MapStateEdit(EditContext& context, const QString& caption, QByteArray before, QByteArray after,
                 bool applied);

    Type type() const override { return Type::MapState; }
    bool matchesBefore() const override;
    std::unique_ptr<Edit> inverse() const override;
    std::unique_ptr<Edit> clone() const override;
    void write(QDataStream& out) const override;
    // The current map's state in the map file's form.
    static QByteArray snapshot(EditContext& context);

protected:
    void apply(bool forward) override;

private:
    QByteArray before_;
    QByteArray after_;
};

// An event added or deleted: the event tables as a whole before and after, and the bytes of the
// ROM image the step writes at once (the event block where it now lies, the events pointer that
// names it, the place it left when that was room, other maps' warps that arrive at renumbered
// warps). `selected`: the event selected after the step, or none.
class EventLayoutEdit : public Edit {
public:
    EventLayoutEdit(EditContext& context, const QString& caption, EventTables before,
                    EventTables after, QList<RomPatch> patches, EventRef selectedBefore,
                    EventRef selectedAfter, bool applied);

    Type type() const override { return Type::EventLayout; }
    bool matchesBefore() const override;
    std::unique_ptr<Edit> inverse() const override;
    std::unique_ptr<Edit> clone() const override;
    void write(QDataStream& out) const override;
    const QList<RomPatch>& patches() const { return patches_; }
    const EventTables& after() const { return after_; }

protected:
    void apply(bool forward) override;

private:
    EventTables before_;
    EventTables after_;
    QList<RomPatch> patches_;
    EventRef selectedBefore_;
    EventRef selectedAfter_;
};

// A step as the journal keeps it, and back: its type, caption and payload. Reading checks every
// value against the current map (cell indices, events that exist, sizes) and returns nullptr
// for anything that does not fit.
QByteArray encodeEdit(const Edit& edit);
std::unique_ptr<Edit> decodeEdit(QByteArrayView bytes, EditContext& context);

} // namespace tarnwick
