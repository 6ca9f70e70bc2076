/*
 * Holds the two fixed layouts, kGoldSilver and kCrystal, and picks one for a caller. Each layout
 * is a GameLayout filled by position, so its values follow the order of the struct's fields, and
 * its roles pointer refers to one of the two role tables defined here. layoutOf maps a Game value
 * to a layout, with Gold and Silver sharing one. layoutByTitle matches the ROM header title, and
 * patchLayoutOf falls back to kGoldSilver when the title names neither. role and fixedPaletteSet
 * answer per-tileset questions from these tables.
 */
#include "core/rom/game_layout.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Indexed by tileset id. Ids 0 to 3 have no role (id 0 and townTilesets = 3). role reads only ids
// below kGoldSilver's tilesetCount of 29, so entries 29 to 36 are never returned; the size 37
// matches the type of GameLayout::roles.
constexpr std::array<const char*, 37> kGoldSilverRoles = {"",
                                                          "",
                                                          "",
                                                          "",
                                                          "house",
                                                          "player's house",
                                                          "Pokémon Center 1F",
                                                          "gate",
                                                          "port",
                                                          "lab",
                                                          "facility",
                                                          "mart",
                                                          "mansion",
                                                          "game corner",
                                                          "Elite Four room",
                                                          "traditional house",
                                                          "train station",
                                                          "champion's room",
                                                          "lighthouse",
                                                          "player's room",
                                                          "tower",
                                                          "cave",
                                                          "park",
                                                          "Ruins of Alph",
                                                          "radio tower",
                                                          "underground",
                                                          "ice path",
                                                          "dark cave",
                                                          "forest",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          ""};

// This table is shifted by one against kGoldSilverRoles because townTilesets is 4 here: role(5)
// gives "house" for kCrystal but "player's house" for kGoldSilver. All 37 entries can be reached,
// since tilesetCount is 37.
constexpr std::array<const char*, 37> kCrystalRoles = {"",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "house",
                                                       "player's house",
                                                       "Pokémon Center 1F",
                                                       "gate",
                                                       "port",
                                                       "lab",
                                                       "facility",
                                                       "mart",
                                                       "mansion",
                                                       "game corner",
                                                       "Elite Four room",
                                                       "traditional house",
                                                       "train station",
                                                       "champion's room",
                                                       "lighthouse",
                                                       "player's room",
                                                       "PokéCom Center",
                                                       "Battle Tower",
                                                       "tower",
                                                       "cave",
                                                       "park",
                                                       "Ruins of Alph",
                                                       "radio tower",
                                                       "underground",
                                                       "ice path",
                                                       "dark cave",
                                                       "forest",
                                                       "Ruins of Alph",
                                                       "Ruins of Alph",
                                                       "Ruins of Alph",
                                                       "Ruins of Alph",
                                                       "Ruins of Alph"};

// These are the bytes a patch place must hold when unpatched. placeProblem compares them byte by
// byte, and showing a start menu entry again writes them back. All eight menu places of one game
// share the one menu array.
constexpr std::array<std::uint8_t, 3> kGoldMartsCall = {0xCD, 0x8A, 0x62};
constexpr std::array<std::uint8_t, 3> kGoldMenuCall = {0xCD, 0x67, 0x6C};
constexpr std::array<std::uint8_t, 3> kCrystalMartsCall = {0xCD, 0x35, 0x60};
constexpr std::array<std::uint8_t, 3> kCrystalMenuCall = {0xCD, 0xA0, 0x68};

// Initialised by position: adding, removing or reordering a GameLayout field shifts every value
// below it. groupTable {0x25, 0x40ED} gives file offset 0x25 × 0x4000 + 0xED = 0x940ED. With
// bigTilesets 3 and smallTileset 28, metatileCount gives 128 for ids 0 to 3, 40 for id 28 and 64
// for the rest. fixedPalettes is {}, so every entry has address 0 and fixedPaletteSet returns
// nullptr for every id.
const GameLayout kGoldSilver = {
    "Gold and Silver",
    {0x25, 0x40ED},
    26,
    11,
    {0x24, 0x6382},
    {0x05, 0x56BE},
    29,
    3,
    3,
    28,
    96,
    0x02,
    48,
    false,
    0x45D7,
    0x76CE,
    0x775E,
    0x79AE,
    {1, 2, -1},
    0,
    {},
    0,
    {0x0A, 0x6B35},
    {0x0A, 0x77C0},
    0x15319,
    {0x16251, kGoldMartsCall},
    {{{0x12C00, kGoldMenuCall},
      {0x12C0B, kGoldMenuCall},
      {0x12C29, kGoldMenuCall},
      {0x12C1D, kGoldMenuCall},
      {0x12C2E, kGoldMenuCall},
      {0x12C42, kGoldMenuCall},
      {0x12C47, kGoldMenuCall},
      {0x12C4C, kGoldMenuCall}}},
    &kGoldSilverRoles,
    14,
    {0x05, 0x468C},
};

// This layout has the same field order as kGoldSilver, and groupPalettes 0 here means none. Of the
// six fixed sets, only tileset 29 is outside-only and only tileset 13 is the mansion's.
const GameLayout kCrystal = {
    "Crystal",
    {0x25, 0x4000},
    26,
    11,
    {0x72, 0x68C3},
    {0x13, 0x5596},
    37,
    4,
    4,
    31,
    192,
    0x13,
    112,
    true,
    0,
    0x7279,
    0x7319,
    0x7569,
    {1, 2, 4},
    0x12,
    {{{21, 0x5501, false, false},
      {22, 0x5550, false, false},
      {29, 0x559F, true, false},
      {5, 0x55EE, false, false},
      {27, 0x563D, false, false},
      {13, 0x567D, false, true}}},
    0x56FE,
    {0x0A, 0x65E9},
    {0x0A, 0x7274},
    0x152AB,
    {0x15FFC, kCrystalMartsCall},
    {{{0x12839, kCrystalMenuCall},
      {0x12844, kCrystalMenuCall},
      {0x12862, kCrystalMenuCall},
      {0x12856, kCrystalMenuCall},
      {0x12867, kCrystalMenuCall},
      {0x1287B, kCrystalMenuCall},
      {0x12880, kCrystalMenuCall},
      {0x12885, kCrystalMenuCall}}},
    &kCrystalRoles,
    15,
    {0x05, 0x44B8},
};

constexpr qsizetype kTitleOffset = 0x134;

constexpr qsizetype kTitleLength = 11;

// The header's 11-byte title field holds the title, padded with zero bytes.
bool titleIs(const QByteArray& rom, const char* title) {
    // A ROM that ends before the title field does matches no title, which keeps the slice below in
    // range.
    if (rom.size() < kTitleOffset + kTitleLength)
        return false;
    const QByteArrayView field = QByteArrayView(rom).sliced(kTitleOffset, kTitleLength);
    const QByteArrayView name(title);
    // The field must start with the title and be zero after it. A 10-character title needs one
    // trailing zero byte, an 11-character one needs none, and a longer title never matches.
    return field.startsWith(name) &&
           std::all_of(field.begin() + name.size(), field.end(), [](char c) { return c == '\0'; });
}

} // namespace

QString GameLayout::role(int tileset) const {
    // The id is bounded by both tilesetCount and the table's size, so a negative id, or one the
    // table lacks, gives an empty string instead of an out-of-range read.
    if (tileset < 0 || tileset >= tilesetCount || static_cast<size_t>(tileset) >= roles->size())
        return {};
    return QString::fromUtf8((*roles)[static_cast<size_t>(tileset)]);
}

const FixedPaletteSet* GameLayout::fixedPaletteSet(int tileset) const {
    // Entries with address 0 are skipped as unused, even when their tileset equals the id asked
    // for. The pointer returned points into a static layout.
    for (const FixedPaletteSet& set : fixedPalettes)
        if (set.address != 0 && set.tileset == tileset)
            return &set;
    return nullptr;
}

const GameLayout& goldSilverLayout() {
    return kGoldSilver;
}

const GameLayout& crystalLayout() {
    return kCrystal;
}

const GameLayout& layoutOf(Game game) {
    // Every value other than Crystal yields kGoldSilver.
    return game == Game::Crystal ? kCrystal : kGoldSilver;
}

const GameLayout* layoutByTitle(const QByteArray& rom) {
    if (titleIs(rom, "POKEMON_GLD") || titleIs(rom, "POKEMON_SLV"))
        return &kGoldSilver;
    if (titleIs(rom, "PM_CRYSTAL"))
        return &kCrystal;
    return nullptr;
}

const GameLayout& patchLayoutOf(const QByteArray& rom) {
    const GameLayout* layout = layoutByTitle(rom);
    // An unknown or too-short title gets kGoldSilver's patch places, whose bytes placeProblem
    // checks before any write.
    return layout ? *layout : kGoldSilver;
}

} // namespace tarnwick
