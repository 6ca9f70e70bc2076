// The current map's events and encounters: the edits of the dialogs, drags and the randomizer.
#include "core/document/map_document.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The bytes each event dialog edits with its spin boxes; the flags have commands of their own.
bool isSpinByte(EventKind kind, int index) {
    // Warp records expose bytes 2 to 4, signposts bytes 3 and 4, and persons byte 0 and bytes 3 to
    // 10. Every other pair, None included, gives false, so setEventByte refuses the write. The
    // person's bytes 11 and 12 and the signpost's byte 2 are written only by their own setters.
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

// Signpost byte 2 holds kHiddenItem while the item is hidden and 0 otherwise.
constexpr int kSignpostKindByte = 2;
constexpr std::uint8_t kHiddenItem = 7;
// A person tied to a flag has the flag's low 8 bits in byte 11 and kTiedToFlag in byte 12; an
// untied person has kNoFlag in both.
constexpr int kPersonFlagByte = 11;
constexpr int kPersonFlagUseByte = 12;
constexpr std::uint8_t kTiedToFlag = 6;
constexpr std::uint8_t kNoFlag = 255;
// Passed to pause_, when one is set, after each slot the randomizer fills.
constexpr int kRandomizerPause = 150;

// Consecutive changes of one field (0 level, 1 species) of one slot are one step.
int slotFieldKey(TimeOfDay time, int k, int field) {
    // Example: a time of day of value 1, slot 3 and the species field give 2 * (1 * 8 + 3) + 1 =
    // 23. Keys stay distinct while k is below 8, since each time of day spans 8 slots of two
    // fields.
    return 2 * (static_cast<int>(time) * 8 + k) + field;
}

} // namespace

// The kind's underlying value indexes kinds, so a person numbered 1 reads "Person 1". None returns
// an empty string before the array is touched.
QString MapDocument::eventName(const EventRef& event) {
    static const QString kinds[] = {QStringLiteral("Warp"), QStringLiteral("Signpost"),
                                    QStringLiteral("Person")};
    if (event.kind == EventKind::None)
        return QString();
    return QStringLiteral("%1 %2").arg(kinds[static_cast<int>(event.kind)]).arg(event.number);
}

// Moves the record and notifies the views but pushes no history step; an event that no longer
// exists is ignored.
void MapDocument::moveEventLive(const EventRef& event, int x, int y) {
    if (!events_.exists(event))
        return;
    events_.moveTo(event, x, y);
    Q_EMIT eventsEdited();
}

void MapDocument::pushEventChange(const QString& caption, const EventRef& event,
                                  const QByteArray& before, int mergeKey) {
    if (!events_.exists(event))
        return;
    const QByteArray after = EventEdit::recordBytes(events_, event);
    // Comparing the whole record keeps a write of an already stored value out of the history. The
    // merge key lets consecutive changes sharing it become one step.
    if (after != before)
        pushEdit(std::make_unique<EventEdit>(*this, caption, event, before, after, mergeKey, true));
}

// A map must be loaded, the reference must be of the expected kind, and the tables must still hold
// it.
bool MapDocument::isEvent(const EventRef& event, EventKind kind) const {
    return hasMap_ && event.kind == kind && events_.exists(event);
}

bool MapDocument::setEventByte(const EventRef& event, EventKind kind, int index, int value) {
    // The refusal comes before anything is read or written, so the record and the history stay as
    // they were.
    if (!isEvent(event, kind) || !isSpinByte(kind, index))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, event);
    // Only the low 8 bits are kept: 300 is stored as 44.
    events_.setByte(event, index, static_cast<std::uint8_t>(value & 0xFF));
    // A field typed digit by digit is one step.
    pushEventChange(QStringLiteral("Change %1").arg(eventName(event)), event, before, index);
    return true;
}

bool MapDocument::setSignpostHiddenItem(const EventRef& event, bool hidden) {
    if (!isEvent(event, EventKind::Signpost))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, event);
    // Hiding the item of signpost 2 is captioned "Hide Item of Signpost 2". The merge key is -1
    // here rather than a byte index.
    events_.setByte(event, kSignpostKindByte, hidden ? kHiddenItem : 0);
    pushEventChange(QStringLiteral("%1 %2").arg(hidden ? QStringLiteral("Hide Item of")
                                                       : QStringLiteral("Show Item of"),
                                                eventName(event)),
                    event, before, -1);
    return true;
}

bool MapDocument::setPersonHidden(const EventRef& event, bool hidden, int flag) {
    if (!isEvent(event, EventKind::Person))
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, event);
    // Tying with flag 300 writes 44 and 6, and tying with a negative flag writes 255 and 6.
    // Untying writes 255 and 255 whatever flag is passed.
    events_.setByte(event, kPersonFlagByte,
                    hidden && flag >= 0 ? static_cast<std::uint8_t>(flag & 0xFF) : kNoFlag);
    events_.setByte(event, kPersonFlagUseByte, hidden ? kTiedToFlag : kNoFlag);
    pushEventChange(QStringLiteral("%1 %2").arg(hidden ? QStringLiteral("Tie to a Flag")
                                                       : QStringLiteral("Untie"),
                                                eventName(event)),
                    event, before, -1);
    return true;
}

bool MapDocument::setPersonFlag(const EventRef& event, int flag) {
    // Only a person whose byte 12 already holds kTiedToFlag accepts a flag; a negative flag writes
    // 255.
    if (!isEvent(event, EventKind::Person) ||
        events_.byte(event, kPersonFlagUseByte) != kTiedToFlag)
        return false;
    const QByteArray before = EventEdit::recordBytes(events_, event);
    events_.setByte(event, kPersonFlagByte,
                    flag >= 0 ? static_cast<std::uint8_t>(flag & 0xFF) : kNoFlag);
    pushEventChange(QStringLiteral("Change Flag of %1").arg(eventName(event)), event, before, -1);
    return true;
}

void MapDocument::showSlotLevel(TimeOfDay time, int k, int level) {
    // Writes the level and notifies the list without a history step. When the stored level already
    // equals the value, nothing happens.
    EncounterSlot slot = encounters_.slot(time, k);
    if (slot.level == level)
        return;
    slot.level = static_cast<std::uint8_t>(level & 0xFF);
    encounters_.setSlot(time, k, slot);
    Q_EMIT encounterSlotChanged(time, k);
}

bool MapDocument::setEncounterLevel(TimeOfDay time, int k, int level) {
    // Slots are numbered from 1 to kSlotsPerTable; 0 or a larger k is refused.
    if (!hasMap_ || k < 1 || k > EncounterTables::kSlotsPerTable)
        return false;
    // The before state is the whole table's bytes, which pushEncounterChange compares with the
    // bytes after the change.
    const QByteArray before = encounters_.bytes();
    EncounterSlot slot = encounters_.slot(time, k);
    slot.level = static_cast<std::uint8_t>(level & 0xFF);
    encounters_.setSlot(time, k, slot);
    Q_EMIT encounterSlotChanged(time, k);
    // A level typed digit by digit is one step.
    pushEncounterChange(QStringLiteral("Change Level"), before, slotFieldKey(time, k, 0));
    return true;
}

bool MapDocument::setEncounterSpecies(TimeOfDay time, int k, int speciesIndex) {
    if (!hasMap_ || k < 1 || k > EncounterTables::kSlotsPerTable || speciesIndex < 0)
        return false;
    const QByteArray before = encounters_.bytes();
    EncounterSlot slot = encounters_.slot(time, k);
    // The box's index counts from 0 and the stored species from 1: index 0 is stored as 1, index
    // 24 as 25.
    slot.species = static_cast<std::uint8_t>((speciesIndex + 1) & 0xFF);
    encounters_.setSlot(time, k, slot);
    Q_EMIT encounterSlotChanged(time, k);
    pushEncounterChange(QStringLiteral("Change Species"), before, slotFieldKey(time, k, 1));
    return true;
}

bool MapDocument::randomizeEncounters(const EncounterRanges& ranges) {
    // The reversed range is checked first, so its message appears even for a map without
    // encounters; the refusals below are silent.
    if (ranges.maxSpecies < ranges.minSpecies || ranges.maxLevel < ranges.minLevel) {
        prompter_.message(QString(),
                          QStringLiteral("Huh? Min value needs to be smaller than max value."),
                          Prompter::Icon::None, Prompter::Buttons::Ok);
        return false;
    }
    // Each bound must lie between 1 and 255.
    const auto valid = [](int value) { return value >= 1 && value <= 255; };
    if (!hasEncounters() || !valid(ranges.minSpecies) || !valid(ranges.maxSpecies) ||
        !valid(ranges.minLevel) || !valid(ranges.maxLevel))
        return false;
    const QByteArray before = encounters_.bytes();
    // Every slot of every time of day is replaced, with a signal and, when set, a pause after
    // each.
    for (const TimeOfDay time : kTimesOfDay) {
        for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k) {
            EncounterSlot slot;
            slot.level =
                static_cast<std::uint8_t>(randomizer_.inRange(ranges.maxLevel, ranges.minLevel));
            slot.species = static_cast<std::uint8_t>(
                randomizer_.inRange(ranges.maxSpecies, ranges.minSpecies));
            encounters_.setSlot(time, k, slot);
            Q_EMIT encounterSlotChanged(time, k);
            if (pause_)
                pause_(kRandomizerPause);
        }
    }
    // The whole run becomes one step, pushed only when some byte changed.
    pushEncounterChange(QStringLiteral("Randomize"), before, -1);
    return true;
}

void MapDocument::pushEncounterChange(const QString& caption, const QByteArray& before,
                                      int mergeKey) {
    const QByteArray after = encounters_.bytes();
    if (after != before)
        pushEdit(std::make_unique<EncounterEdit>(*this, caption, before, after, mergeKey, true));
}

} // namespace tarnwick
