/*
 * Holds a map's three encounter tables as one 42-byte copy, loaded from and saved back to a ROM
 * image, with each slot reached by time of day and slot number. It also names species by their
 * number and supplies a seeded pseudo-random source. load fills the copy from the image; slot,
 * setSlot and overwrite edit it; takeRomBytes pulls in bytes that a command wrote straight into
 * the image. save must run afterwards for any of these edits to reach the ROM.
 */
#include "core/rom/encounter_tables.h"

#include <algorithm>

namespace tarnwick {

const QStringList& speciesNames() {
    // Built once on the first call and shared by reference afterwards, so callers must not expect
    // a fresh copy.
    static const QStringList names = {
        "Bulbasaur",  "Ivysaur",     "Venusaur",   "Charmander",  "Charmeleon",  "Charizard",
        "Squirtle",   "Wartortle",   "Blastoise",  "Caterpie",    "Metapod",     "Butterfree",
        "Weedle",     "Kakuna",      "Beedrill",   "Pidgey",      "Pidgeotto",   "Pidgeot",
        "Rattata",    "Raticate",    "Spearow",    "Fearow",      "Ekans",       "Arbok",
        "Pikachu",    "Raichu",      "Sandshrew",  "Sandslash",   "Nidoran (f)", "Nidorina",
        "Nidoqueen",  "Nidoran (m)", "Nidorino",   "Nidoking",    "Clefairy",    "Clefable",
        "Vulpix",     "Ninetales",   "Jigglypuff", "Wigglytuff",  "Zubat",       "Golbat",
        "Oddish",     "Gloom",       "Vileplume",  "Paras",       "Parasect",    "Venonat",
        "Venomoth",   "Diglett",     "Dugtrio",    "Meowth",      "Persian",     "Psyduck",
        "Golduck",    "Mankey",      "Primeape",   "Growlithe",   "Arcanine",    "Poliwag",
        "Poliwhirl",  "Poliwrath",   "Abra",       "Kadabra",     "Alakazam",    "Machop",
        "Machoke",    "Machamp",     "Bellsprout", "Weepinbell",  "Victreebel",  "Tentacool",
        "Tentacruel", "Geodude",     "Graveler",   "Golem",       "Ponyta",      "Rapidash",
        "Slowpoke",   "Slowbro",     "Magnemite",  "Magneton",    "Farfetch'd",  "Doduo",
        "Dodrio",     "Seel",        "Dewgong",    "Grimer",      "Muk",         "Shellder",
        "Cloyster",   "Gastly",      "Haunter",    "Gengar",      "Onix",        "Drowzee",
        "Hypno",      "Krabby",      "Kingler",    "Voltorb",     "Electrode",   "Exeggcute",
        "Exeggutor",  "Cubone",      "Marowak",    "Hitmonlee",   "Hitmonchan",  "Lickitung",
        "Koffing",    "Weezing",     "Rhyhorn",    "Rhydon",      "Chansey",     "Tangela",
        "Kangaskhan", "Horsea",      "Seadra",     "Goldeen",     "Seaking",     "Staryu",
        "Starmie",    "Mr.Mime",     "Scyther",    "Jynx",        "Electrabuzz", "Magmar",
        "Pinsir",     "Tauros",      "Magikarp",   "Gyarados",    "Lapras",      "Ditto",
        "Eevee",      "Vaporeon",    "Jolteon",    "Flareon",     "Porygon",     "Omanyte",
        "Omastar",    "Kabuto",      "Kabutops",   "Aerodactyl",  "Snorlax",     "Articuno",
        "Zapdos",     "Moltres",     "Dratini",    "Dragonair",   "Dragonite",   "Mewtwo",
        "Mew",        "Chikorita",   "Bayleef",    "Meganium",    "Cyndaquil",   "Quilava",
        "Typhlosion", "Totodile",    "Croconaw",   "Feraligator", "Sentret",     "Furret",
        "Hoothoot",   "Noctowl",     "Ledyba",     "Ledian",      "Spinarak",    "Ariados",
        "Crobat",     "Chinchou",    "Lanturn",    "Pichu",       "Cleffa",      "Igglybuff",
        "Togepi",     "Togetic",     "Natu",       "Xatu",        "Mareep",      "Flaaffy",
        "Ampharos",   "Bellossom",   "Marill",     "Azumarill",   "Sudowoodo",   "Politoed",
        "Hoppip",     "Skiploom",    "Jumpluff",   "Aipom",       "Sunkern",     "Sunflora",
        "Yanma",      "Wooper",      "Quagsire",   "Espeon",      "Umbreon",     "Murkrow",
        "Slowking",   "Misdreavus",  "Unown",      "Wobbuffet",   "Girafarig",   "Pineco",
        "Forretress", "Dunsparce",   "Gligar",     "Steelix",     "Snubbull",    "Granbull",
        "Qwilfish",   "Scizor",      "Shuckle",    "Heracross",   "Sneasel",     "Teddiursa",
        "Ursaring",   "Slugma",      "Magcargo",   "Swinub",      "Piloswine",   "Corsola",
        "Remoraid",   "Octillery",   "Delibird",   "Mantine",     "Skarmory",    "Houndour",
        "Houndoom",   "Kingdra",     "Phanpy",     "Donphan",     "Porygon2",    "Stantler",
        "Smeargle",   "Tyrogue",     "Hitmontop",  "Smoochum",    "Elekid",      "Magby",
        "Miltank",    "Bilssey",     "Raikou",     "Entei",       "Suicune",     "Larvitar",
        "Pupitar",    "Tyranitar",   "Lugia",      "Ho-Oh",       "Celebi",
    };
    return names;
}

QString speciesName(int species) {
    const QStringList& names = speciesNames();
    // Numbers are 1-based: species 1 is entry 0. Zero, negative numbers and numbers past the
    // list's size give an empty string.
    return species >= 1 && species <= names.size() ? names[species - 1] : QString();
}

// Positions are computed in 64 bits so that address + i cannot overflow int32 near its top.
int EncounterTables::load(const RomImage& rom, std::int32_t address) {
    // Reading stops at the first byte outside the image; from before its start nothing is read.
    if (address < 0) {
        // Every byte counts as missing, so the caller learns that all 42 could not be read.
        bytes_.fill(0);
        return kBytes;
    }
    int missing = 0;
    for (int i = 0; i < kBytes; ++i) {
        // Clamping to rom.size() keeps the index no larger than the image size, so the narrowing
        // cast stays in range; every position past the end reads the same out-of-image byte.
        const auto value = rom.byteAt(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{address} + i, rom.size())));
        bytes_[static_cast<size_t>(i)] = value.value_or(0);
        // Each unreadable byte adds one, so a table that overhangs the image end by 10 bytes
        // returns 10.
        missing += value ? 0 : 1;
    }
    return missing;
}

void EncounterTables::save(RomImage& rom, std::int32_t address) const {
    // The position is set again for each byte, because bytes outside the image are skipped and the
    // next byte written must still land at address + i.
    for (int i = 0; i < kBytes; ++i) {
        const std::int64_t at = std::int64_t{address} + i;
        if (!rom.holds(at, 1))
            continue;
        rom.setPosition(static_cast<std::int32_t>(at));
        rom.writeByte(bytes_[static_cast<size_t>(i)]);
    }
}

// Only bytes inside both the 42-byte table and the written range [offset, offset + length) are
// taken; every other held byte keeps its value, edits not yet saved included.
void EncounterTables::takeRomBytes(const RomImage& rom, std::int32_t address, std::int32_t offset,
                                   int length) {
    for (int i = 0; i < kBytes; ++i) {
        const std::int64_t at = std::int64_t{address} + i;
        if (at >= offset && at < std::int64_t{offset} + length)
            if (const auto value = rom.byteAt(static_cast<std::int32_t>(at)))
                bytes_[static_cast<size_t>(i)] = *value;
    }
}

EncounterSlot EncounterTables::slot(TimeOfDay time, int k) const {
    Q_ASSERT(k >= 1 && k <= kSlotsPerTable);
    // byteIndex is time × 14 + 2 × (k − 1): night slot 3 starts at byte 28 + 4 = 32, with its
    // level at 32 and its species at 33.
    const auto at = static_cast<size_t>(byteIndex(time, k));
    return {bytes_[at], bytes_[at + 1]};
}

void EncounterTables::setSlot(TimeOfDay time, int k, EncounterSlot slot) {
    Q_ASSERT(k >= 1 && k <= kSlotsPerTable);
    const auto at = static_cast<size_t>(byteIndex(time, k));
    bytes_[at] = slot.level;
    bytes_[at + 1] = slot.species;
}

QByteArray EncounterTables::bytes() const {
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), kBytes);
}

void EncounterTables::overwrite(QByteArrayView bytes) {
    // Input shorter than 42 bytes leaves the tail unchanged; bytes past the 42nd are ignored.
    for (qsizetype i = 0; i < std::min<qsizetype>(bytes.size(), kBytes); ++i)
        bytes_[static_cast<size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
}

QString EncounterTables::rowText(EncounterSlot slot) {
    // A species number that names no species gives an empty name, so the text starts with the
    // comma.
    return speciesName(slot.species) + QStringLiteral(", ") + QString::number(slot.level);
}

std::uint32_t Randomizer::below(std::uint32_t n) {
    // The state advances modulo 2^32 through unsigned wraparound; starting from 0, the first call
    // leaves it at 1.
    state_ = state_ * 134775813u + 1u;
    // Multiplying by n and keeping the top 32 bits maps the state evenly onto 0 to n − 1: with n =
    // 6 and state 0x80000000 the result is 3. On the first call from state 1 the result is 0 for
    // every n.
    return static_cast<std::uint32_t>((std::uint64_t{n} * state_) >> 32);
}

int Randomizer::inRange(int max, int min) {
    Q_ASSERT(min >= 1 && min <= max);
    for (;;) {
        // Draws outside min..max are redrawn rather than shifted, so with max 5 and min 3 a draw
        // of 1 or 2 loops again; with min 1 the first draw is always kept.
        const int value = static_cast<int>(below(static_cast<std::uint32_t>(max))) + 1;
        if (value >= min)
            return value;
    }
}

} // namespace tarnwick
