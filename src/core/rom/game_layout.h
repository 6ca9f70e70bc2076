#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace tarnwick {

enum class Game { Gold, Silver, Crystal };

// A bank and an address in it, as the game's pointers give them.
struct BankAddress {
    int bank = 0;
    int address = 0;
    // The file offset (addresses 0x4000–0x7FFF of a bank; below 0x4000 bank 0).
    std::int64_t offset() const {
        return address < 0x4000 ? address : std::int64_t{bank} * 0x4000 + (address - 0x4000);
    }
};

// A call instruction of the game's code that a patch replaces with three zero bytes (and, for
// the start menu, puts back).
struct PatchPlace {
    std::int32_t offset = 0;
    std::array<std::uint8_t, 3> call{};
};

// A tileset whose maps take a fixed set of eight palettes instead of their surroundings'.
struct FixedPaletteSet {
    int tileset = 0;
    int address = 0;          // in the colour bank of the set (bank 0x12)
    bool outsideOnly = false; // not for a map indoors
    bool mansion = false;     // the mansion's set, with three palettes from elsewhere
};

// Where one game keeps what the program reads and writes, and how many of each there are. Gold
// and Silver share one; Crystal 1.0 and 1.1 share another.
struct GameLayout {
    const char* name; // "Gold and Silver", "Crystal"
    // Maps.
    BankAddress groupTable;
    int groupCount;
    int lastGroupSize; // the ROM does not say how long the last group is
    BankAddress landmarks;
    // Tilesets.
    BankAddress tilesets;
    int tilesetCount;
    int townTilesets;        // ids 1 to this one are the town and route tilesets
    int bigTilesets;         // ids 0 to this one have 128 blocks
    int smallTileset;        // the id with 40 blocks
    int tilesPerTileset;     // the most tiles a tileset's graphics expand to (96 or 192)
    int paletteMapBank;      // the bank of the palette map pointers
    int paletteMapBytes;     // one nibble per tile id
    bool paletteMapBankBit;  // bit 3 picks the second 96 tiles (else: the group's palette)
    int groupPalettes;       // bank 0x02 address of the group palettes, 0 when none
    int environmentPalettes; // bank 0x02
    int paletteColours;      // bank 0x02
    int roofColours;         // bank 0x02
    std::array<int, 3> roofTilesets;
    int fixedPaletteBank;
    std::array<FixedPaletteSet, 6> fixedPalettes; // tileset 0: none
    int mansionYellow; // the mansion's yellow palette, in the fixed palettes' bank
    // Wild Pokémon.
    BankAddress johtoGrass;
    BankAddress kantoGrass;
    // Where a new game starts: group, number, x, y.
    std::int64_t spawnOffset;
    // The two patches.
    PatchPlace freeMarts;
    std::array<PatchPlace, 8> startMenu; // in menu order
    // What each tileset id is for ("house", "gate"); empty for the town tilesets.
    const std::array<const char*, 37>* roles;
    // The most people a map can have: more are never shown and overwrite the game's memory.
    int maxPeople;
    // The sprites a town or route loads: a pointer per map group (same bank) to its list.
    BankAddress groupSprites;

    // The number of blocks (metatiles) of a tileset id.
    int metatileCount(int tileset) const {
        if (tileset <= bigTilesets)
            return 128;
        return tileset == smallTileset ? 40 : 64;
    }
    QString role(int tileset) const;
    const FixedPaletteSet* fixedPaletteSet(int tileset) const;
};

const GameLayout& goldSilverLayout();
const GameLayout& crystalLayout();
const GameLayout& layoutOf(Game game);

// The game a ROM's header title names (Gold and Silver for "POKEMON_GLD" and "POKEMON_SLV",
// Crystal for "PM_CRYSTAL"), or nullptr for any other title.
const GameLayout* layoutByTitle(const QByteArray& rom);

// The places the two patches change in a ROM: those of the game its title names, and for any
// other ROM those of Gold, where the patches have always been made.
const GameLayout& patchLayoutOf(const QByteArray& rom);

} // namespace tarnwick
