/*
 * Tests the path from a ROM image to an editor configuration: decompression with gamerom::expand,
 * identifying the game from its cartridge header, decoding game text, naming maps, and
 * generateConfig producing INI files and tile sheet bitmaps. Most tests start from
 * SyntheticGoldRom, patch a few bytes, and check the warnings, the map count or exact file
 * contents. A refusal is the QString alternative of the result variant; success carries a
 * GeneratedConfig with files, counts and warnings. The end-to-end tests write the files to a
 * temporary folder and load them with Config and Workbench beside the ROM, checking that the
 * editor reads, draws and saves every map.
 */
#include "core/config/config.h"
#include "core/config/windows1252.h"
#include "core/generator/config_generator.h"
#include "core/generator/game_rom.h"
#include "core/workbench/workbench.h"
#include "core/world/world_layout.h"
#include "gold_silver_fixture.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Each int is cut to its low eight bits, so bytes above 0x7F can be written as plain numbers.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// The lines are joined and the last one is ended with CR LF too, then encoded as Windows-1252, so
// é and · in expected lines match the one-byte form the generator writes.
QByteArray crlf(const QStringList& lines) {
    return encodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Linear search by exact name; nullptr when absent, which callers assert on.
const GeneratedFile* fileNamed(const GeneratedConfig& config, const QString& name) {
    for (const GeneratedFile& file : config.files)
        if (file.name == name)
            return &file;
    return nullptr;
}

// A refusal is reported as a test failure and an empty config is returned, so later checks fail on
// counts instead of std::get throwing.
GeneratedConfig generated(const QByteArray& rom, const GeneratorOptions& options = {}) {
    auto result = generateConfig(rom, options);
    if (auto* problem = std::get_if<QString>(&result)) {
        ADD_FAILURE() << problem->toStdString();
        return {};
    }
    return std::get<GeneratedConfig>(result);
}

// Empty when generation succeeds, so a comparison with an expected message fails plainly.
QString refusal(const QByteArray& rom) {
    auto result = generateConfig(rom, {});
    return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
}

} // namespace

// As the cases show, a command byte's top three bits choose the action and its low five bits plus
// one give the count: 0x02 is a three-byte literal, 0x23 repeats one byte four times, and 0xFF
// ends the data. A copy's next byte with bit 7 set is a distance back, (0x81 & 0x7F) + 1 = 2;
// otherwise two bytes give an absolute position. Top bits 111 start a long form with the command
// in the next three bits and a ten-bit count, so 0xED 0x03 gives ((1 << 8) | 3) + 1 = 260 zeros.
TEST(Expand, EveryCommandAndBothSourceForms) {
    struct Case {
        const char* what;
        QByteArray input;
        QByteArray output;
    };
    const Case cases[] = {
        {"end at once", bytesOf({0xFF}), {}},
        {"literal", bytesOf({0x02, 1, 2, 3, 0xFF}), bytesOf({1, 2, 3})},
        {"one byte repeated", bytesOf({0x23, 9, 0xFF}), bytesOf({9, 9, 9, 9})},
        {"two bytes alternated", bytesOf({0x44, 1, 2, 0xFF}), bytesOf({1, 2, 1, 2, 1})},
        {"zeros", bytesOf({0x00, 5, 0x62, 0xFF}), bytesOf({5, 0, 0, 0})},
        {"copy, one-byte distance", bytesOf({0x02, 1, 2, 3, 0x81, 0x81, 0xFF}),
         bytesOf({1, 2, 3, 2, 3})},
        {"copy overlapping its own output", bytesOf({0x01, 1, 2, 0x84, 0x81, 0xFF}),
         bytesOf({1, 2, 1, 2, 1, 2, 1})},
        {"copy, two-byte position", bytesOf({0x02, 1, 2, 3, 0x81, 0x00, 0x01, 0xFF}),
         bytesOf({1, 2, 3, 2, 3})},
        {"bits reversed", bytesOf({0x01, 0x01, 0xF0, 0xA1, 0x00, 0x00, 0xFF}),
         bytesOf({0x01, 0xF0, 0x80, 0x0F})},
        {"bits reversed, one-byte distance", bytesOf({0x00, 0x03, 0xA0, 0x80, 0xFF}),
         bytesOf({0x03, 0xC0})},
        {"backwards", bytesOf({0x02, 1, 2, 3, 0xC2, 0x00, 0x02, 0xFF}),
         bytesOf({1, 2, 3, 3, 2, 1})},
        {"backwards, one-byte distance", bytesOf({0x02, 1, 2, 3, 0xC1, 0x80, 0xFF}),
         bytesOf({1, 2, 3, 3, 2})},
        {"long length form", bytesOf({0xED, 0x03, 0xFF}), QByteArray(260, '\0')},
        {"long literal", bytesOf({0xE0, 0x01, 7, 8, 0xFF}), bytesOf({7, 8})},
        {"long copy", bytesOf({0x00, 4, 0xF0, 0x02, 0x80, 0xFF}), bytesOf({4, 4, 4, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray out;
        // Offset 0 and a 1536-byte output limit, large enough for every case.
        const auto problem = gamerom::expand(c.input, 0, 1536, out);
        EXPECT_FALSE(problem.has_value()) << problem.value_or(QString()).toStdString();
        // Compared as hex text so a mismatch prints readable bytes.
        EXPECT_EQ(out.toHex().toStdString(), c.output.toHex().toStdString());
    }
}

TEST(Expand, BadDataIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        QByteArray input;
        int limit;
        const char* reason;
    };
    // Each case fails for one reason, and only a phrase of the message is matched. 0x7F is a run
    // of 32 zeros, so two make 64 bytes, past 40; 0xEF 0xFF is a long run of 1024, and two exceed
    // 1536. The copies reach six bytes back or position 5 after one byte is written, and 0xC3
    // reads four bytes backwards from position 1, below zero.
    const Case cases[] = {
        {"no end mark", bytesOf({0x01, 1, 2}), 1536, "runs past the end"},
        {"literal cut short", bytesOf({0x05, 1, 2}), 1536, "runs past the end"},
        {"empty", QByteArray(), 1536, "runs past the end"},
        {"long form cut short", bytesOf({0xE0}), 1536, "runs past the end"},
        {"copy source cut short", bytesOf({0x00, 1, 0x80}), 1536, "runs past the end"},
        {"too long", bytesOf({0x7F, 0x7F, 0xFF}), 40, "more than 40 bytes"},
        {"long form too long", bytesOf({0xEF, 0xFF, 0xEF, 0xFF, 0xFF}), 1536,
         "more than 1536 bytes"},
        {"copy before the start", bytesOf({0x00, 1, 0x81, 0x85, 0xFF}), 1536, "outside"},
        {"copy past what is written", bytesOf({0x00, 1, 0x81, 0x00, 0x05, 0xFF}), 1536, "outside"},
        {"backwards below zero", bytesOf({0x01, 1, 2, 0xC3, 0x00, 0x01, 0xFF}), 1536, "outside"},
        {"unknown long command", bytesOf({0xFC, 0x00, 0xFF}), 1536, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray out;
        const auto problem = gamerom::expand(c.input, 0, c.limit, out);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.reason)) << problem->toStdString();
    }
    // Data that never ends stops at the limit, however long the ROM is.
    QByteArray endless(0x100000, static_cast<char>(0x7F));
    QByteArray out;
    EXPECT_TRUE(gamerom::expand(endless, 0, 1536, out).has_value());
}

TEST(Identify, GoldSilverAndEverythingElse) {
    SyntheticGoldRom gold;
    // The unpatched synthetic image is recognised as unedited Gold.
    const auto identity = gamerom::identify(gold.bytes());
    ASSERT_TRUE(std::holds_alternative<gamerom::Identity>(identity));
    EXPECT_EQ(std::get<gamerom::Identity>(identity).game, Game::Gold);
    EXPECT_FALSE(std::get<gamerom::Identity>(identity).edited);

    SyntheticGoldRom silver;
    // Offset 0x134 holds the header title and 0x14E the two-byte global checksum; setting both to
    // Silver's values is enough for the name to change.
    silver.bytes().replace(0x134, 11, "POKEMON_SLV");
    silver.patch(0x14E, {0x0D, 0xAE});
    const auto silverIdentity = gamerom::identify(silver.bytes());
    ASSERT_TRUE(std::holds_alternative<gamerom::Identity>(silverIdentity));
    EXPECT_EQ(std::get<gamerom::Identity>(silverIdentity).name(), "Silver");

    SyntheticGoldRom edited;
    edited.bytes()[0x98000] = 99; // a painted cell: the sum no longer fits
    const auto editedIdentity = gamerom::identify(edited.bytes());
    ASSERT_TRUE(std::holds_alternative<gamerom::Identity>(editedIdentity));
    // A content byte that no longer fits the stored checksum is accepted with edited set, while a
    // stored checksum other than the known one, as in the language case below, is refused.
    EXPECT_TRUE(std::get<gamerom::Identity>(editedIdentity).edited);

    struct Case {
        const char* what;
        QByteArray rom;
        const char* found;
    };
    QByteArray crystal = gold.bytes();
    crystal.replace(0x134, 11, QByteArray("PM_CRYSTAL\0", 11));
    // 0x14C is the header's version byte.
    crystal[0x14C] = 2;
    QByteArray yellow = gold.bytes();
    yellow.replace(0x134, 11, QByteArray("POKEMON YEL", 11));
    QByteArray japanese = gold.bytes();
    // 0x14A is the destination code; 0 is refused as the Japanese release.
    japanese[0x14A] = 0;
    QByteArray german = gold.bytes();
    // Only the checksum's high byte changes, from 0x68 to 0x12, and the refusal quotes both
    // values.
    german[0x14E] = 0x12;
    QByteArray random(0x200000, '\0');
    // A fixed seed gives the same random image on every run.
    QRandomGenerator generator(7);
    for (char& byte : random)
        byte = static_cast<char>(generator.bounded(256));
    // The truncated image keeps the first 0x100000 bytes, and the padded one is doubled to 4 MiB
    // with 0xFF.
    const Case cases[] = {
        {"a third version of Crystal", crystal,
         "carries the version number 2, but only Pokémon Crystal 1.0 (0) and 1.1 (1) are known"},
        {"another game", yellow, "\"POKEMON YEL\": it is not Pokémon Gold, Silver or Crystal."},
        {"Japanese", japanese, "Japanese release of Pokémon Gold"},
        {"truncated", gold.bytes().left(0x100000), "is 1048576 bytes long"},
        {"padded", gold.bytes() + QByteArray(0x200000, '\xFF'), "truncated or padded"},
        {"another language", german,
         "carries the checksum $122D, but the English Pokémon Gold "
         "carries $682D"},
        {"random bytes", random, "it is not Pokémon Gold, Silver or Crystal"},
        {"tiny", QByteArray(100, 'x'), "only 100 bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = gamerom::identify(c.rom);
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        EXPECT_TRUE(std::get<QString>(result).contains(QString::fromUtf8(c.found)))
            << std::get<QString>(result).toStdString();
        // The generator refuses it with the same words and makes nothing.
        EXPECT_EQ(refusal(c.rom), std::get<QString>(result));
    }
}

// The sum the header's checksum is checked against: every byte but the checksum's own two, by
// 16 bits, whatever the size and however large the bytes.
TEST(Identify, TheChecksumSumsEveryOtherByte) {
    QRandomGenerator generator(11);
    // The sizes include 0, images ending before, inside and just after the checksum bytes at
    // 0x14E..0x14F, and a full 2 MiB image.
    for (const qsizetype size : {0, 7, 0x14E, 0x14F, 0x150, 1031, 8 * 128 + 3, 0x200000}) {
        // All-0xFF images make the largest sum, 0x200000 × 255, which the 16-bit result must wrap;
        // the 32-bit total cannot overflow at that size.
        for (const bool full : {false, true}) {
            QByteArray rom(size, '\xFF');
            if (!full)
                for (char& byte : rom)
                    byte = static_cast<char>(generator.bounded(256));
            std::uint32_t expected = 0;
            for (qsizetype i = 0; i < size; ++i)
                if (i != 0x14E && i != 0x14F)
                    expected += static_cast<std::uint8_t>(rom[i]);
            EXPECT_EQ(gamerom::computedChecksum(rom), static_cast<std::uint16_t>(expected))
                << size << (full ? " bytes of 0xFF" : " random bytes");
        }
    }
}

TEST(DecodeText, LettersOfTheGame) {
    QByteArray rom = bytesOf({0x80, 0x99, 0x7F, 0xA0, 0xB9, 0xF6, 0xFF, 0xE3, 0xE8, 0xE0, 0xF3,
                              0xF4, 0x54, 0x01, 0x01, 0x80, 0x50, 0x81});
    // The byte at offset 16 ends the text, so the last byte, which alone reads B, is not part of
    // it.
    EXPECT_EQ(gamerom::decodeText(rom, 0), QString::fromUtf8("AZ az09-.'/,POKé A"));
    // The third argument caps the number of characters.
    EXPECT_EQ(gamerom::decodeText(rom, 0, 2), "AZ");
    // Without an end mark the text stops at the end of the ROM.
    EXPECT_EQ(gamerom::decodeText(rom, 17), "B");
}

TEST(GenerateConfig, WritesEveryFileAsTheEditorReadsIt) {
    SyntheticGoldRom rom;
    const GeneratedConfig config = generated(rom.bytes());
    EXPECT_TRUE(config.warnings.isEmpty()) << config.warnings.join('\n').toStdString();
    // Three maps in two categories, drawn with two tilesets, with two maps carrying encounter
    // entries.
    EXPECT_EQ(config.maps, 3);
    EXPECT_EQ(config.categories, 2);
    EXPECT_EQ(config.tilesets, 2);
    EXPECT_EQ(config.encounterMaps, 2);

    struct Expected {
        QString name;
        QStringList lines;
    };
    // Tileset numbers in Maps.Ini are the ids plus one, as the warnings below show with Tileset 2
    // (id 1); Events.ini gives counts before addresses, as the editor's own saves do.
    const Expected expected[] = {
        {"Main.Ini",
         {"[NEW BARK TOWN]", "1=NEW BARK TOWN", "2=NEW BARK TOWN · player's house", "[ROUTE 29]",
          "1=ROUTE 29"}},
        {"Maps.Ini",
         {"[NEW BARK TOWN]",
          "Start Offset=$98000",
          "X Size=4",
          "Y Size=3",
          "Tileset=2",
          "Comment=Pokémon Gold, group 1, map 1",
          "Group=1",
          "Number=1",
          "Border=1",
          "[NEW BARK TOWN · player's house]",
          "Start Offset=$98100",
          "X Size=2",
          "Y Size=2",
          "Tileset=6",
          "Comment=Pokémon Gold, group 1, map 2",
          "Group=1",
          "Number=2",
          "Border=1",
          "[ROUTE 29]",
          "Start Offset=$98200",
          "X Size=3",
          "Y Size=2",
          "Tileset=2",
          "Comment=Pokémon Gold, group 2, map 1",
          "Group=2",
          "Number=1",
          "Border=1"}},
        {"Tilesets.ini",
         {"[2]", "Blocks=127", "Start offset=$C4010", "Tiles=Tiles\\Tileset02.bmp", "[6]",
          "Blocks=63", "Start offset=$C5010", "Tiles=Tiles\\Tileset06.bmp"}},
        {"Events.ini",
         {"[NEW BARK TOWN]",
          "Warps=2",
          "Singposts=1",
          "Peoples=1",
          "Warp Offset=$99003",
          "Singpost Offset=$99017",
          "People Offset=$9901D",
          "[NEW BARK TOWN · player's house]",
          "Warps=1",
          "Singposts=0",
          "Peoples=0",
          "Warp Offset=$99103",
          "Singpost Offset=$9910A",
          "People Offset=$9910B",
          "[ROUTE 29]",
          "Warps=0",
          "Singposts=2",
          "Peoples=2",
          "Warp Offset=$99203",
          "Singpost Offset=$99215",
          "People Offset=$99220"}},
        {"Pokémons.ini",
         {"[Settings]", "Grid=0", "First Map=NEW BARK TOWN", "[ROUTE 29]", "Start Offset=$2AB3A",
          "[NEW BARK TOWN · player's house]", "Start Offset=$2B7C5"}},
        {"HideShow.ini", {"[Hidden/Shown]"}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        const GeneratedFile* file = fileNamed(config, e.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->content, crlf(e.lines));
    }
    // The six INI files plus the two tile sheets, Tiles/Tileset02.bmp and Tiles/Tileset06.bmp.
    EXPECT_EQ(config.files.size(), 8u);
}

// Names say the place and what the map is in it, from the tileset and the environment; several
// maps of one role in a place are numbered, and every name is unique.
TEST(GenerateConfig, MapsAreNamedByPlaceAndRole) {
    struct Case {
        const char* landmark;
        int tileset;
        int environment;
        const char* name;
        int music = 0;
    };
    const Case cases[] = {
        {"NEW BARK TOWN", 1, 1, "NEW BARK TOWN"},
        {"NEW BARK TOWN", 9, 3, "NEW BARK TOWN · lab"},
        {"NEW BARK TOWN", 4, 3, "NEW BARK TOWN · house 1"},
        {"NEW BARK TOWN", 4, 3, "NEW BARK TOWN · house 2"},
        {"ROUTE 29", 2, 2, "ROUTE 29"},
        {"ROUTE 29", 7, 6, "ROUTE 29 · gate"},
        {"VIOLET CITY", 6, 3, "VIOLET CITY · Pokémon Center 1F"},
        // A place that is what its tileset is for is named by the place alone.
        {"SPROUT TOWER", 20, 3, "SPROUT TOWER 1"},
        {"SPROUT TOWER", 20, 3, "SPROUT TOWER 2"},
        // An outdoor tileset indoors, and an unknown tileset: the environment says the role.
        {"CHERRYGROVE CITY", 1, 6, "CHERRYGROVE CITY · gate"},
        {"CHERRYGROVE CITY", 40, 4, "CHERRYGROVE CITY · cave"},
        // A place named like another place and role still gets a name of its own.
        {"NEW BARK TOWN · house 1", 1, 2, "NEW BARK TOWN · house 1 (2)"},
        // The gym music makes a gym of any tileset; the game corner's tileset is a game corner
        // only with its music.
        {"OLIVINE CITY", 17, 3, "OLIVINE CITY · gym", 0x1B},
        {"OLIVINE CITY", 13, 3, "OLIVINE CITY · indoor", 0x05},
        {"VERMILION CITY", 13, 3, "VERMILION CITY · gym", 0x1B},
        {"GOLDENROD CITY", 13, 3, "GOLDENROD CITY · game corner", 0x12},
        {"ROUTE 30", 1, 2, "ROUTE 30", 0x1B}, // outside, the music says nothing
    };
    // Only landmark, tileset, environment and music are set; nameMaps fills in each name in place,
    // keeping the order.
    std::vector<RomMap> maps;
    for (const Case& c : cases) {
        RomMap map;
        map.landmark = QString::fromUtf8(c.landmark);
        map.tileset = c.tileset;
        map.environment = c.environment;
        map.music = c.music;
        maps.push_back(map);
    }
    // All maps are named together, so numbering and the (2) suffix depend on the entries before
    // each one.
    nameMaps(maps);
    for (size_t i = 0; i < maps.size(); ++i)
        EXPECT_EQ(maps[i].name, QString::fromUtf8(cases[i].name)) << i;
}

// The first map a new configuration opens on is the town outside the spawn point's map; the
// town or route itself leads its category.
TEST(GenerateConfig, TheHomeTownIsTheFirstMapAndLeadsItsCategory) {
    SyntheticGoldRom rom;
    // A new game starting on ROUTE 29 (group 2, map 1).
    rom.bytes(0x15319, {2, 1, 3, 3});
    const GeneratedConfig config = generated(rom.bytes());
    const auto* pokemon = fileNamed(config, "Pokémons.ini");
    ASSERT_NE(pokemon, nullptr);
    EXPECT_TRUE(pokemon->content.contains("First Map=ROUTE 29\r\n"));

    // The house comes first in the ROM; the town outside is still listed first.
    SyntheticGoldRom swapped;
    // Map header entries lie nine bytes apart from 0x940F1; swapping the first two puts the house
    // before the town.
    const QByteArray town = swapped.bytes().mid(0x940F1, 9);
    const QByteArray house = swapped.bytes().mid(0x940F1 + 9, 9);
    swapped.bytes().replace(0x940F1, 9, house);
    swapped.bytes().replace(0x940F1 + 9, 9, town);
    const GeneratedConfig reordered = generated(swapped.bytes());
    const auto* main = fileNamed(reordered, "Main.Ini");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->content.startsWith(
        QString::fromUtf8("[NEW BARK TOWN]\r\n1=NEW BARK TOWN\r\n2=NEW BARK TOWN · player's house")
            .toLatin1()))
        << main->content.toStdString();
}

TEST(GenerateConfig, TileSheetsShowTheGraphicsInTheFirstMapsDayColours) {
    SyntheticGoldRom rom;
    const GeneratedConfig config = generated(rom.bytes());
    const GeneratedFile* johto = fileNamed(config, "Tiles/Tileset02.bmp");
    const GeneratedFile* house = fileNamed(config, "Tiles/Tileset06.bmp");
    ASSERT_TRUE(johto && house);
    EXPECT_TRUE(johto->content.startsWith("BM"));
    EXPECT_EQ(johto->content.size(), 54 + 256 * 96 * 3); // 24 bits, rows need no padding
    const QImage sheet = QImage::fromData(johto->content, "BMP");
    // Sixteen 8-pixel tiles, each doubled, make 256 pixels across; 96 rows hold six rows of tiles.
    ASSERT_EQ(sheet.size(), QSize(256, 96));

    using R = SyntheticGoldRom;
    // Palette 6 of the town: white, the group's roof colours red and green, black.
    const std::uint32_t roofPalette[] = {R::kWhite, R::kRed, R::kGreen, R::kBlack};
    // Each 8 x 8 tile is drawn twice as large: one row of each tile, its eight pixels.
    struct Row {
        const char* what;
        int tile;
        int colours[8]; // colour indexes of the row
        const std::uint32_t* palette;
    };
    const std::uint32_t groupPalette[] = {R::kBlue, R::kGreen, R::kGreen, R::kGreen};
    const std::uint32_t grey[] = {R::kGrey, R::kGrey, R::kGrey, R::kGrey};
    const Row rows[] = {
        {"literal", 0, {3, 3, 1, 1, 2, 2, 0, 0}, roofPalette},
        {"repeated", 1, {3, 3, 3, 3, 3, 3, 3, 3}, roofPalette},
        {"alternated, group palette", 2, {1, 1, 1, 1, 1, 1, 1, 1}, groupPalette},
        {"zeros, palette 1", 3, {0, 0, 0, 0, 0, 0, 0, 0}, grey},
        {"copied", 4, {3, 3, 1, 1, 2, 2, 0, 0}, roofPalette},
        {"bits reversed", 5, {0, 0, 2, 2, 1, 1, 3, 3}, roofPalette},
        {"backwards", 6, {3, 3, 2, 2, 1, 1, 0, 0}, roofPalette},
        {"long copy", 7, {3, 3, 3, 3, 3, 3, 3, 3}, roofPalette},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int column = 0; column < 8; ++column)
            for (int d = 0; d < 4; ++d) {
                // tile * 16 picks a tile from the sheet's first row, 2 * column + d % 2 the
                // doubled column, and 6 + d / 2 the two pixel rows of tile row 3, so each column's
                // 2×2 block is checked.
                const QPoint pixel(row.tile * 16 + 2 * column + d % 2, 6 + d / 2);
                EXPECT_EQ(sheet.pixel(pixel), row.palette[row.colours[column]])
                    << "tile " << row.tile << " column " << column;
            }
    }
    // Tiles 0x0A to 0x12 carry the group's roof (colour 3 everywhere); tile 8 keeps its zeros.
    EXPECT_EQ(sheet.pixel(16 * 0x0A + 5, 5), R::kBlack);
    EXPECT_EQ(sheet.pixel(16 * 0x08 + 5, 5), R::kWhite);

    // The house's graphics end after two tiles; indoor palette 2 is red, white, black, grey.
    const QImage houseSheet = QImage::fromData(house->content, "BMP");
    ASSERT_EQ(houseSheet.size(), QSize(256, 96));
    const std::uint32_t first[] = {R::kRed, R::kGrey, R::kRed, R::kGrey};
    // One pixel per doubled column along the top row of tile 0.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(houseSheet.pixel(2 * x, 0), first[x]) << x;
    EXPECT_EQ(houseSheet.pixel(16 + 3, 3), R::kBlack);
    // The last pixel, far past the house's two tiles, is red, colour 0 of the indoor palette.
    EXPECT_EQ(houseSheet.pixel(255, 95), R::kRed);
}

TEST(GenerateConfig, TheEditorReadsDrawsAndSavesEveryGeneratedMap) {
    SyntheticGoldRom rom;
    QTemporaryDir folder;
    const GeneratedConfig generatedConfig = generated(rom.bytes());
    // An empty optional means the folder was written.
    ASSERT_FALSE(writeGeneratedConfig(QDir(folder.path()), generatedConfig).has_value());
    const QString romPath = writeFile(QDir(folder.path()), "gold.gbc", rom.bytes());

    Config config{QDir(folder.path())};
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(romPath));
    QStringList seen;
    // Choosing each map in category order runs the read and draw path for all three; a failure
    // prints the last prompt shown.
    for (const QString& category : editor.session().categories())
        for (const QString& map : editor.session().categoryMaps(category)) {
            SCOPED_TRACE(map.toStdString());
            ASSERT_TRUE(editor.session().chooseMap(map)) << prompter.lastText().toStdString();
            seen << map;
        }
    EXPECT_EQ(seen, QStringList({"NEW BARK TOWN", "NEW BARK TOWN · player's house", "ROUTE 29"}));
    // No prompt at all was raised.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();

    // Cell value v draws metatile v, whose tiles are all v mod 8: the town's cell 3 (value 4)
    // shows tile 4, the copy of tile 0; cell 1 (value 2) tile 2, green.
    ASSERT_TRUE(editor.session().chooseMap("NEW BARK TOWN"));
    // Matches Blocks=127 for tileset 2 in Tilesets.ini.
    EXPECT_EQ(editor.document().map().blockCount, 127);
    const QImage& picture = editor.pictures().mapPicture();
    // Each block is 64 pixels square: four 8-pixel tiles per side, doubled.
    ASSERT_EQ(picture.size(), QSize(4 * 64, 3 * 64));
    // x = 64 × 3 + 9 falls in block 3, pixel 9 of its first tile is column 4, and y 6 is row 3.
    EXPECT_EQ(picture.pixel(64 * 3 + 9, 6), SyntheticGoldRom::kGreen); // column 4 of tile 0
    EXPECT_EQ(picture.pixel(64 * 1 + 5, 5), SyntheticGoldRom::kGreen);
    EXPECT_EQ(editor.document().eventTables().count(EventKind::Warp), 2);
    EXPECT_EQ(editor.document().eventTables().count(EventKind::Signpost), 1);
    EXPECT_EQ(editor.document().eventTables().count(EventKind::Person), 1);
    // The second warp, the signpost past the coordinate trigger, and the person, whose place
    // has its 4 taken off in memory.
    EXPECT_EQ(editor.document().eventTables().x({EventKind::Warp, 2}), 3);
    EXPECT_EQ(editor.document().eventTables().byte({EventKind::Signpost, 1}, 4), 0x22);
    EXPECT_EQ(editor.document().eventTables().y({EventKind::Person, 1}), 2);
    EXPECT_EQ(editor.document().eventTables().x({EventKind::Person, 1}), 3);
    EXPECT_EQ(editor.document().eventTables().byte({EventKind::Person, 1}, 12), 0x66);
    ASSERT_TRUE(editor.session().chooseMap("ROUTE 29"));
    EXPECT_EQ(editor.document().eventTables().count(EventKind::Person), 2);
    EXPECT_EQ(editor.document().eventTables().byte({EventKind::Signpost, 2}, 2), 7);
    EXPECT_EQ(editor.document().encounterTables().slot(TimeOfDay::Morning, 1).level, 3);
    EXPECT_EQ(editor.document().encounterTables().slot(TimeOfDay::Night, 7).species, 16 + 20);

    // Saving without a change gives back the very same ROM.
    ASSERT_TRUE(editor.session().saveRom());
    // Byte for byte the same as the source image.
    EXPECT_EQ(readFile(romPath), rom.bytes());
}

TEST(GenerateConfig, BrokenMapsAndTilesetsAreLeftOutByName) {
    struct Case {
        const char* what;
        int offset;
        std::initializer_list<int> bytes;
        const char* warning;
        int maps;
    };
    // Losing a tileset drops its maps: tileset 2 serves both the town and the route, so one map is
    // left, while the grass table faults only warn and all three maps stay.
    const Case cases[] = {
        {"blocks pointer past the ROM",
         0x94203,
         {0x90, 0x00, 0x40},
         "NEW BARK TOWN (map 1 of "
         "group 1) is left out: its "
         "4 x 3 blocks at bank $90",
         2},
        {"more cells than a map can have",
         0x94201,
         {50, 70},
         "NEW BARK TOWN (map 1 of group 1) is left out: it is 70 x 50 blocks, 3500 cells, and "
         "a map can have at most 3001",
         2},
        {"attributes in a bank past the ROM",
         0x940FA,
         {0x90},
         "NEW BARK TOWN · player's house (map 2 of group 1) is left out: its attributes lie "
         "outside the ROM "
         "(bank $90, address $420C)",
         2},
        {"events running past their bank",
         0x94218 + 9,
         {0xFE, 0x7F},
         "ROUTE 29 (map 1 of group 2) is left out: its event tables run past",
         2},
        {"unknown tileset", 0x940FA + 1, {40}, "its tileset id 40 is not one of the game's", 2},
        {"graphics that never end",
         SyntheticGoldRom::kHouseGraphics,
         {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},
         "Tileset 6 (id 5) is left out, and its maps with it: its compressed data expands to "
         "more than 1536 bytes",
         2},
        {"graphics copying from nowhere",
         SyntheticGoldRom::kJohtoGraphics,
         {0x80, 0x85},
         "Tileset 2 (id 1) is left out",
         1},
        {"grass of a map that is not there",
         SyntheticGoldRom::kKantoGrass,
         {7, 7},
         "The Kanto grass table names map 7 of group 7",
         3},
        {"grass table without its end mark",
         SyntheticGoldRom::kKantoGrass + 47,
         {0x00},
         "The Kanto grass table runs past the end of its bank",
         3},
    };
    // Each case patches a fresh ROM in one place; the warning names what broke, and maps counts
    // what is still written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticGoldRom rom;
        rom.patch(c.offset, c.bytes);
        const GeneratedConfig config = generated(rom.bytes());
        EXPECT_TRUE(config.warnings.join('\n').contains(QString::fromUtf8(c.warning)))
            << config.warnings.join('\n').toStdString();
        EXPECT_EQ(config.maps, c.maps);
    }
}

TEST(GenerateConfig, ABrokenGroupTableIsRefusedWhole) {
    struct Case {
        const char* what;
        int pointer;
        int value;
    };
    const Case cases[] = {
        {"first group before the table", 0, 0x1234},
        {"second group outside the bank", 2, 0x9000},
        {"second group before the first", 2, 0x40F0},
        {"second group between two entries", 2, 0x40F5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticGoldRom rom;
        // Writes a 16-bit value into one entry of the group pointer table; a value before, outside
        // or between valid entries refuses the whole ROM.
        rom.word(SyntheticGoldRom::kGroupTable + c.pointer, c.value);
        rom.balanceChecksum();
        EXPECT_TRUE(refusal(rom.bytes()).contains("The map group table at $940ED is broken"))
            << refusal(rom.bytes()).toStdString();
    }
    // When every map is broken there is nothing to write.
    SyntheticGoldRom rom;
    // Tileset table entries are 15 bytes; breaking ids 1 and 5, the two tilesets the maps use,
    // leaves no readable map.
    rom.patch(SyntheticGoldRom::kTilesetTable + 15 * 1 + 1, {0x00, 0x30});
    rom.patch(SyntheticGoldRom::kTilesetTable + 15 * 5 + 1, {0x00, 0x30});
    EXPECT_TRUE(refusal(rom.bytes()).startsWith("No map of the ROM could be read"));
}

TEST(GenerateConfig, AnEditedRomIsAcceptedWithAWarning) {
    SyntheticGoldRom rom;
    // One changed block byte makes the sum disagree with the header, giving exactly one warning
    // and losing no map.
    rom.bytes()[SyntheticGoldRom::kTownBlocks] = 5;
    const GeneratedConfig config = generated(rom.bytes());
    ASSERT_EQ(config.warnings.size(), 1);
    EXPECT_TRUE(config.warnings[0].contains("edited Pokémon Gold"));
    EXPECT_EQ(config.maps, 3);
}

TEST(GenerateConfig, KeepsTheFoldersGridAndFlagsAndNamesForeignFiles) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The lower-case file name, section and key are still recognised when options are read.
    writeFile(dir, QString::fromUtf8("pokémons.ini"), "[settings]\r\ngrid=1\r\n[Old]\r\nA=1\r\n");
    writeFile(dir, "HideShow.ini", "[Hidden/Shown]\r\n3=rival\r\n");
    dir.mkdir("Tiles");
    writeFile(QDir(dir.filePath("Tiles")), "Tileset02.bmp", "old");
    // Files the generator itself writes are not foreign, even under other case.
    EXPECT_TRUE(foreignEntries(dir).isEmpty()) << foreignEntries(dir).join(',').toStdString();

    // The grid comes from the old encounter file; with HideShow.ini present, flag descriptions are
    // not written.
    const GeneratorOptions options = existingOptions(dir);
    EXPECT_EQ(options.grid, "1");
    EXPECT_FALSE(options.writeFlagDescriptions);
    SyntheticGoldRom rom;
    const GeneratedConfig config = generated(rom.bytes(), options);
    EXPECT_EQ(fileNamed(config, "HideShow.ini"), nullptr);
    ASSERT_FALSE(writeGeneratedConfig(dir, config).has_value());
    // The existing file is replaced under its own name; the flag descriptions stay.
    EXPECT_TRUE(readFile(dir.filePath(QString::fromUtf8("pokémons.ini")))
                    .startsWith("[Settings]\r\nGrid=1\r\nFirst Map=NEW BARK TOWN\r\n[ROUTE 29]"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromUtf8("Pokémons.ini"))));
    EXPECT_EQ(readFile(dir.filePath("HideShow.ini")), "[Hidden/Shown]\r\n3=rival\r\n");
    // The old tile sheet is overwritten with a bitmap.
    EXPECT_TRUE(readFile(dir.filePath("Tiles/Tileset02.bmp")).startsWith("BM"));
    EXPECT_TRUE(foreignEntries(dir).isEmpty());

    writeFile(dir, "notes.txt", "mine");
    writeFile(QDir(dir.filePath("Tiles")), "Mine.bmp", "mine");
    dir.mkdir("Backup");
    // Unknown files, a folder and a stray bitmap under Tiles are listed, with paths relative to
    // the folder.
    EXPECT_EQ(foreignEntries(dir), QStringList({"Backup", "notes.txt", "Tiles/Mine.bmp"}));
}

TEST(GenerateConfig, ATwoMegabyteRomTakesWellUnderASecond) {
    SyntheticGoldRom rom;
    QElapsedTimer timer;
    timer.start();
    const GeneratedConfig config = generated(rom.bytes());
    EXPECT_EQ(config.maps, 3);
    // Elapsed milliseconds, required to be under one second.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(GenerateConfig, FitsTheRomItWasMadeFrom) {
    SyntheticGoldRom rom;
    const auto maps = readRomMaps(rom.bytes(), goldSilverLayout());
    ASSERT_TRUE(std::holds_alternative<RomMaps>(maps));
    // The check reads the maps without naming them: each lies where the named read has it.
    const auto unnamed = readRomMaps(rom.bytes(), goldSilverLayout(), RomMapNames::Skip);
    ASSERT_TRUE(std::holds_alternative<RomMaps>(unnamed));
    const std::vector<RomMap>& named = std::get<RomMaps>(maps).maps;
    ASSERT_EQ(std::get<RomMaps>(unnamed).maps.size(), named.size());
    for (size_t i = 0; i < named.size(); ++i) {
        const RomMap& map = std::get<RomMaps>(unnamed).maps[i];
        EXPECT_FALSE(named[i].name.isEmpty());
        EXPECT_TRUE(map.name.isEmpty() && map.landmark.isEmpty());
        EXPECT_EQ(map.blocks, named[i].blocks);
        // Only the area is compared.
        EXPECT_EQ(map.width * map.height, named[i].width * named[i].height);
        EXPECT_EQ(map.problem, named[i].problem);
    }
    struct Case {
        QByteArray mapsIni;
        bool fits;
    };
    // Here one record whose offset matches a map's blocks is enough: B's decimal 622592 is
    // 0x98000, the town's blocks, though A's $1234 matches nothing. Offsets matching no map, or no
    // records at all, do not fit.
    const Case cases[] = {
        {"[A]\r\nStart Offset=$1234\r\n[B]\r\nStart offset=622592\r\n", true}, // $98000
        {"[A]\r\nStart Offset=$24000\r\n[B]\r\nStart Offset=$242E0\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapsIni.toStdString());
        QTemporaryDir folder;
        writeFile(QDir(folder.path()), "Maps.Ini", c.mapsIni);
        Config config{QDir(folder.path())};
        EXPECT_EQ(configurationFitsRom(std::get<RomMaps>(maps), config), c.fits);
        // The named and unnamed reads give the same answer.
        EXPECT_EQ(configurationFitsRom(std::get<RomMaps>(unnamed), config), c.fits);
    }
}

// Each map's connections go into its record: the neighbour's name and where it lies along the
// edge, in blocks; one to a map that is not written is left out with a warning.
TEST(GenerateConfig, ConnectionsAreWrittenIntoTheMapRecords) {
    SyntheticGoldRom rom;
    // The town's and the route's attributes move to bank 0x25, 0x7000 and 0x7100, where their
    // connection records can follow them.
    rom.bytes(0x940F1 + 3, {0x00, 0x70});
    rom.bytes(0x94103 + 3, {0x00, 0x71});
    // The twelve attribute bytes are copied to the new places so the maps read as before.
    rom.bytes().replace(0x97000, 12, rom.bytes().mid(0x94200, 12));
    rom.bytes().replace(0x97100, 12, rom.bytes().mid(0x94218, 12));
    // Town: the route to the west, its top edge a block lower (y offset -2 steps); a map that
    // does not exist to the north. Route: the town to the east, a block higher; nothing else.
    rom.bytes(0x97000 + 11, {8 | 2});
    rom.bytes(0x97000 + 12, {9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rom.bytes(0x97000 + 24, {2, 1, 0, 0, 0, 0, 0, 0, 0xFE, 0, 0, 0});
    rom.bytes(0x97100 + 11, {1});
    rom.bytes(0x97100 + 12, {1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    rom.balanceChecksum();
    const GeneratedConfig config = generated(rom.bytes());
    EXPECT_EQ(config.maps, 3);
    EXPECT_TRUE(config.warnings.join('\n').contains(
        "NEW BARK TOWN: its north connection names map 9 of group 9, which is not among the "
        "maps"))
        << config.warnings.join('\n').toStdString();

    QTemporaryDir folder;
    ASSERT_FALSE(writeGeneratedConfig(QDir(folder.path()), config));
    Config read{QDir(folder.path())};
    const MapRecord town = read.mapRecord("NEW BARK TOWN");
    EXPECT_FALSE(town.connection(Side::North).exists());
    EXPECT_EQ(town.connection(Side::West).map, "ROUTE 29");
    // Offsets are in blocks: 1 on the town's west edge, -1 on the route's east edge.
    EXPECT_EQ(town.connection(Side::West).offset, 1);
    const MapRecord route = read.mapRecord("ROUTE 29");
    EXPECT_EQ(route.connection(Side::East).map, "NEW BARK TOWN");
    EXPECT_EQ(route.connection(Side::East).offset, -1);
    EXPECT_FALSE(route.connection(Side::West).exists());
    EXPECT_FALSE(read.mapRecord("NEW BARK TOWN · player's house").connection(Side::East).exists());
    // Written as plain decimal.
    EXPECT_EQ(read.mapsIni().readString("ROUTE 29", "East Offset"), "-1");

    // In the editor the route lies west of the town a block lower, and the world puts them
    // side by side.
    const QString romPath = writeFile(QDir(folder.path()), "gold.gbc", rom.bytes());
    ScriptedPrompter prompter;
    Workbench editor(read, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(romPath));
    ASSERT_TRUE(editor.session().chooseMap("NEW BARK TOWN"));
    const MapSurroundings& around = editor.pictures().surroundings();
    ASSERT_EQ(around.names(), QStringList({"ROUTE 29"}));
    // Left of the town's row 1 lies the route's cell (2, 0), its last column and top row, since
    // the route sits a block lower.
    const MapSurroundings::Cell* west = around.cellAt({-1, 1});
    ASSERT_NE(west, nullptr);
    EXPECT_EQ(west->neighbourCell, QPoint(2, 0));
    // The slot is the block value stored at that route cell, minus one.
    EXPECT_EQ(west->slot, static_cast<int>(rom.bytes()[SyntheticGoldRom::kRouteBlocks + 2]) - 1);
    EXPECT_EQ(around.cellAt({-1, 0})->neighbour, -1); // the border block above the route
    EXPECT_EQ(around.cellAt({-1, 0})->slot, 0);
    const WorldLayout world = layOutWorld(worldMaps(read));
    ASSERT_EQ(world.groups.size(), 1);
    // The town's 4 columns and the route's 3 side by side make 7 across, 3 high.
    EXPECT_EQ(world.groups[0].size, QSize(3 + 4, 3));
}
