// Pokémon Crystal: recognising it, its configuration, its sheets of two tile banks, and the
// editor, patches and play test on it, all on the made-up Crystal-layout ROM.
#include "core/config/config.h"
#include "core/generator/config_generator.h"
#include "core/generator/game_rom.h"
#include "core/rom/patches.h"
#include "core/workbench/workbench.h"
#include "crystal_fixture.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

using R = SyntheticCrystalRom;

const GeneratedFile* fileNamed(const GeneratedConfig& config, const QString& name) {
    for (const GeneratedFile& file : config.files)
        if (file.name == name)
            return &file;
    return nullptr;
}

GeneratedConfig generated(const QByteArray& rom) {
    auto result = generateConfig(rom, {});
    if (auto* problem = std::get_if<QString>(&result)) {
        ADD_FAILURE() << problem->toStdString();
        return {};
    }
    return std::get<GeneratedConfig>(result);
}

QImage sheetOf(const GeneratedConfig& config, const char* name) {
    const GeneratedFile* file = fileNamed(config, QString::fromLatin1(name));
    return file ? QImage::fromData(file->content, "BMP") : QImage();
}

// The colour at pixel (x, y) of tile `tile` on a sheet (tiles of 16 × 16 pixels, 16 a row).
QRgb tilePixel(const QImage& sheet, int tile, int x = 5, int y = 5) {
    return sheet.pixel(16 * (tile % 16) + x, 16 * (tile / 16) + y);
}

// A workbench on the configuration generated from the made-up Crystal ROM.
class CrystalEditorTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    SyntheticCrystalRom crystal;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<Workbench> editor;
    QString romPath;

    void SetUp() override {
        ASSERT_FALSE(writeGeneratedConfig(QDir(folder.path()), generated(crystal.bytes())));
        romPath = writeFile(QDir(folder.path()), "crystal.gbc", crystal.bytes());
        config = std::make_unique<Config>(QDir(folder.path()));
        editor = std::make_unique<Workbench>(*config, prompter);
        ASSERT_TRUE(editor->session().loadRomFile(romPath));
    }
};

} // namespace

TEST(Crystal, BothVersionsAreRecognisedAndAnEditedOneToo) {
    for (int version : {0, 1}) {
        SyntheticCrystalRom rom(version);
        const auto identity = gamerom::identify(rom.bytes());
        ASSERT_TRUE(std::holds_alternative<gamerom::Identity>(identity)) << version;
        const auto& known = std::get<gamerom::Identity>(identity);
        EXPECT_EQ(known.game, Game::Crystal);
        EXPECT_EQ(known.name(), QStringLiteral("Crystal 1.%1").arg(version));
        EXPECT_FALSE(known.edited);
        EXPECT_EQ(&known.layout(), &crystalLayout());
    }
    SyntheticCrystalRom edited;
    edited.bytes()[R::kTownBlocks] = 7;
    const auto identity = gamerom::identify(edited.bytes());
    ASSERT_TRUE(std::holds_alternative<gamerom::Identity>(identity));
    EXPECT_TRUE(std::get<gamerom::Identity>(identity).edited);

    // 1.1's checksum on a ROM that says 1.0: another version, refused.
    SyntheticCrystalRom mixed(0);
    mixed.bytes()[0x14E] = 0x18;
    mixed.bytes()[0x14F] = static_cast<char>(0xD2);
    const auto refused = gamerom::identify(mixed.bytes());
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_TRUE(std::get<QString>(refused).contains("but the English Pokémon Crystal 1.0 carries "
                                                    "$129F"))
        << std::get<QString>(refused).toStdString();
}

TEST(Crystal, ItsConfigurationNamesEveryMapByPlaceAndRole) {
    QElapsedTimer timer;
    timer.start();
    const GeneratedConfig config = generated(SyntheticCrystalRom().bytes());
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(config.identity.name(), "Crystal 1.0");
    EXPECT_EQ(config.maps, 6);
    EXPECT_EQ(config.categories, 2);
    EXPECT_EQ(config.tilesets, 6);
    EXPECT_EQ(config.encounterMaps, 1);
    EXPECT_TRUE(config.warnings.isEmpty()) << config.warnings.join('\n').toStdString();

    QTemporaryDir folder;
    ASSERT_FALSE(writeGeneratedConfig(QDir(folder.path()), config));
    Config read{QDir(folder.path())};
    EXPECT_EQ(read.mainIni().readString("NEW BARK TOWN", "3", ""), "NEW BARK TOWN · gym");
    const QStringList expected = {
        "NEW BARK TOWN", "NEW BARK TOWN · lab", "NEW BARK TOWN · gym", "NEW BARK TOWN · indoor",
        "ROUTE 29",      "ROUTE 29 · house"};
    EXPECT_EQ(read.mapsIni().sectionNames(), expected);

    struct Record {
        const char* map;
        int startOffset;
        int tileset; // the game's id + 1
        int group;
        int number;
    };
    const Record records[] = {
        {"NEW BARK TOWN", R::kTownBlocks, 2, 1, 1},
        {"NEW BARK TOWN · lab", R::kLabBlocks, 11, 1, 2},
        {"NEW BARK TOWN · gym", R::kGymBlocks, 19, 1, 3},
        {"NEW BARK TOWN · indoor", R::kCornerBlocks, 15, 1, 4},
        {"ROUTE 29", R::kRouteBlocks, 3, 2, 1},
        {"ROUTE 29 · house", R::kHouseBlocks, 6, 2, 2},
    };
    for (const Record& record : records) {
        SCOPED_TRACE(record.map);
        const MapRecord map = read.mapRecord(QString::fromUtf8(record.map));
        EXPECT_EQ(map.startOffset, record.startOffset);
        EXPECT_EQ(map.tileset, record.tileset);
        EXPECT_EQ(map.group, record.group);
        EXPECT_EQ(map.number, record.number);
    }
    // Crystal's block counts: 128 for ids 0 to 4, 64 for the others here.
    EXPECT_EQ(read.tilesetsIni().readString("2", "Blocks", ""), "127");
    EXPECT_EQ(read.tilesetsIni().readString("3", "Blocks", ""), "127");
    EXPECT_EQ(read.tilesetsIni().readString("11", "Blocks", ""), "63");
    EXPECT_EQ(read.tilesetsIni().readString("2", "Start offset", ""), "$C4010");
    // A new game starts in the lab: its town comes first. The route has Johto grass.
    EXPECT_EQ(read.pokemonIni().readString("Settings", "First Map", ""), "NEW BARK TOWN");
    EXPECT_EQ(read.pokemonIni().readString("ROUTE 29", "Start Offset", ""), "$2A5EE");
    EXPECT_EQ(read.eventsIni().readString("NEW BARK TOWN", "Peoples", ""), "1");
}

TEST(Crystal, SheetsHoldBothTileBanksAtTheirIds) {
    const GeneratedConfig config = generated(SyntheticCrystalRom().bytes());
    const QImage johto = sheetOf(config, "Tiles/Tileset02.bmp");
    ASSERT_EQ(johto.size(), QSize(256, 256));
    struct Tile {
        const char* what;
        int tile;
        QRgb colour;
    };
    const Tile tiles[] = {
        // Tile 0 in palette 6 of the town: white, the roof's red and green, black.
        {"tile 0, colour 1", 0x00, R::kRed},
        {"first bank, palette 1", 0x5F, R::kBlue},
        {"text tiles are white", 0x60, R::kWhite},
        {"the last text tile", 0x7F, R::kWhite},
        // Bit 3 of its palette nibble is the bank, not the group's palette: palette 2 colour 1.
        {"second bank, tile 0x80", 0x80, R::kYellow},
        {"second bank, colour 0", 0xDF, R::kWhite},
        {"unused tiles are white", 0xE0, R::kWhite},
        {"the last tile", 0xFF, R::kWhite},
    };
    for (const Tile& tile : tiles)
        EXPECT_EQ(tilePixel(johto, tile.tile), tile.colour) << tile.what;
    // Tile 0's columns show colours 3 3 1 1 2 2 0 0, each two pixels wide.
    EXPECT_EQ(tilePixel(johto, 0, 1, 5), R::kBlack);
    EXPECT_EQ(tilePixel(johto, 0, 9, 5), R::kGreen);
    EXPECT_EQ(tilePixel(johto, 0, 13, 5), R::kWhite);

    // Indoor sheets of 96 tiles still take 256 ids; the lab is drawn in the indoor colours, the
    // house in the fixed set its tileset brings.
    const QImage lab = sheetOf(config, "Tiles/Tileset11.bmp");
    ASSERT_EQ(lab.size(), QSize(256, 256));
    EXPECT_EQ(tilePixel(lab, 0x10), R::kRed);
    EXPECT_EQ(tilePixel(lab, 0x80), R::kWhite);
    EXPECT_EQ(tilePixel(sheetOf(config, "Tiles/Tileset06.bmp"), 0x10), R::kYellow);
}

TEST_F(CrystalEditorTest, ATileOfTheSecondBankIsDrawnAndPlacedByTheBlockEditor) {
    ASSERT_TRUE(editor->session().chooseMap("NEW BARK TOWN"));
    // The town's cell 8 holds 9: block 9, all tile 0x80 (yellow).
    const QImage& picture = editor->pictures().mapPicture();
    ASSERT_EQ(picture.size(), QSize(4 * 64, 3 * 64));
    EXPECT_EQ(picture.pixel(5, 2 * 64 + 5), R::kYellow);
    EXPECT_EQ(picture.pixel(64 + 5, 5), R::kBlue); // cell 1: block 2, tile 2

    // The block editor's sheet is the whole 256 × 256; a click on it picks any of the 256 ids.
    BlockEditing& blocks = editor->blockEditing();
    ASSERT_TRUE(blocks.open());
    EXPECT_EQ(editor->pictures().tileSheet().picture().size(), QSize(256, 256));
    EXPECT_EQ(BlockEditing::tileLabel(15 * 16 + 3, 13 * 16 + 3), "Tile: DF");
    blocks.chooseBlock(64 * 1 + 5);               // slot 1: block 2, which cell value 2 shows
    blocks.pickSheetTile(0 * 16 + 3, 8 * 16 + 3); // 0x80
    blocks.placeTile(5, 5);
    blocks.pickSheetTile(15 * 16 + 3, 15 * 16 + 3); // 0xFF
    blocks.placeTile(16 + 5, 5);
    EXPECT_EQ(blocks.blockEditor().tiles()[0], 0x80);
    EXPECT_EQ(blocks.blockEditor().tiles()[1], 0xFF);
    EXPECT_EQ(blocks.picture().pixel(5, 5), R::kYellow);
    EXPECT_EQ(blocks.picture().pixel(16 + 5, 5), R::kWhite);

    ASSERT_TRUE(blocks.save());
    const QByteArray saved = readFile(romPath);
    EXPECT_EQ(saved.mid(R::kJohtoMetatiles + 16 * 2, 2), QByteArray("\x80\xFF", 2));
    // The map's cells of value 2 show the new tile at once.
    EXPECT_EQ(editor->pictures().mapPicture().pixel(64 + 5, 5), R::kYellow);

    // Built again from the ROM (another map's tileset in between, then Free Memory), block 2
    // still draws tile 0x80 from the sheet rather than as tile 0.
    ASSERT_TRUE(editor->session().chooseMap("ROUTE 29"));
    editor->pictures().blockImages().releaseAllExcept(3);
    ASSERT_TRUE(editor->session().chooseMap("NEW BARK TOWN"));
    EXPECT_EQ(editor->pictures().mapPicture().pixel(64 + 5, 5), R::kYellow);
}

TEST_F(CrystalEditorTest, PatchesAndThePlayTestUseCrystalsPlaces) {
    RomSession& session = editor->session();
    EXPECT_FALSE(session.freeMartsProblem().has_value());
    EXPECT_FALSE(session.startMenuProblem().has_value());
    for (bool shown : session.startMenuOptions())
        EXPECT_TRUE(shown);
    EXPECT_EQ(session.startMenuOffset(3), 0x12856); // PACK

    session.toggleStartMenuOption(3);
    prompter.answers.push_back(Prompter::Answer::Yes);
    session.makeAllMartsFree();
    EXPECT_EQ(prompter.lastText(), "Done!");
    EXPECT_EQ(changedOffsets(crystal.bytes(), session.rom().bytes()),
              (QList<int>{0x12856, 0x12857, 0x12858, 0x15FFC, 0x15FFD, 0x15FFE}));
    EXPECT_FALSE(session.startMenuOptions()[3]);

    // A new game starts on the map at its first warp (x 2, y 5), written into Crystal's spawn
    // table; Gold's place (the end of Crystal's table) is left alone.
    ASSERT_TRUE(session.chooseMap("NEW BARK TOWN"));
    QString note;
    const QByteArray played = editor->playTest().bytes(std::nullopt, note);
    EXPECT_EQ(note, "Play test from the first warp (x 2, y 5).");
    EXPECT_EQ(played.mid(R::kSpawn, 4), QByteArray("\x01\x01\x02\x05", 4));
    EXPECT_EQ(played.mid(goldSilverLayout().spawnOffset, 4),
              session.rom().bytes().mid(goldSilverLayout().spawnOffset, 4));
}

// Loading a Crystal ROM with a data folder of other maps offers its own configuration, which
// then opens on its home town.
TEST(Crystal, ALoadedCrystalRomIsOfferedItsOwnConfiguration) {
    QTemporaryDir root;
    const QDir top(root.path());
    top.mkdir("data");
    const QDir data(top.filePath("data"));
    writeFile(data, "Main.Ini", "[Other]\r\n1=Elsewhere\r\n");
    writeFile(data, "Maps.Ini",
              "[Elsewhere]\r\nStart Offset=$24000\r\nX Size=2\r\nY Size=2\r\nTileset=1\r\n");
    const QString romPath = writeFile(top, "crystal.gbc", SyntheticCrystalRom(1).bytes());
    Config config(data);
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(romPath));
    prompter.answers.push_back(Prompter::Answer::Yes);
    editor.session().adoptDataFolder(romPath, true);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown[0].text.startsWith("This is Pokémon Crystal 1.1, but the data "
                                                  "folder"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(editor.session().categories(), QStringList({"NEW BARK TOWN", "ROUTE 29"}));
    EXPECT_EQ(editor.document().map().name, "NEW BARK TOWN");
}

// A ROM that says it is Crystal but whose map groups do not hold up is refused whole, and
// nothing is written.
TEST(Crystal, ARomWhoseTablesDoNotHoldUpIsRefused) {
    SyntheticCrystalRom rom;
    rom.word(R::kGroupTable + 2, 0x4005); // the second group starts inside the first's entry
    const auto result = generateConfig(rom.bytes(), {});
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_TRUE(std::get<QString>(result).contains("The map group table at $94000 is broken"))
        << std::get<QString>(result).toStdString();

    QTemporaryDir folder;
    const QString romPath = writeFile(QDir(folder.path()), "crystal.gbc", rom.bytes());
    const QString target = QDir(folder.path()).filePath("out");
    QStringList errors;
    EXPECT_EQ(generateConfigCommand(
                  target, romPath, [](const QString&) {},
                  [&errors](const QString& line) { errors << line; }),
              1);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Six tilesets bring a fixed set of eight palettes instead of their surroundings' (the ice path's
// only outside an indoor map); the mansion takes three of its palettes from elsewhere.
TEST(Crystal, FixedPaletteSetsReplaceTheSurroundingsColours) {
    // Colour 1 of palette 2 of each set (bank 0x12), as RGB555 words of one channel each.
    struct Case {
        const char* what;
        int tileset;
        int environment;
        int set;     // bank 0x12 address of the set, 0 for none
        QRgb colour; // of the indoor tiles (colour 1, palette 2)
    };
    const Case cases[] = {
        {"PokéCom Center", 21, 3, 0x5501, qRgb(8 << 3 | 8 >> 2, 0, 0)},
        {"Battle Tower", 22, 3, 0x5550, qRgb(0, 8 << 3 | 8 >> 2, 0)},
        {"ice path, a cave", 29, 4, 0x559F, qRgb(0, 0, 8 << 3 | 8 >> 2)},
        {"ice path indoors", 29, 3, 0, R::kRed},
        {"house", 5, 3, 0x55EE, R::kYellow},
        {"radio tower", 27, 3, 0x563D, qRgb(16 << 3 | 16 >> 2, 0, 0)},
        {"mansion", 13, 3, 0x567D, qRgb(0, 16 << 3 | 16 >> 2, 0)},
        {"lab", 10, 3, 0, R::kRed},
    };
    const auto bankOffset = [](int address) { return 0x48000 + (address - 0x4000); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticCrystalRom rom;
        // The house (group 2, map 2) alone uses the tileset, in the environment of the case.
        rom.bytes(0x94032, {c.tileset, c.environment});
        rom.bytes().replace(R::kTilesetTable + 15 * c.tileset, 15,
                            rom.bytes().mid(R::kTilesetTable + 15 * 5, 15));
        rom.bytes().replace(R::kHousePalettes, 64, QByteArray(64, '\0'));
        if (c.set != 0) {
            const int word =
                (qRed(c.colour) >> 3) | (qGreen(c.colour) >> 3) << 5 | (qBlue(c.colour) >> 3) << 10;
            rom.word(bankOffset(c.set) + 8 * 2 + 2, word);
        }
        // The mansion's palette 3 is the set's 7th, 4 its own yellow, 6 the set's 9th.
        rom.word(bankOffset(0x567D) + 8 * 6 + 2, 0x7C00);
        rom.word(bankOffset(0x56FE) + 2, 0x03FF);
        rom.word(bankOffset(0x567D) + 8 * 8 + 2, 0x001F);
        rom.bytes(R::kIndoorPaletteMap + 8, {0x33, 0x44, 0x66});
        const GeneratedConfig config = generated(rom.bytes());
        const QImage sheet = sheetOf(config, QStringLiteral("Tiles/Tileset%1.bmp")
                                                 .arg(c.tileset + 1, 2, 10, QChar('0'))
                                                 .toLatin1()
                                                 .constData());
        ASSERT_EQ(sheet.size(), QSize(256, 256));
        EXPECT_EQ(tilePixel(sheet, 0x00), c.colour);
        if (c.tileset == 13) {
            EXPECT_EQ(tilePixel(sheet, 16), R::kBlue);   // palette 3
            EXPECT_EQ(tilePixel(sheet, 18), R::kYellow); // palette 4
            EXPECT_EQ(tilePixel(sheet, 20), R::kRed);    // palette 6
        }
    }
}

// Events one at a time on Crystal: the lab shares one event block with four other maps, so a new
// person gives the lab tables of its own in the room of the bank and leaves the others alone;
// a Crystal map holds 15 people.
TEST_F(CrystalEditorTest, AnEventAddedToTablesSharedWithOtherMapsGivesTheMapItsOwn) {
    const QString lab = QStringLiteral("NEW BARK TOWN · lab");
    const QString gym = QStringLiteral("NEW BARK TOWN · gym");
    ASSERT_TRUE(editor->session().chooseMap(lab));
    const QByteArray before = editor->session().rom().bytes();
    ASSERT_TRUE(editor->eventStructure().add(EventKind::Person, {1, 1}));
    const EventTables& events = editor->document().eventTables();
    EXPECT_NE(events.blockStart(), R::kEmptyEvents);
    EXPECT_TRUE(events.placed());
    // The shared block is as it was; the lab's pointer alone leads to its new tables.
    EXPECT_EQ(editor->session().rom().bytes().mid(R::kEmptyEvents, 11),
              before.mid(R::kEmptyEvents, 11));
    const QByteArray& rom = editor->session().rom().bytes();
    const auto pointerOf = [&rom](int attributes) {
        return static_cast<std::uint8_t>(rom[0x94000 + attributes - 0x4000 + 9]) |
               static_cast<std::uint8_t>(rom[0x94000 + attributes - 0x4000 + 10]) << 8;
    };
    EXPECT_EQ(pointerOf(0x4200 + 12), 0x4000 + (events.blockStart() - 0x98000));
    EXPECT_EQ(pointerOf(0x4200 + 24), 0x4000 + (R::kEmptyEvents - 0x98000));
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_EQ(config->eventLocation(gym).warpOffset, R::kEmptyEvents + 3);
    EXPECT_EQ(config->eventLocation(lab), events.location());

    // Now its own, the lab's tables grow in place up to the game's 15 people.
    const std::int64_t own = events.blockStart();
    for (int i = 2; i <= 15; ++i)
        ASSERT_TRUE(editor->eventStructure().add(EventKind::Person, {i % 4, i / 4}));
    EXPECT_EQ(events.blockStart(), own);
    EXPECT_FALSE(editor->eventStructure().add(EventKind::Person, {0, 2}));
    EXPECT_TRUE(prompter.lastText().contains("a Crystal map can have at most 15 people"))
        << prompter.lastText().toStdString();
}
