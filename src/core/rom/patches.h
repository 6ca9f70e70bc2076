#pragma once

#include "core/rom/game_layout.h"
#include "core/rom/rom_image.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tarnwick {

// Each patch replaces call instructions of the game's code with three no-operations (zero
// bytes): one call makes mart items cost money, eight add the start menu's entries. Where the
// calls lie is the loaded game's (see patchLayoutOf); a place must hold the game's call or three
// zero bytes, or the patch is refused: other bytes there are other code (a ROM of another game,
// or a hack that moved the routine).
inline constexpr int kPatchLength = 3;

// The start menu's entries in menu order; the offsets of their calls ascend in another order
// (PACK lies before POKéGEAR).
inline constexpr std::array<const char*, 8> kStartMenuCaptions = {
    "POK\u00E9DEX", "POKEMON", "POK\u00E9GEAR", "PACK", "PLAYER", "SAVE", "OPTION", "EXIT"};

// Why the free marts patch cannot be made on this ROM, or nullopt when it can.
std::optional<QString> freeMartsProblem(const RomImage& rom);
// Why the start menu entries cannot be read or changed on this ROM, or nullopt when they can.
std::optional<QString> startMenuProblem(const RomImage& rom);

// Whether each entry's place holds the game's call; all false when the places do not fit.
std::array<bool, 8> readStartMenuOptions(const RomImage& rom);

// Each refuses, changing nothing, with the text of the problem above.
std::optional<QString> applyFreeMarts(RomImage& rom);
std::optional<QString> writeStartMenuOption(RomImage& rom, int entry, bool shown);

} // namespace tarnwick
