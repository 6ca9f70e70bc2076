#pragma once

#include "core/rom/rom_image.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace tarnwick {

enum class TimeOfDay { Morning = 0, Day = 1, Night = 2 };
inline constexpr std::array<TimeOfDay, 3> kTimesOfDay = {TimeOfDay::Morning, TimeOfDay::Day,
                                                         TimeOfDay::Night};

struct EncounterSlot {
    std::uint8_t level = 0;
    std::uint8_t species = 0; // national number; 0 and 252 to 255 name no species
};

// The names of species 1 to 251 in national order: entry i names species i + 1.
const QStringList& speciesNames();
// The name of a species number; empty for 0 and for numbers above 251.
QString speciesName(int species);

// A map's morning, day and night tables of seven slots: 42 bytes in the ROM, each slot a level
// byte and a species byte, morning first.
class EncounterTables {
public:
    static constexpr int kSlotsPerTable = 7;
    static constexpr int kBytes = 42;

    // Reads the 42 bytes at `address`; bytes that lie outside the ROM image (all of them for a
    // negative address) read as 0. Returns how many of the 42 bytes could not be read.
    int load(const RomImage& rom, std::int32_t address);
    // Writes the bytes that lie inside the ROM image at `address`.
    void save(RomImage& rom, std::int32_t address) const;
    // After a command wrote bytes straight into the ROM image, slots among them take the new
    // bytes, so that the next save keeps the change.
    void takeRomBytes(const RomImage& rom, std::int32_t address, std::int32_t offset, int length);

    // Slot k (1 to 7) of a table.
    EncounterSlot slot(TimeOfDay time, int k) const;
    void setSlot(TimeOfDay time, int k, EncounterSlot slot);

    // The 42 bytes, morning first, and their replacement from the front as far as `bytes` go.
    QByteArray bytes() const;
    void overwrite(QByteArrayView bytes);

    // "Pidgey, 3": the species name, a comma and a blank, the level.
    static QString rowText(EncounterSlot slot);

private:
    static int byteIndex(TimeOfDay time, int k) {
        return static_cast<int>(time) * 2 * kSlotsPerTable + 2 * (k - 1);
    }
    std::array<std::uint8_t, kBytes> bytes_{};
};

// The program's one random generator: a linear congruential generator whose state starts at 0,
// so that every run of the program draws the same numbers.
class Randomizer {
public:
    // A number from 0 to n − 1 (n ≥ 1).
    std::uint32_t below(std::uint32_t n);
    // A number from min to max inclusive, for 1 ≤ min ≤ max: draws 1 to max until the number
    // is not below min.
    int inRange(int max, int min);

private:
    std::uint32_t state_ = 0;
};

} // namespace tarnwick

Q_DECLARE_METATYPE(tarnwick::TimeOfDay)
