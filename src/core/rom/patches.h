#pragma once

#include "core/rom/rom_image.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tarnwick {

// Three no-operation bytes here make every mart item cost nothing.
inline constexpr std::int32_t kFreeMartsOffset = 90705;
inline constexpr int kPatchLength = 3;

// The game adds each start menu entry with one call instruction; three no-operations hide it.
inline constexpr std::array<std::uint8_t, 3> kStartMenuCall = {205, 103, 108};
inline constexpr std::uint8_t kCallOpcode = 205;

struct StartMenuEntry {
    const char* caption; // UTF-8
    std::int32_t offset;
};

// In menu order; the offsets ascend in another order (PACK lies before POKéGEAR).
inline constexpr std::array<StartMenuEntry, 8> kStartMenuEntries = {{
    {"POK\u00E9DEX", 76800},
    {"POKEMON", 76811},
    {"POK\u00E9GEAR", 76841},
    {"PACK", 76829},
    {"PLAYER", 76846},
    {"SAVE", 76866},
    {"OPTION", 76871},
    {"EXIT", 76876},
}};

// Whether the byte at each entry's offset is the call opcode (false beyond the end).
std::array<bool, 8> readStartMenuOptions(const RomImage& rom);

// Each patch refuses, changing nothing, when the ROM image ends before its three bytes; the
// returned text names the offset.
std::optional<QString> applyFreeMarts(RomImage& rom);
std::optional<QString> writeStartMenuOption(RomImage& rom, int entry, bool shown);

} // namespace tarnwick
