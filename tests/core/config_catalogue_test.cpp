/*
 * Exercises the catalogue side of Config against a folder of CRLF INI files, along with the
 * clipboard and entry-name helpers that need no fixture. The features covered are saving, renaming
 * and deleting categories; map, event and encounter records; and flag descriptions. Each fixture
 * test gets a freshly seeded folder from SetUp, calls one Config method, then compares the exact
 * bytes left on disk, so section order, key spelling and line ends are all part of what is
 * checked. Reads after a write go through the same Config object, so a save must be visible
 * without reopening the folder. One check instead builds a second Config to see what a fresh load
 * finds.
 */
#include "core/config/config.h"

#include "fixtures/ini_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using tarnwick::testing::crlf;
using tarnwick::testing::IniFolder;

namespace {

// The file name carries a non-ASCII letter, so every read and write of the encounter file also
// checks that such a name reaches the disk intact.
const QString kPokemonIni = QStringLiteral("Pok\u00E9mons.ini");

// The Config is built only after every file is written, so its first read already sees the seeded
// contents.
class CatalogueTest : public ::testing::Test {
protected:
    IniFolder folder;
    std::unique_ptr<Config> config;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Categories are sections whose numbered keys name maps; Towns comes first so that saving
        // it shows where a rewritten section lands.
        folder.write("Main.Ini", crlf("[Towns]\n1=Zeta\n2=Alpha\n[Caves]\n1=Echo\n"));
        // X Size 0 and Tileset 61 sit just outside the ranges the reader pulls values into, and
        // Alpha's -1 shows how a negative offset appears in hex.
        folder.write("Maps.Ini", crlf("[Zeta]\nStart Offset=$9A3C0\nX Size=0\nY Size=9\n"
                                      "Tileset=61\nComment=home town\n"
                                      "[Alpha]\nStart Offset=-1\n"));
        // Singposts 300 and Peoples -1 lie outside 0..255, for the same range checks on event
        // counts.
        folder.write("Events.ini", crlf("[Zeta]\nWarps=3\nWarp Offset=$9A6D2\nSingposts=300\n"
                                        "Singpost Offset=$9A6E9\nPeoples=-1\n"
                                        "People Offset=$9A6F4\n"));
        // Settings holds the grid flag and is listed like a map entry; Note is an unrelated key a
        // save must keep, and Start offset has a lower-case o, unlike Maps.Ini.
        folder.write(kPokemonIni, crlf("[Settings]\nGrid=1\n[Zeta]\nStart offset=$2A9F1\n"
                                       "Note=kept\n"));
        config = std::make_unique<Config>(folder.dir());
    }
};

} // namespace

// A saved section is written at the end of the file, after the untouched sections, with its keys
// renumbered from 1 in the given order.
TEST_F(CatalogueTest, SavingACategoryRenumbersRenamesOrRemovesIt) {
    ASSERT_TRUE(config->saveCategory("Towns", "Towns", {"Alpha", "Zeta"}));
    EXPECT_EQ(folder.read("Main.Ini"), crlf("[Caves]\n1=Echo\n[Towns]\n1=Alpha\n2=Zeta\n"));
    // The old name matches regardless of case; empty names and repeats are written as given rather
    // than dropped.
    ASSERT_TRUE(config->saveCategory("towns", "Villages", {"Alpha", "", "Alpha"}));
    EXPECT_EQ(folder.read("Main.Ini"), crlf("[Caves]\n1=Echo\n[Villages]\n1=Alpha\n2=\n3=Alpha\n"));
    // An empty list removes the section rather than leaving an empty header.
    ASSERT_TRUE(config->saveCategory("Caves", "Caves", {}));
    EXPECT_EQ(folder.read("Main.Ini"), crlf("[Villages]\n1=Alpha\n2=\n3=Alpha\n"));
    ASSERT_TRUE(config->deleteCategory("Villages"));
    // Deleting the last section leaves a file of zero bytes.
    EXPECT_EQ(folder.read("Main.Ini"), QByteArray());
}

TEST_F(CatalogueTest, MapFieldsShowTheHexFormAndSizesWithinRange) {
    const MapFields zeta = config->mapFields("zeta");
    EXPECT_EQ(zeta.startAddress, "9A3C0");
    // Width 1 and tileset 60 are the stored 0 and 61 pulled into range when read.
    EXPECT_EQ(zeta.width, 1);
    EXPECT_EQ(zeta.height, 9);
    EXPECT_EQ(zeta.tileset, 60);
    EXPECT_EQ(zeta.comment, "home town");
    // -1 shows as its 32-bit two's complement, and a record that does not exist shows 0.
    EXPECT_EQ(config->mapFields("Alpha").startAddress, "FFFFFFFF");
    EXPECT_EQ(config->mapFields("Nowhere").startAddress, "0");
    EXPECT_EQ(hexForm(0), "0");
    // Names come in Maps.Ini order, not sorted.
    EXPECT_EQ(config->mapNames(), (QStringList{"Zeta", "Alpha"}));
}

TEST_F(CatalogueTest, SavingAMapMovesItsRecordWithTheDollarForm) {
    MapFields fields = config->mapFields("Zeta");
    fields.name = "Zed";
    fields.width = 99; // a pasted value outside the field's range is written as it is
    // The record is removed under its old name and written at the end under the new one; the
    // tileset goes back as the read value 60, not the 61 first in the file.
    ASSERT_TRUE(config->saveMapRecord("Zeta", fields));
    EXPECT_EQ(folder.read("Maps.Ini"), crlf("[Alpha]\nStart Offset=-1\n[Zed]\nStart Offset=$9A3C0\n"
                                            "X Size=99\nY Size=9\nTileset=60\n"
                                            "Comment=home town\n"));
    // The $ form is parsed as hexadecimal when read back.
    EXPECT_EQ(config->mapRecord("Zed").startOffset, 0x9A3C0);
    // Deletion matches the name regardless of case.
    ASSERT_TRUE(config->deleteMapRecord("zed"));
    EXPECT_EQ(folder.read("Maps.Ini"), crlf("[Alpha]\nStart Offset=-1\n"));
}

TEST_F(CatalogueTest, ANewMapWritesItsStartInDecimalOrRefusesATextThatIsNotHexadecimal) {
    MapFields fields{"Cave", "1a2", 3, 4, 2, "dark"};
    // An empty optional means success; the text 1a2 is read as hexadecimal 0x1A2 and written in
    // decimal as 418.
    ASSERT_FALSE(config->newMapRecord(fields).has_value());
    EXPECT_TRUE(folder.read("Maps.Ini")
                    .endsWith(crlf("[Cave]\nStart Offset=418\nX Size=3\n"
                                   "Y Size=4\nTileset=2\nComment=dark\n")));
    const QByteArray before = folder.read("Maps.Ini");
    // Each text fails the hexadecimal check: empty, a non-hex digit, nine digits, a sign, a $
    // already typed, and a leading space.
    for (const char* text : {"", "G1", "123456789", "-5", "$12", " 12"}) {
        fields.name = "Other";
        fields.startAddress = text;
        const auto problem = config->newMapRecord(fields);
        ASSERT_TRUE(problem.has_value()) << text;
        // The message puts a $ before the text as typed, so the empty text reads '$'.
        EXPECT_EQ(*problem, QStringLiteral("'$%1' is not a valid integer value").arg(text));
    }
    // Eight hex digits are accepted, and the record reads back as -1, the same value Alpha stores.
    fields.startAddress = "FFFFFFFF";
    fields.name = "Last";
    ASSERT_FALSE(config->newMapRecord(fields).has_value());
    EXPECT_EQ(config->mapRecord("Last").startOffset, -1);
    // None of the refused attempts wrote anything: the file up to the last append is unchanged.
    EXPECT_TRUE(folder.read("Maps.Ini").startsWith(before));
}

TEST_F(CatalogueTest, EventEntriesReadWithinRangeAndSaveCountsThenAddresses) {
    const EventFields zeta = config->eventFields("Zeta");
    EXPECT_EQ(zeta.warps, 3);
    // 300 reads as 255 and -1 as 0.
    EXPECT_EQ(zeta.signposts, 255);
    EXPECT_EQ(zeta.people, 0);
    EXPECT_EQ(zeta.warpAddress, "9A6D2");
    // A missing entry shows each address as 0.
    EXPECT_EQ(config->eventFields("None").personAddress, "0");

    // A new entry is appended with its three counts first and its three addresses after, each
    // behind a $; the empty address text is written as a bare $.
    ASSERT_TRUE(config->saveEventEntry("New", {1, 2, 3, "10", "", "3F"}));
    EXPECT_TRUE(folder.read("Events.ini")
                    .endsWith(crlf("[New]\nWarps=1\nSingposts=2\nPeoples=3\nWarp Offset=$10\n"
                                   "Singpost Offset=$\nPeople Offset=$3F\n")));
    // A bare $ reads back as offset 0.
    EXPECT_EQ(config->eventLocation("New").signpostOffset, 0);
    // Saving an existing entry rewrites it at the end, so New now comes first, and the signpost
    // count goes back as the range-limited 255.
    ASSERT_TRUE(config->saveEventEntry("Zeta", zeta));
    EXPECT_TRUE(folder.read("Events.ini").startsWith(crlf("[New]\n")));
    EXPECT_EQ(config->eventLocation("Zeta").signpostCount, 255);
    ASSERT_TRUE(config->deleteEventEntry("New"));
    EXPECT_EQ(config->eventEntryNames(), QStringList{"Zeta"});
}

TEST_F(CatalogueTest, EncounterEntriesKeepTheirOtherKeysAndFlagsAreWrittenAtOnce) {
    // Every section is listed in file order, Settings included.
    EXPECT_EQ(config->encounterEntryNames(), (QStringList{"Settings", "Zeta"}));
    EXPECT_EQ(config->encounterAddressText("Zeta"), "2A9F1");
    // Settings has no start offset key, so its address shows as 0.
    EXPECT_EQ(config->encounterAddressText("Settings"), "0");
    // Only the offset value changes: the key keeps its lower-case spelling, and Note stays.
    ASSERT_TRUE(config->saveEncounterEntry("Zeta", "3000"));
    EXPECT_EQ(folder.read(kPokemonIni),
              crlf("[Settings]\nGrid=1\n[Zeta]\nStart offset=$3000\nNote=kept\n"));
    ASSERT_TRUE(config->deleteEncounterEntry("Settings"));
    // The grid flag lives in Settings, so a fresh Config reading the file without that section
    // reports false.
    EXPECT_FALSE(Config(folder.dir()).grid());

    // Each keystroke is saved as it comes and overwrites the same key; HideShow.ini is created
    // with its section on the first one.
    for (const char* typed : {"r", "ri", "riv"})
        ASSERT_TRUE(config->setFlagDescription(3, typed));
    EXPECT_EQ(folder.read("HideShow.ini"), crlf("[Hidden/Shown]\n3=riv\n"));
    EXPECT_EQ(config->flagDescriptions()[3], "riv");
    ASSERT_TRUE(config->setFlagDescription(5, ""));
    // An empty description reads back as the flag's own number.
    EXPECT_EQ(config->flagDescriptions()[5], "5");
}

// With events there are thirteen lines: a header, six map fields, three counts and three
// addresses. Without events, one "no events" line follows the map fields, eight lines in all;
// every line ends in CR LF, the last included.
TEST(Clipboard, TextHasThirteenOrEightLinesEachEndingInCrLf) {
    const MapFields map{"Sample Town", "9A3C0", 10, 9, 1, "starting town"};
    EXPECT_EQ(clipboardText(map, EventFields{3, 2, 4, "9A6D2", "9A6E9", "9A6F4"}),
              "Tarnwick Clipboard Data\r\nSample Town\r\n9A3C0\r\n10\r\n9\r\n1\r\n"
              "starting town\r\n3\r\n2\r\n4\r\n9A6D2\r\n9A6E9\r\n9A6F4\r\n");
    const QString none = clipboardText({"Cave", "0", 1, 1, 1, ""}, std::nullopt);
    EXPECT_EQ(none, "Tarnwick Clipboard Data\r\nCave\r\n0\r\n1\r\n1\r\n1\r\n\r\nno events\r\n");
    // The final CR LF does not add an empty ninth line.
    EXPECT_EQ(clipboardLines(none).size(), 8);
}

TEST(Clipboard, LinesSplitAtEveryKindOfLineEnd) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // Lone LF and lone CR end lines too, and a final line end adds no empty line. So "\r\n" is one
    // empty line and "" no lines, while in "a\n\r" the LF ends "a" and the lone CR ends an empty
    // line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipboardLines(c.text), c.lines) << c.text.toStdString();
}

TEST(EntryNames, EmptyNamesAndNamesTheFormatCannotCarryAreRefused) {
    // Equals signs and a bracket inside the name are allowed.
    for (const char* good : {"Route 1", "Mt. Silver 1F", "A=B", "x[1"})
        EXPECT_FALSE(checkEntryName(good, "map").has_value()) << good;
    // A non-ASCII letter such as é is accepted.
    EXPECT_FALSE(checkEntryName(QStringLiteral("Pok\u00E9 Mart"), "map").has_value());
    // Refused are empty or blank names, a leading [ or trailing ], line breaks of either kind, and
    // a CJK ideograph; each message names the kind of entry passed in.
    for (const char* bad : {"", "  ", "Cave]", "[Cave", "Two\nLines", "Cr\rHere", "Caf\u4E00"}) {
        const auto problem = checkEntryName(bad, "category");
        ASSERT_TRUE(problem.has_value()) << bad;
        EXPECT_TRUE(problem->contains("category")) << problem->toStdString();
    }
}
