/*
 * Reads a Gold, Silver or Crystal ROM's map tables and turns them into an editor configuration:
 * INI texts and 24-bit BMP tile sheets held in memory, then written into a folder. readRomMaps
 * walks the map group table and each map's entry, attributes, connections and events, and nameMaps
 * gives every map a unique name. generateConfig draws each needed tileset once, in the colours of
 * the first usable map that uses it, and fills Main.Ini, Maps.Ini, Tilesets.ini, Events.ini and
 * Pokémons.ini from the usable maps and the grass tables. writeGeneratedConfig stages every file
 * in a temporary folder beside the target and puts them in place by renames, restoring the old
 * files if a rename fails. generateConfigCommand runs the whole sequence for the command line.
 */
#include "core/generator/config_generator.h"

#include "core/config/config.h"
#include "core/config/windows1252.h"
#include "core/pictures/bitmap_file.h"
#include "core/rom/map_grid.h"
#include "core/rom/native_file_name.h"
#include "core/rom/rom_image.h"
#include "core/rom/safe_file.h"
#include "core/untraced.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>

namespace tarnwick {

using gamerom::byteAt;
using gamerom::romOffset;
using gamerom::wordAt;

namespace {

// The records' sizes, the same in every game; where the tables lie is the game's layout.
constexpr int kMapEntrySize = 9;
// The attributes record: border block at byte 0, height at 1, width at 2, the blocks' bank and
// address at 3 to 5, the events' bank at 6 and address at 9 and 10, and the connection flags at
// 11.
constexpr int kAttributesSize = 12;
// A tileset entry: graphics bank and address at bytes 0 to 2, the blocks' bank and address at 3 to
// 5, and the palette map's address at 13 and 14.
constexpr int kTilesetEntrySize = 15;
constexpr int kColourBank = 0x02;
// kRoofNumbers, indexed by map group, gives a roof number; that number times 144 (9 tiles of 16
// bytes) from kRoofTiles gives the 9 roof tiles that replace tiles 0x0A to 0x12 of the sheet.
constexpr int kRoofBank = 0x07;
constexpr int kRoofNumbers = 0x4021;
constexpr int kRoofTiles = 0x403C;
constexpr int kRoofFirstTile = 0x0A;
constexpr int kRoofTileCount = 9;
// A grass entry's group is byte 0 and its map number byte 1; the slots written as its Start Offset
// begin at byte 5.
constexpr int kGrassEntrySize = 47;
constexpr int kGrassSlotsFrom = 5;
// Music ids that mapRole reads as a gym and as the game corner.
constexpr int kGymMusic = 0x1B;
constexpr int kGameCornerMusic = 0x12;

// 8 × 8 pixels at 2 bits each make 16 bytes a tile; every pixel is drawn as a kScale × kScale
// square in the sheet.
constexpr int kTileBytes = 16;
constexpr int kScale = 2;
// Tile ids: the first 96, the text tiles, the second 96 (a Crystal tileset may have it).
constexpr int kFirstBankTiles = 0x60;
// Tile id 0x80 is the first of the second 96; ids 0x60 to 0x7F are the text tiles, which are never
// drawn.
constexpr int kSecondBankStart = 0x80;
constexpr int kSheetTiles = 256;

// The file offset of the end of the bank that holds `offset`.
std::int64_t bankEnd(std::int64_t offset) {
    // Rounds down to the bank's start and adds one bank, so an offset exactly at a bank's start
    // gives the end of that bank, not of the one before.
    return (offset / gamerom::kBankSize + 1) * gamerom::kBankSize;
}

// Whether `length` bytes from `offset` lie in the ROM and in one bank.
bool inOneBank(const QByteArray& rom, std::int64_t offset, std::int64_t length) {
    // The range may end exactly at the bank's end or the ROM's end; a length of zero passes for
    // any offset within them.
    return offset >= 0 && length >= 0 && offset + length <= rom.size() &&
           offset + length <= bankEnd(offset);
}

QString hexAddress(std::int64_t offset) {
    // Upper-case hexadecimal after a dollar sign: 0x1A2B gives "$1A2B".
    return QStringLiteral("$") + QString::number(offset, 16).toUpper();
}

QString sheetName(int tilesetNumber) {
    // Two digits at least: tileset 5 gives "Tileset05.bmp", the form foreignEntries accepts inside
    // Tiles.
    return QStringLiteral("Tileset%1.bmp").arg(tilesetNumber, 2, 10, QLatin1Char('0'));
}

// Reads the events of a map: a table each of warps, coordinate triggers, signposts and people,
// each after its count, from 2 bytes past the pointer.
QString readEvents(const QByteArray& rom, std::int64_t at, RomMap& map) {
    // A negative offset is how the pointer arrives here when it does not point into the ROM.
    if (at < 0)
        return QStringLiteral("its events pointer does not point into the ROM");
    // Computed from the pointer itself, so all four tables must lie in the bank the pointer aims
    // at.
    const std::int64_t end = bankEnd(at);
    at += 2;
    // Reads the count byte at `at`, moves `at` past the count's records and returns where the
    // first record lies; nullopt when the count byte is missing or at the bank's end, or the
    // records run past the bank or the ROM. Example: 3 warps with the count at X give first X + 1
    // and leave `at` at X + 16.
    const auto table = [&](int recordSize, int& count) -> std::optional<std::int64_t> {
        const auto value = byteAt(rom, at);
        if (!value || at >= end)
            return std::nullopt;
        count = *value;
        const std::int64_t first = at + 1;
        at = first + std::int64_t{count} * recordSize;
        if (at > end || at > rom.size())
            return std::nullopt;
        return first;
    };
    // The coordinate triggers are counted only to step past them; nothing of them is kept.
    int triggers = 0;
    const auto warps = table(5, map.warpCount);
    // Each table is read only when the one before it was, so any failure ends in the single
    // message below and leaves the map's offsets unset.
    const auto coordinates = warps ? table(8, triggers) : std::nullopt;
    const auto signposts = coordinates ? table(5, map.signpostCount) : std::nullopt;
    const auto people = signposts ? table(13, map.personCount) : std::nullopt;
    if (!people)
        return QStringLiteral("its event tables run past the end of their bank");
    map.warps = *warps;
    map.signposts = *signposts;
    map.people = *people;
    return {};
}

// Reads the connections that follow a map's attributes: one 12-byte record for each flag of
// the attributes' last byte (8 north, 4 south, 2 west, 1 east), in that order. Records that do
// not lie in the bank are not read.
void readConnections(const QByteArray& rom, std::int64_t attributes, RomMap& map) {
    constexpr int kRecordSize = 12;
    // readMapData has already checked that the 12 attribute bytes lie in one bank, so this byte
    // exists.
    const int flags = *byteAt(rom, attributes + kAttributesSize - 1);
    std::int64_t at = attributes + kAttributesSize;
    // Side 0 to 3 is tested against flags 8, 4, 2 and 1 and fills connections[side]; records are
    // packed, so only sides whose flag is set take a record.
    for (int side = 0; side < 4; ++side) {
        if (!(flags & (8 >> side)))
            continue;
        // Returning rather than skipping: every later record would lie further on and outside the
        // bank as well.
        if (!inOneBank(rom, at, kRecordSize))
            return;
        RomConnection& connection = map.connections[static_cast<size_t>(side)];
        connection.group = *byteAt(rom, at);
        connection.number = *byteAt(rom, at + 1);
        // North and south are placed by the x offset, west and east by the y offset, in steps
        // (two to a block) and the other way round.
        const auto stepOffset = static_cast<std::int8_t>(*byteAt(rom, at + (side < 2 ? 9 : 8)));
        // Unary minus first, then division truncating toward zero: a step byte of 0xFA (−6) gives
        // offset 3, and 5 gives −5 / 2 = −2.
        connection.offset = -stepOffset / 2;
        at += kRecordSize;
    }
}

// Reads a map's attributes, cells and events; returns why they cannot be used, if so.
QString readMapData(const QByteArray& rom, std::int64_t entry, RomMap& map) {
    // The map entry's byte 0 is the attributes' bank and bytes 3 and 4 their address.
    const int attributesBank = *byteAt(rom, entry);
    const std::int64_t attributes = romOffset(attributesBank, *wordAt(rom, entry + 3));
    if (!inOneBank(rom, attributes, kAttributesSize))
        return QStringLiteral("its attributes lie outside the ROM (bank %1, address %2)")
            .arg(hexAddress(attributesBank), hexAddress(*wordAt(rom, entry + 3)));
    map.border = *byteAt(rom, attributes);
    map.height = *byteAt(rom, attributes + 1);
    map.width = *byteAt(rom, attributes + 2);
    const int blocksBank = *byteAt(rom, attributes + 3);
    const int blocksAddress = *wordAt(rom, attributes + 4);
    map.blocks = romOffset(blocksBank, blocksAddress);
    // Rejected before the capacity check and the blocks' range check, which would pass a zero
    // size.
    if (map.width == 0 || map.height == 0)
        return QStringLiteral("it is %1 x %2 blocks").arg(map.width).arg(map.height);
    // The editor's cell buffer holds at most this many; a group pointer aimed at the wrong
    // entry reads sizes of any kind.
    if (map.width * map.height > MapGrid::kCapacity)
        return QStringLiteral("it is %1 x %2 blocks, %3 cells, and a map can have at most %4")
            .arg(map.width)
            .arg(map.height)
            .arg(map.width * map.height)
            .arg(MapGrid::kCapacity);
    // One byte per cell, width × height from the blocks' offset.
    if (!inOneBank(rom, map.blocks, std::int64_t{map.width} * map.height))
        return QStringLiteral("its %1 x %2 blocks at bank %3, address %4 lie outside the ROM")
            .arg(map.width)
            .arg(map.height)
            .arg(hexAddress(blocksBank), hexAddress(blocksAddress));
    // A connection record that cannot be read leaves that side unset without making the map
    // unusable.
    readConnections(rom, attributes, map);
    const int eventsBank = *byteAt(rom, attributes + 6);
    // A failure in the events is the only problem left to report, so its message is returned as
    // the map's problem.
    return readEvents(rom, romOffset(eventsBank, *wordAt(rom, attributes + 9)), map);
}

QString landmarkName(const QByteArray& rom, const GameLayout& layout, int landmark) {
    // Landmark entries are 4 bytes apart with the name's address at +2, in the landmarks' bank; a
    // missing pointer or empty text gives "LANDMARK n".
    const std::int64_t entry = layout.landmarks.offset() + 4 * landmark;
    const auto pointer = wordAt(rom, entry + 2);
    QString name;
    if (pointer)
        name = gamerom::decodeText(rom, romOffset(layout.landmarks.bank, *pointer));
    return name.isEmpty() ? QStringLiteral("LANDMARK %1").arg(landmark) : name;
}

// A configuration file's text: sections of key=value lines, CR LF, Windows-1252.
class IniText {
public:
    void section(const QString& name) {
        // Sections and entries are appended in call order, so the file's order is the order of the
        // calls.
        text_ += QLatin1Char('[') + name + QStringLiteral("]\r\n");
    }
    void entry(const QString& key, const QString& value) {
        text_ += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    void entry(const QString& key, std::int64_t value) { entry(key, QString::number(value)); }
    // The text becomes bytes only here, in Windows-1252.
    QByteArray bytes() const { return encodeWindows1252(text_); }

private:
    QString text_;
};

using Colour = QRgb;
using Palette = std::array<Colour, 4>;

// A 15-bit colour: red in bits 0 to 4, green in 5 to 9, blue in 10 to 14. Each 5-bit channel
// becomes 8 bits by repeating its top bits below: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132.
Colour colourOf(int word) {
    const auto channel = [word](int shift) {
        const int c = (word >> shift) & 31;
        return (c << 3) | (c >> 2);
    };
    return qRgb(channel(0), channel(5), channel(10));
}

// The four colours at `offset`; false when they do not lie in one bank of the ROM.
bool readPalette(const QByteArray& rom, std::int64_t offset, Palette& palette) {
    // Four 2-byte colours make 8 bytes.
    if (!inOneBank(rom, offset, 8))
        return false;
    for (int c = 0; c < 4; ++c)
        palette[static_cast<size_t>(c)] = colourOf(*wordAt(rom, offset + 2 * c));
    return true;
}

// The fixed set of eight palettes a tileset brings; nullopt when it brings none here or the set
// cannot be read.
std::optional<std::array<Palette, 8>> fixedPalettes(const QByteArray& rom, const GameLayout& layout,
                                                    int tileset, int environment) {
    // kIndoor is environment 3; a set marked outsideOnly is ignored for such maps, which then take
    // their environment's palettes.
    const FixedPaletteSet* set = layout.fixedPaletteSet(tileset);
    constexpr int kIndoor = 3;
    if (!set || (set->outsideOnly && environment == kIndoor))
        return std::nullopt;
    const auto at = [&](int address) { return romOffset(layout.fixedPaletteBank, address); };
    std::array<Palette, 8> palettes{};
    // The set's palettes lie 8 bytes apart from the set's address, all in fixedPaletteBank.
    for (int i = 0; i < 8; ++i)
        if (!readPalette(rom, at(set->address + 8 * i), palettes[static_cast<size_t>(i)]))
            return std::nullopt;
    // The mansion's yellow comes from a palette of its own, its water and roof from further on
    // in its set.
    if (set->mansion && (!readPalette(rom, at(layout.mansionYellow), palettes[4]) ||
                         !readPalette(rom, at(set->address + 8 * 6), palettes[3]) ||
                         !readPalette(rom, at(set->address + 8 * 8), palettes[6])))
        return std::nullopt;
    return palettes;
}

// The eight day palettes of a map's surroundings, for its group and environment, or those its
// tileset brings; nullopt when the palette tables cannot be read.
std::optional<std::array<Palette, 8>> dayPalettes(const QByteArray& rom, const GameLayout& layout,
                                                  const RomMap& map) {
    // A tileset's own set wins over the environment's palettes.
    if (auto fixed = fixedPalettes(rom, layout, map.tileset, map.environment))
        return fixed;
    const int environment = map.environment;
    // environmentPalettes is a table of 2-byte pointers indexed by environment, in kColourBank;
    // environment 0 has no usable entry and gives nullopt.
    const auto pointer =
        wordAt(rom, romOffset(kColourBank, layout.environmentPalettes + 2 * environment));
    if (environment == 0 || !pointer)
        return std::nullopt;
    const std::int64_t ids = romOffset(kColourBank, *pointer);
    // 32 bytes are checked but only bytes 8 to 15 are read, each a palette id; palette id n lies 8
    // × n bytes into paletteColours.
    if (!inOneBank(rom, ids, 32))
        return std::nullopt;
    std::array<Palette, 8> palettes{};
    for (int i = 0; i < 8; ++i) {
        const int id = *byteAt(rom, ids + 8 + i);
        if (!readPalette(rom, romOffset(kColourBank, layout.paletteColours + 8 * id),
                         palettes[static_cast<size_t>(i)]))
            return std::nullopt;
    }
    // For environments 1 and 2, colours 1 and 2 of palette 6 come from the group's roof colours, 8
    // bytes per group, its first two words.
    if (environment == 1 || environment == 2) {
        const std::int64_t roof = romOffset(kColourBank, layout.roofColours + 8 * map.group);
        if (!inOneBank(rom, roof, 8))
            return std::nullopt;
        palettes[6][1] = colourOf(*wordAt(rom, roof));
        palettes[6][2] = colourOf(*wordAt(rom, roof + 2));
    }
    return palettes;
}

struct TilesetData {
    int id = 0;
    std::int64_t metatiles = 0;
    // The complete BMP file, from Bitmap24::takeFile.
    QByteArray sheet; // the bitmap file
};

// Draws the tile of 16 bytes at `bytes` (two bit planes a row) at the sheet's scale, its left top
// corner at (left, top). Its loops run by the tile's size alone.
TARNWICK_UNTRACED void drawTile(Bitmap24& sheet, int left, int top, const char* bytes,
                                const Palette& palette) {
    // Each row is a low byte then a high byte; column 0 is bit 7. A pixel's colour index is its
    // low bit plus twice its high bit: with low 0x80 and high 0x80, column 0 takes colour 3.
    for (int row = 0; row < 8; ++row) {
        const auto low = static_cast<std::uint8_t>(bytes[2 * row]);
        const auto high = static_cast<std::uint8_t>(bytes[2 * row + 1]);
        // One row of the tile (blue, green, red), then copied to each of its pixel rows.
        std::array<char, 3 * 8 * kScale> line;
        for (int column = 0; column < 8; ++column) {
            const int bit = 7 - column;
            const QRgb colour = palette[((low >> bit) & 1) | (((high >> bit) & 1) << 1)];
            for (int dx = 0; dx < kScale; ++dx) {
                char* at = line.data() + 3 * (column * kScale + dx);
                // Written blue, green, red: the byte order of a 24-bit bitmap's pixels.
                at[0] = static_cast<char>(qBlue(colour));
                at[1] = static_cast<char>(qGreen(colour));
                at[2] = static_cast<char>(qRed(colour));
            }
        }
        // The row of 3 × 8 × 2 = 48 bytes is copied once for each of the kScale pixel rows it
        // covers.
        for (int dy = 0; dy < kScale; ++dy)
            std::memcpy(sheet.pixel(left, top + row * kScale + dy), line.data(), sizeof line);
    }
}

// Expands the tileset's graphics and draws them in the colours of the map that first uses it.
std::variant<TilesetData, QString> readTileset(const QByteArray& rom, const GameLayout& layout,
                                               int id, const RomMap& first, QStringList& warnings) {
    TilesetData data;
    data.id = id;
    // metatileCount is the game layout's count for this tileset; its blocks are 16 bytes each and
    // must all lie in one bank.
    const int metatileCount = layout.metatileCount(id);
    const std::int64_t entry = layout.tilesets.offset() + kTilesetEntrySize * id;
    const int graphicsBank = *byteAt(rom, entry);
    const int graphicsAddress = *wordAt(rom, entry + 1);
    data.metatiles = romOffset(*byteAt(rom, entry + 3), *wordAt(rom, entry + 4));
    if (!inOneBank(rom, data.metatiles, std::int64_t{metatileCount} * 16))
        return QStringLiteral("its %1 blocks at bank %2, address %3 lie outside the ROM")
            .arg(metatileCount)
            .arg(hexAddress(*byteAt(rom, entry + 3)), hexAddress(*wordAt(rom, entry + 4)));
    const std::int64_t graphics = romOffset(graphicsBank, graphicsAddress);
    if (graphics < 0)
        return QStringLiteral("its graphics pointer (bank %1, address %2) does not point into "
                              "the ROM")
            .arg(hexAddress(graphicsBank), hexAddress(graphicsAddress));
    // The graphics expand to the first 96 tiles and, in Crystal, perhaps the second 96.
    const int graphicsBytes = layout.tilesPerTileset * kTileBytes;
    QByteArray tiles;
    if (auto problem = gamerom::expand(rom, graphics, graphicsBytes, tiles))
        return QStringLiteral("%1 (graphics at %2)").arg(*problem, hexAddress(graphics));
    // Judged from how much the graphics expanded to: more than 96 tiles means the second 96 are
    // present.
    const bool secondBank = tiles.size() > kFirstBankTiles * kTileBytes;
    // Shorter output is filled with zero bytes up to the full size, so tiles the graphics did not
    // cover draw in colour 0.
    tiles.append(graphicsBytes - tiles.size(), '\0');

    const QString name = QStringLiteral("Tileset %1").arg(id + 1);
    // Only the layout's roof tilesets take roof tiles; a roof number of 0xFF, or none readable,
    // leaves the tileset's own tiles without a warning.
    if (std::find(layout.roofTilesets.begin(), layout.roofTilesets.end(), id) !=
        layout.roofTilesets.end()) {
        const auto roof = byteAt(rom, romOffset(kRoofBank, kRoofNumbers + first.group));
        if (roof && *roof != 0xFF) {
            const std::int64_t from = romOffset(kRoofBank, kRoofTiles + 144 * *roof);
            if (inOneBank(rom, from, kRoofTileCount * kTileBytes))
                tiles.replace(kRoofFirstTile * kTileBytes, kRoofTileCount * kTileBytes,
                              rom.mid(from, kRoofTileCount * kTileBytes));
            else
                warnings << QStringLiteral("%1: the roof tiles of map group %2 lie outside the "
                                           "ROM; the sheet keeps the tileset's own.")
                                .arg(name)
                                .arg(first.group);
        }
    }

    // With no palettes the sheet still gets drawn, in four greys from white to black, so the
    // tileset stays usable.
    auto palettes = dayPalettes(rom, layout, first);
    if (!palettes) {
        warnings << QStringLiteral("%1: the colours of %2 cannot be read; its sheet is grey.")
                        .arg(name, first.name);
        palettes.emplace();
        for (Palette& palette : *palettes)
            palette = {qRgb(255, 255, 255), qRgb(170, 170, 170), qRgb(85, 85, 85), qRgb(0, 0, 0)};
    }
    // The palette map is read from paletteMapBank at the address in the tileset entry's bytes 13
    // and 14.
    const std::int64_t paletteMap = romOffset(layout.paletteMapBank, *wordAt(rom, entry + 13));
    // A groupPalettes of 0 means the layout has no such table; the table is indexed by group − 1
    // because groups count from 1.
    const auto groupPalette =
        layout.groupPalettes != 0
            ? byteAt(rom, romOffset(kColourBank, layout.groupPalettes + first.group - 1))
            : std::nullopt;

    // A sheet of 96 tiles (6 rows) for a game with one bank; one of 256 (16 rows) where tile ids
    // reach into the second 96, with tile id n at position n and the text and unused positions
    // white.
    const int sheetTiles = layout.tilesPerTileset > kFirstBankTiles ? kSheetTiles : kFirstBankTiles;
    // Drawn straight into the bitmap file, white where no tile is drawn.
    Bitmap24 sheet(16 * 8 * kScale, sheetTiles / 16 * 8 * kScale);
    // Every tile read lies within the expanded bytes, which were filled to the sheet's tiles.
    const char* tileBytes = tiles.constData();
    for (int tile = 0; tile < sheetTiles; ++tile) {
        // Where the tile's graphics are among the expanded bytes.
        int graphicsTile = tile;
        // Ids 0x60 to 0x7F, and second-bank ids past what the tileset holds, are skipped and stay
        // white.
        if (tile >= kFirstBankTiles) {
            if (!secondBank || tile < kSecondBankStart ||
                tile >= kSecondBankStart + layout.tilesPerTileset - kFirstBankTiles)
                continue;
            // A second-bank id maps back to its place after the first 96 in the expanded bytes:
            // with 192 tiles per tileset, id 0x80 reads tile 96 and id 0xDF tile 191, and 0xE0
            // onward is skipped.
            graphicsTile = tile - kSecondBankStart + kFirstBankTiles;
        }
        // One nibble per tile id, looked up by the id itself rather than by graphicsTile: tile 5
        // takes the high nibble of byte 2, tile 0x80 the low nibble of byte 0x40. Ids past the
        // map's bytes take nibble 0.
        const auto map =
            tile / 2 < layout.paletteMapBytes ? byteAt(rom, paletteMap + tile / 2) : std::nullopt;
        int nibble = map ? (tile & 1 ? *map >> 4 : *map) & 15 : 0;
        // Bit 3 is the graphics bank where the game has two; in Gold and Silver, the group's
        // palette.
        const bool groupColours = (nibble & 8) && !layout.paletteMapBankBit;
        // With the group's colours the group's palette byte picks the palette (0 when it cannot be
        // read); otherwise the nibble's low three bits do, so nibble 0xB in a game with the bank
        // bit gives palette 3.
        const int palette = groupColours ? (groupPalette ? *groupPalette & 7 : 0) : nibble & 7;
        // Tile n sits at column n % 16 and row n / 16.
        drawTile(sheet, (tile % 16) * 8 * kScale, (tile / 16) * 8 * kScale,
                 tileBytes + qsizetype{graphicsTile} * kTileBytes, (*palettes)[palette]);
    }
    data.sheet = sheet.takeFile();
    return data;
}

// Reads a grass table: entries of 47 bytes until a group byte of 0xFF.
void readGrass(const QByteArray& rom, BankAddress table, const QString& region,
               const std::map<std::pair<int, int>, const RomMap*>& maps, IniText& ini,
               std::set<QString>& seen, int& count, QStringList& warnings) {
    std::int64_t at = table.offset();
    const std::int64_t end = bankEnd(at);
    for (;;) {
        // A group byte past the ROM's end reads as none, which is not 0xFF, and the range check
        // below then reports the table.
        const auto group = byteAt(rom, at);
        // 0xFF ends the table only while it lies within the table's bank.
        if (group == 0xFF && at < end)
            return;
        if (at + kGrassEntrySize > end || !inOneBank(rom, at, kGrassEntrySize)) {
            warnings << QStringLiteral("The %1 grass table runs past the end of its bank; the "
                                       "entries before that are kept.")
                            .arg(region);
            return;
        }
        const int number = *byteAt(rom, at + 1);
        // Only maps that are written to Maps.Ini are in `maps`; any other map is reported.
        const auto found = maps.find({*group, number});
        if (found == maps.end()) {
            warnings << QStringLiteral("The %1 grass table names map %2 of group %3, which is "
                                       "not among the maps; its entry is left out.")
                            .arg(region)
                            .arg(number)
                            .arg(*group);
        } else if (!seen.insert(found->second->name.toUpper()).second) {
            warnings << QStringLiteral("%1 has a second grass entry (%2 table); the first is kept.")
                            .arg(found->second->name, region);
        } else {
            ini.section(found->second->name);
            // The entry's address plus kGrassSlotsFrom: where the slots begin, not the entry
            // itself.
            ini.entry(QStringLiteral("Start Offset"), hexAddress(at + kGrassSlotsFrom));
            ++count;
        }
        at += kGrassEntrySize;
    }
}

// The map a new game's player first walks out into: the town or route outside with the landmark
// of the spawn point's map (New Bark Town), else the first usable map.
QString homeMap(const QByteArray& rom, const GameLayout& layout, const RomMaps& maps) {
    // The spawn point is a group byte followed by a map number byte; when several maps match, the
    // last one in the list is taken.
    const auto group = byteAt(rom, layout.spawnOffset);
    const auto number = byteAt(rom, layout.spawnOffset + 1);
    const RomMap* spawn = nullptr;
    for (const RomMap& map : maps.maps)
        if (group && number && map.group == *group && map.number == *number)
            spawn = &map;
    // The first usable outdoor map with the spawn map's landmark; the spawn map itself need not be
    // usable.
    for (const RomMap& map : maps.maps)
        if (map.problem.isEmpty() && spawn && map.landmark == spawn->landmark && isOutdoorMap(map))
            return map.name;
    // Without a spawn, or without an outdoor map of its landmark, the first usable map; an empty
    // name when there is none.
    for (const RomMap& map : maps.maps)
        if (map.problem.isEmpty())
            return map.name;
    return QString();
}

} // namespace

std::variant<RomMaps, QString> readRomMaps(const QByteArray& rom, const GameLayout& layout,
                                           RomMapNames names) {
    const int mapBank = layout.groupTable.bank;
    const int groupTable = layout.groupTable.address;
    const std::int64_t table = layout.groupTable.offset();
    const auto first = wordAt(rom, table);
    // The group table is a list of 2-byte pointers that ends where the first group's entries
    // begin, so the first pointer must lie after the table.
    if (!first || *first <= groupTable || *first >= 2 * gamerom::kBankSize)
        return QStringLiteral("The map group table at %1 is broken: the first group's pointer is "
                              "%2.")
            .arg(hexAddress(table), hexAddress(first.value_or(0)));
    // The groups follow the table; a table that is shorter than the game's has fewer groups.
    RomMaps result;
    // Two bytes per pointer: a first pointer 52 bytes after the table allows at most 26 groups.
    result.groups = std::min(layout.groupCount, (*first - groupTable) / 2);
    std::vector<int> starts;
    for (int g = 0; g < result.groups; ++g) {
        const int pointer = wordAt(rom, table + 2 * g).value_or(0);
        const bool ascending = starts.empty() || pointer >= starts.back();
        // Each pointer must be within the same address range, not below the one before (equal is
        // allowed and gives an empty group), and a whole number of 9-byte entries after the first
        // group's.
        if (pointer < groupTable || pointer >= 2 * gamerom::kBankSize || !ascending ||
            (pointer - *first) % kMapEntrySize != 0)
            return QStringLiteral("The map group table at %1 is broken: the pointer of group %2 "
                                  "(%3) does not lead to a map entry after the previous group's.")
                .arg(hexAddress(table))
                .arg(g + 1)
                .arg(hexAddress(pointer));
        starts.push_back(pointer);
    }
    for (int g = 0; g < result.groups; ++g) {
        int size = 0;
        if (g + 1 < result.groups) {
            // A group's size is the distance to the next group's start in entries.
            size = (starts[g + 1] - starts[g]) / kMapEntrySize;
        } else if (result.groups == layout.groupCount) {
            // The last group has no next start, so its size comes from the layout when the table
            // is full.
            size = layout.lastGroupSize;
        } else {
            // A shorter table than the game's: the last group runs while its entries make sense.
            for (std::int64_t at = romOffset(mapBank, starts[g]);
                 inOneBank(rom, at, kMapEntrySize) && size < 255; at += kMapEntrySize, ++size) {
                const int bank = *byteAt(rom, at);
                const int address = *wordAt(rom, at + 3);
                // An entry is taken as a map while its attributes' bank is not 0 and lies in the
                // ROM, its tileset id is one the game has, and its address lies from one bank to
                // two banks; at most 255 entries.
                if (bank == 0 || bank * std::int64_t{gamerom::kBankSize} >= rom.size() ||
                    *byteAt(rom, at + 1) >= layout.tilesetCount || address < gamerom::kBankSize ||
                    address >= 2 * gamerom::kBankSize)
                    break;
            }
        }
        for (int m = 0; m < size; ++m) {
            const std::int64_t entry = romOffset(mapBank, starts[g]) + kMapEntrySize * m;
            RomMap map;
            map.layout = &layout;
            map.group = g + 1;
            map.number = m + 1;
            // A map entry that cannot be read is still listed, with a problem, so the map numbers
            // after it stay right.
            if (!inOneBank(rom, entry, kMapEntrySize)) {
                map.landmark = QStringLiteral("GROUP %1").arg(g + 1);
                map.problem = QStringLiteral("its map entry lies outside its bank");
                result.maps.push_back(map);
                continue;
            }
            map.tileset = *byteAt(rom, entry + 1);
            // The environment is the low three bits of byte 2; the landmark is byte 5 and the
            // music byte 6.
            map.environment = *byteAt(rom, entry + 2) & 7;
            if (names == RomMapNames::Read)
                map.landmark = landmarkName(rom, layout, *byteAt(rom, entry + 5));
            map.music = *byteAt(rom, entry + 6);
            // A bad tileset id makes the map unusable without its data being read.
            if (map.tileset >= layout.tilesetCount)
                map.problem = QStringLiteral("its tileset id %1 is not one of the game's 0 to %2")
                                  .arg(map.tileset)
                                  .arg(layout.tilesetCount - 1);
            else
                map.problem = readMapData(rom, entry, map);
            result.maps.push_back(map);
        }
    }
    // With names not read, maps keep an empty landmark (or "GROUP n") and no name.
    if (names == RomMapNames::Read)
        nameMaps(result.maps);
    return result;
}

bool isOutdoorMap(const RomMap& map) {
    // A town or route environment whose tileset is among the layout's town tilesets (up to
    // townTilesets).
    return (map.environment == 1 || map.environment == 2) &&
           map.tileset <= map.layout->townTilesets;
}

QString mapRole(const RomMap& map) {
    // The gym music makes a gym of any map, whatever tileset it borrows; the game corner's
    // tileset is a game corner only with its music (the same tileset makes cafés and gyms).
    if (map.music == kGymMusic && !isOutdoorMap(map))
        return QStringLiteral("gym");
    QString role = map.layout->role(map.tileset);
    // Any other tileset with the game corner's role counts as having no role of its own.
    if (role == QLatin1String("game corner") && map.music != kGameCornerMusic)
        role.clear();
    const bool outdoor = map.environment == 1 || map.environment == 2;
    // Maps of environment 1 or 2 never take the environment list's name, even when their tileset
    // is not a town tileset.
    if (role.isEmpty() && !outdoor) {
        static const std::array<const char*, 8> kEnvironments = {
            "room", "town", "route", "indoor", "cave", "special", "gate", "dungeon"};
        // The environment names in order of their values 0 to 7.
        role = QString::fromLatin1(kEnvironments[static_cast<size_t>(map.environment & 7)]);
    }
    // A place that is what its tileset is for ("SPROUT TOWER", "ILEX FOREST", "ICE PATH") is
    // named by the place alone.
    if (!role.isEmpty() && map.landmark.contains(role, Qt::CaseInsensitive))
        return QString();
    // An outdoor map has no role; one in environment 1 or 2 with a tileset past townTilesets keeps
    // its tileset's role.
    return isOutdoorMap(map) ? QString() : role;
}

void nameMaps(std::vector<RomMap>& maps) {
    // The place, and the role of the map in it: "NEW BARK TOWN", "NEW BARK TOWN · lab". Where
    // a place has several maps of one role they are numbered in map order ("· house 1",
    // "· house 2"), and a name that is still taken gets a further number.
    std::vector<QString> bases;
    // totals counts each base name, ignoring letter case, over all maps, including those that will
    // be left out.
    QHash<QString, int> totals;
    for (const RomMap& map : maps) {
        const QString role = mapRole(map);
        bases.push_back(role.isEmpty() ? map.landmark
                                       : map.landmark + QString::fromUtf8(" · ") + role);
        ++totals[bases.back().toUpper()];
    }
    QHash<QString, int> counts;
    std::set<QString> taken;
    for (size_t i = 0; i < maps.size(); ++i) {
        const QString& base = bases[i];
        const bool numbered = totals.value(base.toUpper()) > 1;
        // A base shared by several maps is numbered in map order: two "NEW BARK TOWN · house" maps
        // give "· house 1" and "· house 2".
        QString name =
            numbered ? QStringLiteral("%1 %2").arg(base).arg(++counts[base.toUpper()]) : base;
        // A name already taken, ignoring case, becomes the base with " (2)", " (3)" and so on
        // until it is free; the number is added to the base, not to the numbered name.
        for (int extra = 2; !taken.insert(name.toUpper()).second; ++extra)
            name = QStringLiteral("%1 (%2)").arg(base).arg(extra);
        maps[i].name = name;
    }
}

std::variant<GeneratedConfig, QString> generateConfig(const QByteArray& rom,
                                                      const GeneratorOptions& options,
                                                      const GeneratorProgress& progress) {
    // The progress callback is optional; without it nothing is reported.
    const auto report = [&](int percent, const QString& line) {
        if (progress)
            progress(percent, line);
    };
    // An unknown ROM ends the generation with identify's message.
    auto identity = gamerom::identify(rom);
    if (auto* problem = std::get_if<QString>(&identity))
        return *problem;
    GeneratedConfig result;
    result.identity = std::get<gamerom::Identity>(identity);
    const QString game = QStringLiteral("Pokémon ") + result.identity.name();
    if (result.identity.edited)
        result.warnings << QStringLiteral("The ROM is an edited %1: its bytes no longer add up to "
                                          "its checksum. Its tables are read where the game keeps "
                                          "them.")
                               .arg(game);
    report(5, QStringLiteral("Identified %1%2.")
                  .arg(game, result.identity.edited ? QStringLiteral(" (edited)") : QString()));

    const GameLayout& layout = result.identity.layout();
    // A broken group table ends the generation; single maps that cannot be read only become
    // warnings later.
    auto read = readRomMaps(rom, layout);
    if (auto* problem = std::get_if<QString>(&read))
        return *problem;
    RomMaps& maps = std::get<RomMaps>(read);
    result.groups = maps.groups;

    // The tilesets the usable maps need, each drawn in the colours of its first map.
    std::map<int, const RomMap*> firstUser;
    // emplace keeps the first map for each tileset, so each tileset is drawn in the colours of its
    // first usable map in group and number order.
    for (const RomMap& map : maps.maps)
        if (map.problem.isEmpty())
            firstUser.emplace(map.tileset, &map);
    report(
        15,
        QStringLiteral("Read %1 map groups and %2 maps.").arg(maps.groups).arg(maps.maps.size()));

    std::map<int, TilesetData> tilesets;
    int done = 0;
    // A tileset that cannot be drawn becomes a warning, and its maps are left out below.
    for (const auto& [id, first] : firstUser) {
        auto tileset = readTileset(rom, layout, id, *first, result.warnings);
        if (auto* problem = std::get_if<QString>(&tileset))
            result.warnings << QStringLiteral("Tileset %1 (id %2) is left out, and its maps with "
                                              "it: %3.")
                                   .arg(id + 1)
                                   .arg(id)
                                   .arg(*problem);
        else
            tilesets.emplace(id, std::move(std::get<TilesetData>(tileset)));
        ++done;
        // The tilesets take progress from 15 to 85: after 5 of 10 the report is 50. With no usable
        // map the loop never runs, so there is no division by zero.
        report(15 + 70 * done / int(firstUser.size()),
               QStringLiteral("Drew the tiles of tileset %1.").arg(id + 1));
    }
    for (RomMap& map : maps.maps) {
        // Maps whose tileset was left out become unusable here, so everything after this point
        // sees only maps with drawn tilesets.
        if (map.problem.isEmpty() && !tilesets.count(map.tileset))
            map.problem = QStringLiteral("its tileset %1 is left out").arg(map.tileset + 1);
        if (!map.problem.isEmpty())
            result.warnings << QStringLiteral("%1 (map %2 of group %3) is left out: %4.")
                                   .arg(map.name)
                                   .arg(map.number)
                                   .arg(map.group)
                                   .arg(map.problem);
    }

    // The maps that are written, by group and number: what a connection may name.
    QHash<std::pair<int, int>, const RomMap*> usable;
    for (const RomMap& map : maps.maps)
        if (map.problem.isEmpty())
            usable.insert({map.group, map.number}, &map);

    IniText main;
    IniText mapsIni;
    IniText events;
    std::set<QString> categories;
    std::map<std::pair<int, int>, const RomMap*> byNumber;
    for (int g = 1; g <= maps.groups; ++g) {
        std::vector<const RomMap*> members;
        for (const RomMap& map : maps.maps)
            if (map.group == g && map.problem.isEmpty())
                members.push_back(&map);
        if (members.empty())
            continue;
        // The town or route itself first, then its buildings and the rest in map order.
        std::stable_partition(members.begin(), members.end(),
                              [](const RomMap* map) { return isOutdoorMap(*map); });
        // The category is named after the landmark most of its maps carry, the first on a tie.
        QString category;
        int most = 0;
        // Strictly greater, so on a tie the landmark that comes first in the order above names the
        // category.
        for (const RomMap* map : members) {
            const int count =
                int(std::count_if(members.begin(), members.end(),
                                  [&](const RomMap* m) { return m->landmark == map->landmark; }));
            if (count > most) {
                most = count;
                category = map->landmark;
            }
        }
        const QString base = category;
        // Category names are unique ignoring case: a second "ROUTE 30" becomes "ROUTE 30 (2)".
        for (int n = 2; !categories.insert(category.toUpper()).second; ++n)
            category = QStringLiteral("%1 (%2)").arg(base).arg(n);
        main.section(category);
        ++result.categories;
        int key = 0;
        for (const RomMap* map : members) {
            // Keys 1, 2, 3 and so on, in the order of members.
            main.entry(QString::number(++key), map->name);
            // byNumber holds exactly the maps written to Maps.Ini, for the grass tables to look
            // up.
            byNumber[{map->group, map->number}] = map;
            mapsIni.section(map->name);
            mapsIni.entry(QStringLiteral("Start Offset"), hexAddress(map->blocks));
            mapsIni.entry(QStringLiteral("X Size"), map->width);
            mapsIni.entry(QStringLiteral("Y Size"), map->height);
            // Tileset numbers count from 1 in the files, as the Tilesets.ini sections and sheet
            // names do.
            mapsIni.entry(QStringLiteral("Tileset"), map->tileset + 1);
            mapsIni.entry(
                QStringLiteral("Comment"),
                QStringLiteral("%1, group %2, map %3").arg(game).arg(map->group).arg(map->number));
            mapsIni.entry(QStringLiteral("Group"), map->group);
            mapsIni.entry(QStringLiteral("Number"), map->number);
            mapsIni.entry(QStringLiteral("Border"), map->border);
            for (Side side : kSides) {
                const RomConnection& joined = map->connections[static_cast<size_t>(side)];
                // Group 0 is taken as no connection on that side.
                if (joined.group == 0)
                    continue;
                // Only a usable map may be named as a neighbour; a connection to any other map
                // becomes a warning.
                const RomMap* neighbour = usable.value({joined.group, joined.number});
                if (!neighbour) {
                    result.warnings << QStringLiteral("%1: its %2 connection names map %3 of "
                                                      "group %4, which is not among the maps; it "
                                                      "is left out.")
                                           .arg(map->name, sideName(side).toLower())
                                           .arg(joined.number)
                                           .arg(joined.group);
                    continue;
                }
                mapsIni.entry(sideName(side), neighbour->name);
                mapsIni.entry(sideName(side) + QStringLiteral(" Offset"), joined.offset);
            }
            events.section(map->name);
            events.entry(QStringLiteral("Warps"), map->warpCount);
            events.entry(QStringLiteral("Singposts"), map->signpostCount);
            events.entry(QStringLiteral("Peoples"), map->personCount);
            events.entry(QStringLiteral("Warp Offset"), hexAddress(map->warps));
            events.entry(QStringLiteral("Singpost Offset"), hexAddress(map->signposts));
            events.entry(QStringLiteral("People Offset"), hexAddress(map->people));
            ++result.maps;
        }
    }
    // Without a single written map the warnings become the error, one per line.
    if (result.maps == 0)
        return QStringLiteral("No map of the ROM could be read:\n%1")
            .arg(result.warnings.join(QLatin1Char('\n')));

    IniText tilesetsIni;
    for (const auto& [id, tileset] : tilesets) {
        tilesetsIni.section(QString::number(id + 1));
        // Blocks is one less than the count and the offset 16 bytes past the blocks' start: the
        // first 16-byte block is not written.
        tilesetsIni.entry(QStringLiteral("Blocks"), layout.metatileCount(id) - 1);
        tilesetsIni.entry(QStringLiteral("Start offset"), hexAddress(tileset.metatiles + 16));
        // The entry names the sheet with a backslash; the file itself is kept below as "Tiles/"
        // and the sheet's name.
        tilesetsIni.entry(QStringLiteral("Tiles"), QStringLiteral("Tiles\\") + sheetName(id + 1));
    }
    result.tilesets = int(tilesets.size());

    IniText pokemon;
    pokemon.section(QStringLiteral("Settings"));
    // Grid and every Room key come from the options, which existingOptions takes from the folder
    // being replaced.
    pokemon.entry(QStringLiteral("Grid"), options.grid);
    for (const auto& [key, value] : options.room)
        pokemon.entry(key, value);
    // "First Map" is left out when no usable map exists.
    if (const QString first = homeMap(rom, layout, maps); !first.isEmpty())
        pokemon.entry(QStringLiteral("First Map"), first);
    std::set<QString> seen;
    // Johto's table is read before Kanto's, so a map named in both keeps Johto's entry.
    readGrass(rom, layout.johtoGrass, QStringLiteral("Johto"), byNumber, pokemon, seen,
              result.encounterMaps, result.warnings);
    readGrass(rom, layout.kantoGrass, QStringLiteral("Kanto"), byNumber, pokemon, seen,
              result.encounterMaps, result.warnings);
    report(90, QStringLiteral("Read the grass of %1 maps.").arg(result.encounterMaps));

    result.files.push_back({QStringLiteral("Main.Ini"), main.bytes()});
    result.files.push_back({QStringLiteral("Maps.Ini"), mapsIni.bytes()});
    result.files.push_back({QStringLiteral("Tilesets.ini"), tilesetsIni.bytes()});
    result.files.push_back({QStringLiteral("Pokémons.ini"), pokemon.bytes()});
    result.files.push_back({QStringLiteral("Events.ini"), events.bytes()});
    // HideShow.ini is only a header section, written only when the options ask for it.
    if (options.writeFlagDescriptions) {
        IniText flags;
        flags.section(QStringLiteral("Hidden/Shown"));
        result.files.push_back({QStringLiteral("HideShow.ini"), flags.bytes()});
    }
    // The sheets come after the INI files; writeGeneratedConfig's targets follow this same order.
    for (auto& [id, tileset] : tilesets)
        result.files.push_back({QStringLiteral("Tiles/") + sheetName(id + 1), tileset.sheet});
    return result;
}

namespace {

// The folder a generation writes into before its files are put in place.
constexpr QLatin1String kStagingPrefix(".tarnwick-staging-");

} // namespace

GeneratorOptions existingOptions(const QDir& folder) {
    Config config(folder);
    GeneratorOptions options;
    // Grid falls back to "0" when the folder has none.
    options.grid = config.pokemonIni().readString(QStringLiteral("Settings"),
                                                  QStringLiteral("Grid"), QStringLiteral("0"));
    // True only when the folder has no HideShow.ini file, so an existing one is never replaced.
    options.writeFlagDescriptions = !QFileInfo(config.hideShowIni().path()).isFile();
    const IniSection settings = config.pokemonIni().readSection(QStringLiteral("Settings"));
    // Every Settings key that begins with "Room", in any letter case, is carried over with its
    // value.
    for (const auto& [key, value] : settings.entries())
        if (key.startsWith(QLatin1String("Room"), Qt::CaseInsensitive))
            options.room.append({key, value});
    return options;
}

QStringList foreignEntries(const QDir& folder) {
    static const QStringList own = {QStringLiteral("Main.Ini"),     QStringLiteral("Maps.Ini"),
                                    QStringLiteral("Tilesets.ini"), QStringLiteral("Pokémons.ini"),
                                    QStringLiteral("Events.ini"),   QStringLiteral("HideShow.ini")};
    static const QRegularExpression sheet(QStringLiteral("^Tileset\\d\\d\\.bmp$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QStringList foreign;
    for (const QFileInfo& entry : folder.entryInfoList(filters, QDir::Name)) {
        const QString name = entry.fileName();
        // The configuration's own names count only as regular files that are not symbolic links; a
        // folder or link with such a name is listed.
        if (entry.isFile() && !entry.isSymLink() && own.contains(name, Qt::CaseInsensitive))
            continue;
        // What an interrupted write of the program's own leaves behind.
        if (name.startsWith(kStagingPrefix) || (name.endsWith(QLatin1String(".lock")) &&
                                                own.contains(name.chopped(5), Qt::CaseInsensitive)))
            continue;
        // Inside a real Tiles folder only regular files named Tileset, two digits and .bmp are
        // accepted; anything else is listed as "Tiles/" and its name.
        if (entry.isDir() && !entry.isSymLink() &&
            name.compare(QLatin1String("Tiles"), Qt::CaseInsensitive) == 0) {
            for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(filters, QDir::Name))
                if (!inner.isFile() || inner.isSymLink() ||
                    !sheet.match(inner.fileName()).hasMatch())
                    foreign << name + QLatin1Char('/') + inner.fileName();
            continue;
        }
        // Everything else is listed, including a Tiles that is a file or a link.
        foreign << name;
    }
    // Sorted ignoring case, as entryList shows them.
    foreign.sort(Qt::CaseInsensitive);
    return foreign;
}

namespace {

bool sameFile(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    // The same device and inode: true for hard links and for another spelling of the same path,
    // false when either file cannot be read, such as a target not yet written.
    return ::stat(nativeFileName(a).constData(), &first) == 0 &&
           ::stat(nativeFileName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The folders of `path` that do not exist yet, outermost first.
QStringList missingFolders(const QString& path) {
    QStringList missing;
    // Walks up until a folder exists or the root is reached: for F/Tiles where F does not exist
    // but its parent does, the result is F, then F/Tiles.
    for (QString folder = QDir(path).absolutePath(); fileKind(folder) == FileKind::Missing;) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

} // namespace

std::optional<QString> writeGeneratedConfig(const QDir& folder, const GeneratedConfig& config,
                                            const QString& protectedFile) {
    // Existing files are replaced under the names they have, whatever their letter case.
    Config existing(folder);
    // The existing Config gives each own file's path with the letter case already on disk; the
    // tile sheets and any file not bound go under their generated names.
    const QHash<QString, QString> bound = {
        {QStringLiteral("Main.Ini"), existing.mainIni().path()},
        {QStringLiteral("Maps.Ini"), existing.mapsIni().path()},
        {QStringLiteral("Tilesets.ini"), existing.tilesetsIni().path()},
        {QStringLiteral("Pokémons.ini"), existing.pokemonIni().path()},
        {QStringLiteral("Events.ini"), existing.eventsIni().path()},
        {QStringLiteral("HideShow.ini"), existing.hideShowIni().path()}};
    QStringList targets;
    for (const GeneratedFile& file : config.files)
        targets << bound.value(file.name, folder.filePath(file.name));
    // Refuses before anything is made when any target is the ROM itself, which a rename would
    // otherwise replace.
    if (!protectedFile.isEmpty()) {
        for (const QString& target : targets)
            if (sameFile(target, protectedFile))
                return QStringLiteral("The ROM file %1 is where the configuration's file %2 goes; "
                                      "nothing was written. Choose another folder.")
                    .arg(QDir::toNativeSeparators(displayFileName(protectedFile)),
                         QDir::toNativeSeparators(target));
    }

    // Everything is written beside the folder's files first and put in place only when all of
    // it was written, so that a full disk leaves the folder as it was.
    const QStringList made = missingFolders(folder.filePath(QStringLiteral("Tiles")));
    const auto removeMadeFolders = [&made] {
        for (auto folderName = made.crbegin(); folderName != made.crend(); ++folderName)
            QDir().rmdir(*folderName);
    };
    if (!QDir().mkpath(folder.filePath(QStringLiteral("Tiles"))))
        return QStringLiteral("Unable to make the folder %1")
            .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Tiles"))));
    // The staging folder lies in the target folder, so every move below is a rename within one
    // file system, and its prefix is what foreignEntries skips.
    QTemporaryDir staging(folder.filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        removeMadeFolders();
        return QStringLiteral("Unable to make a folder in %1: %2")
            .arg(QDir::toNativeSeparators(folder.path()), staging.errorString());
    }
    const QDir stage(staging.path());
    const int count = static_cast<int>(config.files.size());
    // Staged files are named by their index in config.files, which is also their index in targets.
    const auto stagedName = [&stage](int i) { return stage.filePath(QString::number(i)); };
    for (int i = 0; i < count; ++i) {
        if (auto problem =
                writeFileSafely(stagedName(i), config.files[static_cast<size_t>(i)].content)) {
            staging.remove();
            removeMadeFolders();
            // writeFileSafely's message names the staged file; the target's path is shown in its
            // place.
            return problem->replace(QDir::toNativeSeparators(stagedName(i)),
                                    QDir::toNativeSeparators(targets[i]));
        }
    }

    // Renames within one folder need no room on the disk; the old files wait in the staging
    // folder until every new one is in place, and go back when one cannot be put there.
    const auto keptName = [&stage](int i) {
        return stage.filePath(QStringLiteral("old-%1").arg(i));
    };
    std::vector<bool> kept(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const bool exists = fileKind(targets[i]) != FileKind::Missing;
        // An existing target moves aside to "old-i" before the new file takes its name.
        const bool moved = (!exists || renameFile(targets[i], keptName(i))) &&
                           renameFile(stagedName(i), targets[i]);
        // Recorded whether or not the moves worked, for the rollback below.
        kept[static_cast<size_t>(i)] = exists;
        if (moved)
            continue;
        // Read before any rollback rename can change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        // Rolls back from the failed file down to the first: each new file already in place goes
        // back to the staging folder, and each old file returns to its name.
        for (int undone = i; undone >= 0; --undone) {
            if (undone < i)
                renameFile(targets[undone], stagedName(undone));
            if (kept[static_cast<size_t>(undone)])
                renameFile(keptName(undone), targets[undone]);
        }
        staging.remove();
        removeMadeFolders();
        return QStringLiteral("Cannot put %1 in place: %2. The folder was left as it was.")
            .arg(QDir::toNativeSeparators(targets[i]), reason);
    }
    // On success the old files are deleted with the staging folder; the folders made for Tiles
    // stay.
    staging.remove();
    return std::nullopt;
}

QString generatedSummary(const GeneratedConfig& config, const QString& folder) {
    return QStringLiteral("Wrote the configuration of Pokémon %1 into %2: %3 maps in %4 "
                          "categories, %5 tilesets, wild Pokémon of %6 maps%7.")
        .arg(config.identity.name(), QDir::toNativeSeparators(folder))
        .arg(config.maps)
        .arg(config.categories)
        .arg(config.tilesets)
        .arg(config.encounterMaps)
        .arg(config.warnings.isEmpty()
                 ? QString()
                 : QStringLiteral(", %1 warnings").arg(config.warnings.size()));
}

QString entryList(const QStringList& entries, const QString& separator) {
    constexpr int kShown = 8;
    // At most eight entries are shown: ten entries give eight, then "and 2 more".
    QString text = entries.mid(0, kShown).join(separator);
    if (entries.size() > kShown)
        text += separator + QStringLiteral("and %1 more").arg(entries.size() - kShown);
    return text;
}

int generateConfigCommand(const QString& folder, const QString& romPath,
                          const std::function<void(const QString&)>& out,
                          const std::function<void(const QString&)>& error) {
    QByteArray rom;
    // The ROM is read in full, up to RomImage::kMaxBytes; any failure returns 1 after reporting
    // it, as every failure below does.
    if (auto problem =
            readRegularFile(romPath, RomImage::kMaxBytes, QStringLiteral("the ROM file"), rom)) {
        error(*problem);
        return 1;
    }
    const QFileInfo target(folder);
    // A missing folder is accepted and made while writing; an existing path that is not a folder
    // is not.
    if (target.exists() && !target.isDir()) {
        error(QStringLiteral("\"%1\" is not a folder.").arg(folder));
        return 1;
    }
    const QDir dir(target.absoluteFilePath());
    if (const QStringList foreign = foreignEntries(dir); !foreign.isEmpty()) {
        error(QStringLiteral("The folder %1 holds files that are not part of a configuration (%2); "
                             "nothing was written. Choose an empty or a new folder.")
                  .arg(QDir::toNativeSeparators(dir.path()), entryList(foreign)));
        return 1;
    }
    // The options are read from the folder being replaced, so Grid and the Room settings survive a
    // new generation; the progress percentage is not shown, only its line.
    auto result =
        generateConfig(rom, existingOptions(dir), [&](int, const QString& line) { out(line); });
    if (auto* problem = std::get_if<QString>(&result)) {
        error(*problem);
        return 1;
    }
    const GeneratedConfig& config = std::get<GeneratedConfig>(result);
    for (const QString& warning : config.warnings)
        out(QStringLiteral("Warning: ") + warning);
    // The ROM's path is the protected file, so a configuration file can never be written over it.
    if (auto problem = writeGeneratedConfig(dir, config, romPath)) {
        error(*problem);
        return 1;
    }
    out(QStringLiteral("Wrote %1 files.").arg(config.files.size()));
    out(generatedSummary(config, dir.path()));
    return 0;
}

// True when any Maps.Ini section starts at the blocks' offset of a usable map of this ROM; false
// when none does or Maps.Ini has no sections.
bool configurationFitsRom(const RomMaps& maps, Config& config) {
    std::set<std::int64_t> starts;
    for (const RomMap& map : maps.maps)
        if (map.problem.isEmpty())
            starts.insert(map.blocks);
    const QStringList names = config.mapsIni().sectionNames();
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return starts.count(config.mapRecord(name).startOffset) > 0;
    });
}

} // namespace tarnwick
