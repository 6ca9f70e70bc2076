// The current map's wild encounters: reading, choosing a slot, changing it, and the randomizer.
#include "core/editor/editor.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Consecutive changes of one field (0 level, 1 species) of one slot are one step.
int slotFieldKey(TimeOfDay time, int k, int field) {
    // The key gives each time of day eight slot positions and each slot two fields. For time value
    // 1, slot 3 and the species field it is 2 * (1 * 8 + 3) + 1 = 23, and the level of that slot
    // gives 22.
    return 2 * (static_cast<int>(time) * 8 + k) + field;
}

} // namespace

void Editor::loadEncounters() {
    const std::int32_t address = map_.encounterAddress;
    // The load returns how many of the table's bytes lie past the end of the ROM image. An address
    // of 0, which a tried map always gets, never warns, whatever that count is.
    const int missing = encounters_.load(rom_, address);
    if (address != 0 && missing > 0)
        prompter_.warning(QStringLiteral("The wild Pok\u00E9mon data of the map \"%1\" at offset "
                                         "%2 reaches outside the ROM image, which is %3 bytes "
                                         "long: %4 of its %5 bytes are missing. Their slots show "
                                         "as empty, and only the bytes inside the ROM are saved.")
                              .arg(map_.name)
                              .arg(address)
                              .arg(rom_.size())
                              .arg(missing)
                              .arg(EncounterTables::kBytes));
    Q_EMIT encountersLoaded();
}

void Editor::chooseEncounterSlot(TimeOfDay time, int k) {
    // Slots are numbered from 1. A selection of 0 stands for no slot, and the setters below refuse
    // it.
    if (!hasMap_ || k < 1 || k > EncounterTables::kSlotsPerTable)
        return;
    selectedSlots_[index(time)] = k;
    EncounterSlot slot = encounters_.slot(time, k);
    // The level box holds 1 to 255, so a stored level of 0 shows as 1.
    const int shown = std::clamp<int>(slot.level, 1, 255);
    // The level box reports the change of its number, and the slot takes what it shows.
    if (shown != levelsShown_[index(time)]) {
        levelsShown_[index(time)] = shown;
        // A level is written back only when the box cannot show it, and that write is not added to
        // the history.
        if (slot.level != shown) {
            slot.level = static_cast<std::uint8_t>(shown);
            encounters_.setSlot(time, k, slot);
            Q_EMIT encounterSlotChanged(time, k);
        }
    }
    Q_EMIT encounterSlotChosen(time);
}

bool Editor::setEncounterLevel(TimeOfDay time, int level) {
    const int k = selectedSlots_[index(time)];
    if (!hasMap_ || k == 0)
        return false;
    levelsShown_[index(time)] = level;
    // The whole table is copied before the change, and pushEncounterEdit compares it with the
    // table after.
    const QByteArray before = encounters_.bytes();
    EncounterSlot slot = encounters_.slot(time, k);
    // Only the low byte is kept, so 300 becomes 44.
    slot.level = static_cast<std::uint8_t>(level & 0xFF);
    encounters_.setSlot(time, k, slot);
    Q_EMIT encounterSlotChanged(time, k);
    // A level typed digit by digit is one step.
    pushEncounterEdit(QStringLiteral("Change Level"), before, slotFieldKey(time, k, 0));
    return true;
}

bool Editor::setEncounterSpecies(TimeOfDay time, int speciesIndex) {
    const int k = selectedSlots_[index(time)];
    if (!hasMap_ || k == 0 || speciesIndex < 0)
        return false;
    const QByteArray before = encounters_.bytes();
    EncounterSlot slot = encounters_.slot(time, k);
    // The stored byte is one above the list index: index 0 is stored as 1, and index 255 wraps to
    // 0.
    slot.species = static_cast<std::uint8_t>((speciesIndex + 1) & 0xFF);
    encounters_.setSlot(time, k, slot);
    Q_EMIT encounterSlotChanged(time, k);
    pushEncounterEdit(QStringLiteral("Change Species"), before, slotFieldKey(time, k, 1));
    return true;
}

bool Editor::randomizeEncounters(const EncounterRanges& ranges) {
    // The order of both ranges is checked before their values. A reversed range gets a message,
    // while a value out of range returns false without one.
    if (ranges.maxSpecies < ranges.minSpecies || ranges.maxLevel < ranges.minLevel) {
        prompter_.message(QString(),
                          QStringLiteral("Huh? Min value needs to be smaller than max value."),
                          Prompter::Icon::None, Prompter::Buttons::Ok);
        return false;
    }
    const auto valid = [](int value) { return value >= 1 && value <= 255; };
    if (!hasEncounters() || !valid(ranges.minSpecies) || !valid(ranges.maxSpecies) ||
        !valid(ranges.minLevel) || !valid(ranges.maxLevel))
        return false;
    // One copy of the table, taken before any slot changes, makes the whole run a single step.
    const QByteArray before = encounters_.bytes();
    for (const TimeOfDay time : kTimesOfDay) {
        for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k) {
            // Each slot is selected as it is filled, so the last slot of each time of day ends up
            // selected.
            selectedSlots_[index(time)] = k;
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
    pushEncounterEdit(QStringLiteral("Randomize"), before, -1);
    return true;
}

// An edit that leaves the bytes as they were pushes nothing, though its change signals have
// already gone out.
void Editor::pushEncounterEdit(const QString& caption, const QByteArray& before, int mergeKey) {
    const QByteArray after = encounters_.bytes();
    if (after != before)
        pushEdit(
            std::make_unique<EncounterEdit>(editView_, caption, before, after, mergeKey, true));
}

} // namespace tarnwick
