// The current map's events: reading, drawing, hovering, dragging, the dialogs' edits and the
// rebuild of the tables.
#include "core/editor/editor.h"

namespace tarnwick {
namespace {

constexpr int kCell = EventPicture::kCellPixels;

// The bytes each event dialog edits with its spin boxes; the flags have commands of their own.
bool isSpinByte(EventKind kind, int index) {
    // Warps take bytes 2 to 4, signposts 3 and 4, and people 0 and 3 to 10. The signpost's byte 2
    // and the person's bytes 11 and 12 are set by the commands further down.
    switch (kind) {
    case EventKind::Warp:
        return index >= 2 && index <= 4;
    case EventKind::Signpost:
        return index == 3 || index == 4;
    case EventKind::Person:
        return index == 0 || (index >= 3 && index <= 10);
    case EventKind::None:
        break;
    }
    return false;
}

// Byte 2 of a signpost holds its kind, and 7 there marks a hidden item.
constexpr int kSignpostKindByte = 2;
constexpr std::uint8_t kHiddenItem = 7;
// A person's byte 11 holds a flag number and byte 12 says how it is used: 6 ties the person to the
// flag, and 255 in both means no flag.
constexpr int kPersonFlagByte = 11;
constexpr int kPersonFlagUseByte = 12;
constexpr std::uint8_t kTiedToFlag = 6;
constexpr std::uint8_t kNoFlag = 255;

} // namespace

void Editor::loadEvents(bool reportShortTables) {
    // The load returns a description only when a table is cut short, and the signal and the
    // picture follow either way.
    const auto shortened = events_.load(rom_, config_.eventLocation(map_.name));
    if (shortened && reportShortTables)
        prompter_.warning(QStringLiteral("The event tables of the map \"%1\" are cut short, so "
                                         "only the records that can be read are shown and "
                                         "saved: %2.")
                              .arg(map_.name, *shortened));
    Q_EMIT eventTablesLoaded();
    updateEvents();
}

void Editor::updateEvents() {
    // The event picture is drawn over the map picture, so the map must be drawn before this.
    eventPicture_.update(mapPicture_, events_);
    Q_EMIT eventPictureChanged();
}

void Editor::showEventsPage() {
    if (hasMap_)
        updateEvents();
}

void Editor::eventMouseMove(int x, int y) {
    if (!hasMap_)
        return;
    // Division truncates toward zero: pixels −31 to 31 are all cell 0.
    const int cellX = x / kCell;
    const int cellY = y / kCell;
    // Named before the dragged event arrives there.
    setStatusText(events_.cellText(cellX, cellY));
    // The record moves with every mouse move while the drag lasts, but no step is pushed until
    // release.
    if (eventDragging_ && events_.exists(selectedEvent_)) {
        events_.moveTo(selectedEvent_, cellX, cellY);
        updateEvents();
    }
}

void Editor::eventMousePress(int x, int y, MouseButton button) {
    if (button == MouseButton::Right || !hasMap_)
        return;
    // A press on a cell with no event selects an event of kind None, which starts no drag.
    selectedEvent_ = events_.hit(x / kCell, y / kCell);
    Q_EMIT eventSelected(selectedEvent_);
    eventDragging_ = selectedEvent_.kind != EventKind::None;
    if (eventDragging_) {
        dragEvent_ = selectedEvent_;
        // The record is kept as it was before any move, for the step pushed on release.
        dragBefore_ = EventEdit::recordBytes(events_, dragEvent_);
    }
}

void Editor::eventMouseRelease() {
    // The whole drag, press to release, is one step.
    if (eventDragging_ && events_.exists(dragEvent_)) {
        const QByteArray after = EventEdit::recordBytes(events_, dragEvent_);
        // A click that moves nothing pushes no step.
        if (after != dragBefore_)
            pushEdit(std::make_unique<EventEdit>(
                editView_, QStringLiteral("Move %1").arg(eventName(dragEvent_)), dragEvent_,
                dragBefore_, after, -1, true));
    }
    // The flag is cleared even when the dragged event no longer exists.
    eventDragging_ = false;
}

QString Editor::eventName(const EventRef& event) {
    static const QString kinds[] = {QStringLiteral("Warp"), QStringLiteral("Signpost"),
                                    QStringLiteral("Person")};
    if (event.kind == EventKind::None)
        return QString();
    // The names are indexed by the kind's numeric value, so their order must follow EventKind, and
    // a warp numbered 2 reads "Warp 2".
    return QStringLiteral("%1 %2").arg(kinds[static_cast<int>(event.kind)]).arg(event.number);
}

void Editor::pushEventEdit(const QString& verb, const QByteArray& before, int mergeKey) {
    // The caption joins the verb and the event's name, as in "Change Person 4". An unchanged
    // record pushes nothing.
    const QByteArray after = EventEdit::recordBytes(events_, selectedEvent_);
    if (after != before)
        pushEdit(std::make_unique<EventEdit>(
            editView_, QStringLiteral("%1 %2").arg(verb, eventName(selectedEvent_)), selectedEvent_,
            before, after, mergeKey, true));
}

bool Editor::selectedIs(EventKind kind) const {
    // The selection may name a record the tables no longer hold, so both the kind and the record
    // are checked.
    return selectedEvent_.kind == kind && events_.exists(selectedEvent_);
}

bool Editor::setEventByte(EventKind kind, int index, int value) {
    if (!selectedIs(kind) || !isSpinByte(kind, index))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, selectedEvent_);
    // Only the low byte is stored, so 300 becomes 44.
    events_.setByte(selectedEvent_, index, static_cast<std::uint8_t>(value & 0xFF));
    // A field typed digit by digit is one step.
    pushEventEdit(QStringLiteral("Change"), before, index);
    return true;
}

bool Editor::setSignpostHiddenItem(bool hidden) {
    if (!selectedIs(EventKind::Signpost))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, selectedEvent_);
    // Showing the item writes 0, not whatever kind the byte held before it was hidden.
    events_.setByte(selectedEvent_, kSignpostKindByte, hidden ? kHiddenItem : 0);
    pushEventEdit(hidden ? QStringLiteral("Hide Item of") : QStringLiteral("Show Item of"), before,
                  -1);
    return true;
}

bool Editor::setPersonHidden(bool hidden, int flag) {
    if (!selectedIs(EventKind::Person))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, selectedEvent_);
    // Tying with flag 40 writes 40 and 6, tying with a negative flag writes 255 and 6, and untying
    // writes 255 to both.
    events_.setByte(selectedEvent_, kPersonFlagByte,
                    hidden && flag >= 0 ? static_cast<std::uint8_t>(flag & 0xFF) : kNoFlag);
    events_.setByte(selectedEvent_, kPersonFlagUseByte, hidden ? kTiedToFlag : kNoFlag);
    pushEventEdit(hidden ? QStringLiteral("Tie to a Flag") : QStringLiteral("Untie"), before, -1);
    return true;
}

bool Editor::setPersonFlag(int flag) {
    // The flag can change only while byte 12 still ties the person to a flag.
    if (!selectedIs(EventKind::Person) ||
        events_.byte(selectedEvent_, kPersonFlagUseByte) != kTiedToFlag)
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, selectedEvent_);
    events_.setByte(selectedEvent_, kPersonFlagByte,
                    flag >= 0 ? static_cast<std::uint8_t>(flag & 0xFF) : kNoFlag);
    pushEventEdit(QStringLiteral("Change Flag of"), before, -1);
    return true;
}

bool Editor::rebuildEvents(const EventCounts& counts) {
    // Each refusal shows one error and returns false before anything is written.
    const auto refuse = [this](const QString& why) {
        prompter_.error(QStringLiteral("The events of the map \"%1\" cannot be rebuilt: %2 "
                                       "Nothing was changed.")
                            .arg(map_.name, why));
        return false;
    };
    if (!hasMap_ || !events_.canRebuild())
        return refuse(QStringLiteral("its warp, signpost and people offsets in Events.ini must "
                                     "all be greater than 0."));
    // Each of the three counts must lie from 0 to kMaxRecords.
    for (const int count : {counts.warps, counts.signposts, counts.people})
        if (count < 0 || count > EventTables::kMaxRecords)
            return refuse(QStringLiteral("a table holds 0 to %1 records, not %2.")
                              .arg(EventTables::kMaxRecords)
                              .arg(count));
    // The new tables are laid out from the current warp offset.
    const EventRebuild rebuild = EventRebuild::plan(events_.location().warpOffset, counts);
    // The last offset is computed in 64 bits: a start of 1000 with 30 bytes reads offsets 1000 to
    // 1029.
    if (!rom_.holds(rebuild.start, rebuild.bytes.size()))
        return refuse(QStringLiteral("the new tables need the bytes from offset %1 to %2, but the "
                                     "ROM image is only %3 bytes long.")
                          .arg(rebuild.start)
                          .arg(std::int64_t{rebuild.start} + rebuild.bytes.size() - 1)
                          .arg(rom_.size()));

    // Too few bytes only brings a warning, and the user may still go on.
    if (EventRebuild::bytesNeeded(counts) > EventRebuild::bytesAvailable(events_.location()) &&
        !prompter_.confirm(
            QStringLiteral("Warning"),
            QStringLiteral("There isn't enough bytes available. This may cause a bug in other "
                           "map. However, if this is last map in map bank you can add there "
                           "almost unlimited number of events. Are you sure that you want to "
                           "continue?"),
            Prompter::Icon::Warning))
        return false;
    // The second question follows in every case, and cancelling either one leaves the ROM image
    // and Events.ini untouched.
    if (!prompter_.confirm(
            QStringLiteral("Question"),
            QStringLiteral("Event locations will change. \"Events.ini\" need be modifed so "
                           "Tarnwick can edit these events but, after this you can't edit events "
                           "of this map in orginal rom. When you want to edit these events in "
                           "orginal rom you can restore \"Events.ini\" from orginal Tarnwick zip. "
                           "Is this ok?"),
            Prompter::Icon::Question))
        return false;

    // Events.ini first: if it refuses the write, the ROM image stays as it was.
    if (!config_.setEventLocation(map_.name, rebuild.location)) {
        prompter_.error(config_.eventsIni().errorString());
        return false;
    }
    // The new tables are written in one piece from their start.
    rom_.setPosition(rebuild.start);
    rom_.write(reinterpret_cast<const std::uint8_t*>(rebuild.bytes.constData()),
               static_cast<int>(rebuild.bytes.size()));
    takeRomBytes(rebuild.start, static_cast<int>(rebuild.bytes.size()));
    // The steps name records of the tables that are gone.
    romImageChanged_ = true;
    // romImageChanged_ is set first, so noteUnsavedWork, called inside clearHistory, already sees
    // the rebuilt image.
    clearHistory();
    // The tables are read back from their new location, and any shortfall is reported.
    loadEvents(true);
    Q_EMIT eventsRebuilt();
    prompter_.information(QStringLiteral("Done!"));
    return true;
}

} // namespace tarnwick
