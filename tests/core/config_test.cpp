/*
 * Tests Config, which reads map categories, map records, tilesets, encounter addresses, event
 * locations, flag descriptions and the grid setting from a folder of INI files, and also tests
 * resolveDataPath. Each test writes CRLF text into a fresh IniFolder, builds a Config on that
 * folder and compares what it returns. Missing files and keys give empty or zero values. Writes go
 * only to the file they belong to.
 */
#include "core/config/config.h"

#include "fixtures/ini_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using tarnwick::Config;
using tarnwick::EventLocation;
using tarnwick::MapRecord;
using tarnwick::resolveDataPath;
using tarnwick::TilesetRecord;
using tarnwick::testing::IniFolder;

namespace {

const QString kPokemonIni = QStringLiteral("Pok\u00E9mons.ini");

// Every line gets "\r\n", the last one included. For example, {"[A]", "x=1"} gives
// "[A]\r\nx=1\r\n", which is the exact byte form the write checks compare against.
QByteArray crlfLines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

// Group and number are left out here; the Group test checks them on their own.
void expectMapRecord(const MapRecord& record, const MapRecord& expected) {
    EXPECT_EQ(record.startOffset, expected.startOffset);
    EXPECT_EQ(record.width, expected.width);
    EXPECT_EQ(record.height, expected.height);
    EXPECT_EQ(record.tileset, expected.tileset);
    EXPECT_EQ(record.comment, expected.comment);
}

void expectEventLocation(const EventLocation& location, const EventLocation& expected) {
    EXPECT_EQ(location.warpCount, expected.warpCount);
    EXPECT_EQ(location.warpOffset, expected.warpOffset);
    EXPECT_EQ(location.signpostCount, expected.signpostCount);
    EXPECT_EQ(location.signpostOffset, expected.signpostOffset);
    EXPECT_EQ(location.personCount, expected.personCount);
    EXPECT_EQ(location.personOffset, expected.personOffset);
}

// Returns "0" up to count - 1. A flag with no description reads as its own number, so numbers(256)
// is the full default list.
QStringList numbers(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::number(i));
    return list;
}

// Each test gets a new, empty folder. SetUp stops the test before its body if the folder could not
// be made.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    IniFolder folder;
};

TEST_F(ConfigTest, StartsWithNothingWhenAllFilesAreMissing) {
    Config config(folder.dir());
    EXPECT_TRUE(config.categories().isEmpty());
    EXPECT_TRUE(config.categoryMaps("Towns").isEmpty());
    expectMapRecord(config.mapRecord("Town"), {});
    const TilesetRecord tileset = config.tilesetRecord(1);
    EXPECT_EQ(tileset.blockCount, 0);
    EXPECT_EQ(tileset.blockTableOffset, 0);
    EXPECT_TRUE(tileset.tileSheetFile.isEmpty());
    EXPECT_EQ(config.encounterAddress("Town"), 0);
    expectEventLocation(config.eventLocation("Town"), {});
    // Without a HideShow file there are still 256 entries, each one its flag's number.
    EXPECT_EQ(config.flagDescriptions(), numbers(256));
    EXPECT_TRUE(config.testingMapHint().isEmpty());
    EXPECT_FALSE(config.grid());
    // Reading creates nothing.
    EXPECT_TRUE(folder.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // The first write creates the file written to, under its own name.
    ASSERT_TRUE(config.setGrid(true));
    // Only the file being written is created; no other INI file appears.
    EXPECT_EQ(folder.dir().entryList(QDir::Files), QStringList({kPokemonIni}));
    EXPECT_EQ(folder.read(kPokemonIni), "[Settings]\r\nGrid=1\r\n");
    EXPECT_TRUE(config.grid());
    // Turning the grid off rewrites the key as 0 rather than removing it.
    ASSERT_TRUE(config.setGrid(false));
    EXPECT_EQ(folder.read(kPokemonIni), "[Settings]\r\nGrid=0\r\n");
}

TEST_F(ConfigTest, ReadsTheSampleConfiguration) {
    folder.write("Main.Ini", crlfLines({"[Sample Towns]", "1=Sample Town", "2=Sample House 1F",
                                        "[Sample Routes]", "1=Sample Route"}));
    // The two sections spell their keys in different letter cases ("Start Offset" and "Start
    // offset"), and both must be read.
    folder.write("Maps.Ini",
                 crlfLines({"[Sample Town]", "Start Offset=$9A3C0", "X Size=10", "Y Size=9",
                            "Tileset=1", "Comment=starting town", "[Sample House 1F]",
                            "Start offset=$9A51E", "X size=4", "Y size=4", "Tileset=6"}));
    folder.write("Tilesets.ini",
                 crlfLines({"[1]", "Blocks=96", "Start offset=$4C200", "Tiles=Tiles\\Outdoor.bmp",
                            "[6]", "Blocks=48", "Start offset=$4D400", "Tiles=Tiles\\House.bmp"}));
    folder.write(kPokemonIni,
                 crlfLines({"[Settings]", "Grid=1", "[Sample Route]", "Start Offset=$2A9F1"}));
    folder.write("Events.ini", crlfLines({"[Sample Town]", "Warps=3", "Singposts=2", "Peoples=4",
                                          "Warp Offset=$9A6D2", "Singpost Offset=$9A6E9",
                                          "People Offset=$9A6F4"}));
    folder.write("HideShow.ini",
                 crlfLines({"[Hidden/Shown]", "0=first item ball", "7=rival in the lab"}));
    const Config config(folder.dir());

    EXPECT_EQ(config.categories(), QStringList({"Sample Towns", "Sample Routes"}));
    EXPECT_EQ(config.categoryMaps("Sample Towns"), QStringList({"Sample Town", "Sample House 1F"}));
    EXPECT_EQ(config.categoryMaps("Sample Routes"), QStringList({"Sample Route"}));
    // A map is found in the first category that lists it, in any letter case.
    const auto place = config.findMap("sample HOUSE 1f");
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->category, "Sample Towns");
    EXPECT_EQ(place->map, "Sample House 1F");
    EXPECT_FALSE(config.findMap("Sample Cave").has_value());
    EXPECT_FALSE(config.findMap("").has_value());

    const MapRecord town = config.mapRecord("Sample Town");
    expectMapRecord(town, {0x9A3C0, 10, 9, 1, "starting town"});
    // The last byte of the 10 × 9 block grid: 0x9A3C0 + 90 - 1 = 0x9A3C0 + 0x59 = 0x9A419.
    EXPECT_EQ(town.startOffset + town.width * town.height - 1, 0x9A419);
    expectMapRecord(config.mapRecord("Sample House 1F"), {0x9A51E, 4, 4, 6, ""});
    // The route is listed in a category but has no Maps.Ini section, so every field keeps its
    // default.
    expectMapRecord(config.mapRecord("Sample Route"), {});

    const TilesetRecord house = config.tilesetRecord(6);
    EXPECT_EQ(house.blockCount, 48);
    EXPECT_EQ(house.blockTableOffset, 0x4D400);
    EXPECT_EQ(house.tileSheetFile, "Tiles\\House.bmp");
    EXPECT_EQ(config.tilesetRecord(1).blockTableOffset, 0x4C200);

    EXPECT_EQ(config.encounterAddress("Sample Route"), 0x2A9F1);
    // The house has no section in the Pokémon file, so its address is 0.
    EXPECT_EQ(config.encounterAddress("Sample House 1F"), 0);
    expectEventLocation(config.eventLocation("Sample Town"), {3, 0x9A6D2, 2, 0x9A6E9, 4, 0x9A6F4});
    expectEventLocation(config.eventLocation("Sample House 1F"), {});

    QStringList flags = numbers(256);
    flags[0] = "first item ball";
    flags[7] = "rival in the lab";
    EXPECT_EQ(config.flagDescriptions(), flags);
    EXPECT_TRUE(config.grid());
}

// Group and Number keys are used only when both are present and valid. Otherwise the numbers come
// from a comment of the exact form "Gold, group G, map M". A group of four digits, a missing map
// number or text after the number makes both 0.
TEST_F(ConfigTest, GroupAndNumberComeFromTheirKeysOrAnOlderFoldersComment) {
    struct Case {
        const char* keys;
        int group;
        int number;
    };
    const Case cases[] = {
        {"Group=3\nNumber=4\nComment=Gold, group 1, map 2", 3, 4},
        {"Group=3\nComment=Gold, group 1, map 2", 1, 2},
        {"Comment=Gold, group 12, map 345", 12, 345},
        {"Group=3", 0, 0},
        {"Group=3\nNumber=-1\nComment=starting town", 0, 0},
        {"Comment=Gold, group 1, map", 0, 0},
        {"Comment=Gold, group 1, map 2 and more", 0, 0},
        {"Comment=Gold, group 1234, map 2", 0, 0},
    };
    for (const Case& c : cases) {
        // "X size=2" comes before the case's keys, so a width of 2 shows the section was still
        // read in each case.
        folder.write("Maps.Ini",
                     crlfLines({"[Town]", "X size=2"}) + tarnwick::testing::crlf(c.keys) + "\r\n");
        // The file is rewritten for every case, so each case builds a new Config.
        const MapRecord record = Config(folder.dir()).mapRecord("Town");
        EXPECT_EQ(record.group, c.group) << c.keys;
        EXPECT_EQ(record.number, c.number) << c.keys;
        EXPECT_EQ(record.width, 2) << c.keys;
    }
}

// Only keys that are plain decimal numbers from 0 to 255 with no leading zero or sign are used,
// with blanks around key and value trimmed. The first key for a number wins, an empty value keeps
// the default, and only the first section matching "Hidden/Shown" in any letter case is read.
TEST_F(ConfigTest, FlagDescriptionsAreTheKeysSpelledAsTheFlagsNumber) {
    folder.write("HideShow.ini",
                 crlfLines({"[hidden/shown]", " 3 = three ", "3=second three", "07=leading zero",
                            "255=last", "256=past the last", "-1=negative", "+4=signed",
                            "5=", "x=letter", "12a=trailing letter", "1 2=inner blank",
                            "[Hidden/Shown]", "9=second section"}));
    Config config(folder.dir());
    QStringList flags = numbers(256);
    flags[3] = "three";
    flags[255] = "last";
    EXPECT_EQ(config.flagDescriptions(), flags);
}

// The list has one entry per key in the section, but entry i is read from key "i". In Gap, with
// keys 1, 2 and 4, the third entry looks up the absent key 3 and is empty. Named has two keys, so
// it gives "a" and "".
TEST_F(ConfigTest, CategoryMapsCountEveryKeyButReadOnlyNumbers) {
    folder.write("Main.Ini",
                 crlfLines({"[Gap]", "1=a", "2=b", "4=d", "[Named]", "1=a", "note=x", "[Empty]"}));
    const Config config(folder.dir());
    EXPECT_EQ(config.categoryMaps("Gap"), QStringList({"a", "b", ""}));
    EXPECT_EQ(config.categoryMaps("named"), QStringList({"a", ""}));
    EXPECT_TRUE(config.categoryMaps("Empty").isEmpty());
}

// A list is read in one pass over the file, whatever its size: reading the file again for every
// key made a category of 3,000 maps after 1 MB of other sections take close to a minute.
TEST_F(ConfigTest, ALargeCategoryIsReadInOnePass) {
    QByteArray text;
    // Adds sections of 20 keys each until the text reaches 1 MB, so "Big" sits after a megabyte of
    // other sections.
    for (int section = 0; text.size() < 1024 * 1024; ++section) {
        text.append("[Other ").append(QByteArray::number(section)).append("]\r\n");
        for (int key = 1; key <= 20; ++key)
            text.append(QByteArray::number(key)).append("=Somewhere else\r\n");
    }
    text.append("[Big]\r\n");
    for (int key = 1; key <= 3000; ++key)
        text.append(QByteArray::number(key))
            .append("=Map ")
            .append(QByteArray::number(key))
            .append("\r\n");
    folder.write("Main.Ini", text);
    const Config config(folder.dir());

    QElapsedTimer timer;
    timer.start();
    // Only the lookup is timed; building the Config is not. The lowercase "big" also shows that
    // category names match in any case.
    const QStringList maps = config.categoryMaps("big");
    const qint64 elapsed = timer.elapsed();
    ASSERT_EQ(maps.size(), 3000);
    EXPECT_EQ(maps.first(), "Map 1");
    EXPECT_EQ(maps.last(), "Map 3000");
    EXPECT_LT(elapsed, 1000) << "milliseconds for one category"; // generous, even with sanitizers
}

TEST_F(ConfigTest, GridIsOnForAnyNonZeroInteger) {
    folder.write(kPokemonIni, crlfLines({"[settings]", "grid=2"}));
    Config config(folder.dir());
    EXPECT_TRUE(config.grid());
    // The file changes after the Config was built, and grid() sees the change. "yes" is not an
    // integer, so the grid reads as off.
    folder.write(kPokemonIni, crlfLines({"[Settings]", "Grid=yes"}));
    EXPECT_FALSE(config.grid());
    ASSERT_TRUE(config.setGrid(true));
    // The write replaces the value and leaves a file of exactly the section header and "Grid=1".
    EXPECT_EQ(folder.read(kPokemonIni), crlfLines({"[Settings]", "Grid=1"}));
}

TEST_F(ConfigTest, TestingMapHintComesFromItsOwnSection) {
    // The hint comes only from the "testing map" section, matched in any letter case. The key of
    // the same name under Town is ignored.
    folder.write("Maps.Ini", crlfLines({"[Town]", "Testing map=wrong", "[testing MAP]",
                                        "TESTING MAP=tried here"}));
    EXPECT_EQ(Config(folder.dir()).testingMapHint(), "tried here");
}

TEST_F(ConfigTest, BindsToFilesWhoseNamesDifferInCase) {
    folder.write("main.ini", crlfLines({"[Towns]", "1=Town"}));
    folder.write("MAPS.INI", crlfLines({"[Town]", "X Size=7"}));
    const QString pokemonUpper = QStringLiteral("POK\u00C9MONS.INI");
    folder.write(pokemonUpper, crlfLines({"[Town]", "Start Offset=$10"}));
    // An exact name wins over one that differs in case.
    folder.write("Events.ini", crlfLines({"[Town]", "Warps=1"}));
    folder.write("EVENTS.INI", crlfLines({"[Town]", "Warps=2"}));
    Config config(folder.dir());

    EXPECT_EQ(config.categories(), QStringList({"Towns"}));
    EXPECT_EQ(config.mapRecord("Town").width, 7);
    // $10 is hexadecimal, so the upper-case Pokémon file gives 16.
    EXPECT_EQ(config.encounterAddress("Town"), 16);
    EXPECT_EQ(config.eventLocation("Town").warpCount, 1);
    EXPECT_EQ(config.mainIni().path(), folder.path("main.ini"));
    EXPECT_EQ(config.pokemonIni().path(), folder.path(pokemonUpper));
    // No Tilesets or HideShow file exists, so these paths fall back to the standard names in the
    // folder.
    EXPECT_EQ(config.tilesetsIni().path(), folder.path("Tilesets.ini"));
    EXPECT_EQ(config.hideShowIni().path(), folder.path("HideShow.ini"));
}

TEST_F(ConfigTest, ResolvesDataPathsWithBackslashesAndOtherLetterCase) {
    const QDir dir = folder.dir();
    ASSERT_TRUE(dir.mkpath("tiles/Sub"));
    folder.write("tiles/OUTDOOR.BMP", "BM");
    folder.write("tiles/Sub/a.bmp", "BM");

    EXPECT_EQ(resolveDataPath(dir, "Tiles\\Outdoor.bmp"), dir.filePath("tiles/OUTDOOR.BMP"));
    // Each component of the path is matched on its own, in any case, and "\" and "/" both count as
    // separators.
    EXPECT_EQ(resolveDataPath(dir, "TILES/sub\\A.BMP"), dir.filePath("tiles/Sub/a.bmp"));
    // A path already spelled as on disk comes back unchanged.
    EXPECT_EQ(resolveDataPath(dir, "tiles/OUTDOOR.BMP"), dir.filePath("tiles/OUTDOOR.BMP"));
    // Nothing on disk: the path as written, with "/" for "\".
    EXPECT_EQ(resolveDataPath(dir, "Tiles\\Missing\\X.bmp"), dir.filePath("tiles/Missing/X.bmp"));

    // Where both spellings exist, the exact one is used.
    ASSERT_TRUE(dir.mkpath("Tiles"));
    folder.write("Tiles/Outdoor.bmp", "BM");
    // Once both "Tiles" and "tiles" exist, the exact spelling is chosen over the one that differs
    // only in case.
    EXPECT_EQ(resolveDataPath(dir, "Tiles\\Outdoor.bmp"), dir.filePath("Tiles/Outdoor.bmp"));
}

} // namespace
