/*
 * Tests CatalogueEditor, which edits a data folder's INI catalogue through a Config. The catalogue
 * holds categories in Main.Ini, map records in Maps.Ini, event entries in Events.ini, encounter
 * entries in the Pokémon INI and flag descriptions in HideShow.ini. The fixture writes these files
 * with CRLF line ends and opens a Config on the folder. Its editor asks questions through a
 * ScriptedPrompter, whose shown list records each message and whose answers list scripts the
 * replies. Tests set the editor's public fields and call its actions. They then check the list
 * models, the prompts, the bytes of each file and what Config reads back.
 */
#include "core/config/catalogue_editor.h"
#include "core/rom/safe_file.h"

#include "fixtures/ini_fixture.h"
#include "scripted_prompter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using tarnwick::testing::crlf;
using tarnwick::testing::IniFolder;
using tarnwick::testing::ScriptedPrompter;

namespace {

// The Pokémon file name contains é, written as a Unicode escape.
const QString kPokemonIni = QStringLiteral("Pok\u00E9mons.ini");

class CatalogueEditorTest : public ::testing::Test {
protected:
    IniFolder folder;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<CatalogueEditor> editor;

    void SetUp() override {
        // Towns lists Zeta before Alpha. Later tests rely on this order, on Zeta's X Size of 0,
        // and on Alpha having no event entry.
        folder.write("Main.Ini", crlf("[Towns]\n1=Zeta\n2=Alpha\n[Caves]\n1=Echo Cave\n2=Gone\n"));
        folder.write("Maps.Ini", crlf("[Zeta]\nStart Offset=$100\nX Size=0\nY Size=4\nTileset=2\n"
                                      "Comment=home\n"
                                      "[Alpha]\nStart Offset=$200\nX Size=5\nY Size=5\n"
                                      "Tileset=1\n"
                                      "[Echo Cave]\nStart Offset=$300\nX Size=2\nY Size=2\n"
                                      "Tileset=3\n"));
        folder.write("Events.ini", crlf("[Zeta]\nWarps=3\nSingposts=2\nPeoples=4\n"
                                        "Warp Offset=$9A6D2\nSingpost Offset=$9A6E9\n"
                                        "People Offset=$9A6F4\n"));
        folder.write(kPokemonIni, crlf("[Settings]\nGrid=1\n[Zeta]\nStart Offset=$2A9F1\n"));
        config = std::make_unique<Config>(folder.dir());
        editor = std::make_unique<CatalogueEditor>(*config, prompter);
        // open is given Config's flag descriptions and fills the lists from the loaded files.
        editor->open(config->flagDescriptions());
    }
    // Looks the map up by name; the lowercase "zeta" used below still finds Zeta, so the lookup
    // ignores case.
    void selectMap(const char* name) { editor->selectMap(editor->maps().find(name)); }
};

} // namespace

TEST_F(CatalogueEditorTest, OpeningFillsTheSortedListsAndSelectsTheFirstCategory) {
    // Categories and maps are sorted, and the Pokémon INI's Settings section appears among the
    // encounter entries.
    EXPECT_EQ(editor->categories().entries(), (QStringList{"Caves", "Towns"}));
    EXPECT_EQ(editor->categories().selected(), 0);
    EXPECT_EQ(editor->categoryName, "Caves");
    EXPECT_EQ(editor->contents().entries(), (QStringList{"Echo Cave", "Gone"}));
    EXPECT_EQ(editor->maps().entries(), (QStringList{"Alpha", "Echo Cave", "Zeta"}));
    EXPECT_FALSE(editor->maps().hasSelection());
    EXPECT_EQ(editor->encounters().entries(), (QStringList{"Settings", "Zeta"}));
    // The flag list holds 256 entries even though HideShow.ini was never written.
    EXPECT_EQ(editor->flags().entries().size(), 256);
    // With no map selected, the label shows no end offset.
    EXPECT_EQ(editor->endLabel, "End Address:");
}

TEST_F(CatalogueEditorTest, CategoriesAreRenumberedRenamedAndRefusedTwice) {
    editor->selectCategory(1); // Towns: Zeta under 1, Alpha under 2
    // Saving writes back the list's sorted order with fresh numbers.
    editor->saveCategory();
    EXPECT_TRUE(folder.read("Main.Ini").endsWith(crlf("[Towns]\n1=Alpha\n2=Zeta\n")));

    editor->categoryName = "towns";
    // The duplicate check ignores case, so towns matches Towns.
    editor->newCategory();
    EXPECT_EQ(prompter.lastText(), "Category towns already exits.");
    EXPECT_EQ(prompter.shown.last().title, "Error");

    // New and then Save without selecting the new entry acts on the selected category.
    editor->categoryName = "Villages";
    // New adds the name to the list but leaves Towns selected.
    editor->newCategory();
    EXPECT_EQ(editor->categories().entries(), (QStringList{"Caves", "Towns", "Villages"}));
    // Save then renames the selected Towns, so the list shows Villages twice and the file loses
    // [Towns].
    editor->saveCategory();
    EXPECT_EQ(editor->categories().entries(), (QStringList{"Caves", "Villages", "Villages"}));
    EXPECT_TRUE(folder.read("Main.Ini").endsWith(crlf("[Villages]\n1=Alpha\n2=Zeta\n")));
    EXPECT_FALSE(folder.read("Main.Ini").contains("[Towns]"));

    // Names the file cannot carry are refused before anything is written.
    const QByteArray before = folder.read("Main.Ini");
    // Each of these names is refused with a message that mentions the category.
    for (const char* bad : {"", "Bad]", "[Bad"}) {
        editor->categoryName = bad;
        editor->saveCategory();
        EXPECT_TRUE(prompter.lastText().contains("category")) << bad;
    }
    EXPECT_EQ(folder.read("Main.Ini"), before);
}

TEST_F(CatalogueEditorTest, SelectingAMapFillsItsFieldsAndItsEventEntry) {
    selectMap("zeta");
    EXPECT_EQ(editor->map.name, "Zeta");
    EXPECT_EQ(editor->map.startAddress, "100");
    EXPECT_EQ(editor->map.width, 1); // 0 in the file
    // The end offset is start + width × height − 1, here 0x100 + 1 × 4 − 1 = 0x103, using the
    // shown width of 1.
    EXPECT_EQ(editor->endLabel, "End Offset: 103");
    EXPECT_EQ(editor->events().selectedText(), "Zeta");
    EXPECT_EQ(editor->event.people, 4);
    // Zeta already has an event entry, so New is off and Save is on.
    EXPECT_FALSE(editor->newEventEnabled);
    EXPECT_TRUE(editor->saveEventEnabled);

    // Without an event entry: the fields stay; >>New then Save store them for this map.
    selectMap("Alpha");
    EXPECT_TRUE(editor->newEventEnabled);
    EXPECT_FALSE(editor->deleteEventEnabled);
    // The warp address still shows Zeta's value.
    EXPECT_EQ(editor->event.warpAddress, "9A6D2");
    editor->newEvent();
    // A second New adds Alpha again, since the list takes duplicates.
    editor->newEvent();
    EXPECT_EQ(editor->events().entries(), (QStringList{"Alpha", "Alpha", "Zeta"}));
    // Save writes Zeta's carried-over counts and offsets under [Alpha].
    editor->saveEvent();
    EXPECT_TRUE(folder.read("Events.ini")
                    .endsWith(crlf("[Alpha]\nWarps=3\nSingposts=2\nPeoples=4\n"
                                   "Warp Offset=$9A6D2\nSingpost Offset=$9A6E9\n"
                                   "People Offset=$9A6F4\n")));

    // A content entry without a record clears the map selection and keeps the fields.
    editor->selectContent(editor->contents().find("Gone"));
    EXPECT_FALSE(editor->maps().hasSelection());
    EXPECT_EQ(editor->map.name, "Alpha");
    editor->selectContent(editor->contents().find("Echo Cave"));
    EXPECT_EQ(editor->map.name, "Echo Cave");
}

TEST_F(CatalogueEditorTest, SavingAMapUnderANewNameMovesItsRecordAndEventEntry) {
    selectMap("Zeta");
    // Changing the name field and saving moves the record, which is written with X Size=1 where
    // the file had 0.
    editor->map.name = "Zed";
    editor->saveMap();
    EXPECT_EQ(editor->maps().entries(), (QStringList{"Alpha", "Echo Cave", "Zed"}));
    EXPECT_TRUE(folder.read("Maps.Ini")
                    .endsWith(crlf("[Zed]\nStart Offset=$100\nX Size=1\n"
                                   "Y Size=4\nTileset=2\nComment=home\n")));
    // The event entry moves with the map.
    EXPECT_EQ(config->eventLocation("Zed").warpOffset, 0x9A6D2);
    EXPECT_EQ(config->eventLocation("Zeta").warpOffset, 0);
    // The categories and the encounter entry keep the old name.
    EXPECT_TRUE(folder.read("Main.Ini").contains("1=Zeta"));
    EXPECT_EQ(config->encounterAddress("Zeta"), 0x2A9F1);

    // Saved under another map's name: that record is replaced, the list has the name twice.
    editor->map.name = "Alpha";
    editor->saveMap();
    // The renamed entry becomes a second Alpha, and the Alpha record now holds Zeta's values.
    EXPECT_EQ(editor->maps().entries(), (QStringList{"Alpha", "Echo Cave", "Alpha"}));
    EXPECT_EQ(config->mapRecord("Alpha").startOffset, 0x100);
    EXPECT_EQ(config->eventLocation("Alpha").warpOffset, 0x9A6D2);
}

TEST_F(CatalogueEditorTest, NewAndDeleteMap) {
    // The fields are name, start address in hex without a dollar sign, width, height, tileset and
    // comment.
    editor->map = {"Zeta", "10", 2, 2, 1, ""};
    editor->newMap();
    EXPECT_EQ(prompter.lastText(), "Map Zeta already exits.");

    editor->map = {"Cave B", "1A2", 3, 4, 2, "dark"};
    // New writes the start address in decimal with no dollar sign: 0x1A2 is 418.
    editor->newMap();
    EXPECT_EQ(editor->maps().selectedText(), "Cave B");
    EXPECT_TRUE(folder.read("Maps.Ini")
                    .endsWith(crlf("[Cave B]\nStart Offset=418\nX Size=3\n"
                                   "Y Size=4\nTileset=2\nComment=dark\n")));

    const QByteArray before = folder.read("Maps.Ini");
    editor->map = {"Cave C", "XYZ", 3, 4, 2, ""};
    // The bad address is refused before anything is written, yet the name is already in the list.
    editor->newMap();
    EXPECT_EQ(prompter.lastText(), "'$XYZ' is not a valid integer value");
    EXPECT_GE(editor->maps().find("Cave C"), 0);
    EXPECT_EQ(folder.read("Maps.Ini"), before);

    selectMap("Zeta");
    // The scripted No leaves the file alone; the next delete goes ahead once no scripted answer is
    // left.
    prompter.answers = {Prompter::Answer::No};
    editor->deleteMap();
    EXPECT_EQ(prompter.shown.last().text, "Are you sure that you want to delete map Zeta?");
    EXPECT_EQ(prompter.shown.last().icon, Prompter::Icon::None);
    EXPECT_EQ(folder.read("Maps.Ini"), before);
    editor->deleteMap();
    // A deleted record reads back as zeros, the selection moves to the first entry, and the fields
    // are not cleared.
    EXPECT_EQ(config->mapRecord("Zeta").startOffset, 0);
    EXPECT_EQ(editor->maps().selected(), 0);
    EXPECT_EQ(editor->map.name, "Zeta");
    EXPECT_EQ(config->eventLocation("Zeta").warpCount, 3); // the event entry stays
}

TEST_F(CatalogueEditorTest, EncounterEntriesAndFlagDescriptions) {
    // Counts each flagsChanged emission.
    QSignalSpy flags(editor.get(), &CatalogueEditor::flagsChanged);
    editor->selectEncounter(editor->encounters().find("Settings"));
    // Settings has no start offset, so the address field shows 0.
    EXPECT_EQ(editor->encounterAddress, "0");
    editor->deleteEncounter();
    // Deleting the Settings section removes its Grid key, which a fresh Config then reads as off.
    EXPECT_FALSE(Config(folder.dir()).grid());
    selectMap("Alpha");
    // New takes the selected map's name for the encounter entry.
    editor->newEncounter();
    EXPECT_EQ(editor->encounters().entries(), (QStringList{"Alpha", "Zeta"}));
    editor->selectEncounter(0);
    editor->encounterAddress = "3000";
    // The address text is read as hex, so 3000 is stored as 0x3000.
    editor->saveEncounter();
    EXPECT_EQ(config->encounterAddress("Alpha"), 0x3000);

    editor->changeFlagDescription("ignored"); // no flag selected: nothing changes
    EXPECT_EQ(flags.count(), 0);
    editor->selectFlag(17); // its entry shows "17" while the field shows other text
    // Selecting a flag with no description writes its number as its description and emits
    // flagsChanged once.
    EXPECT_EQ(folder.read("HideShow.ini"), crlf("[Hidden/Shown]\n17=17\n"));
    ASSERT_EQ(flags.count(), 1);
    editor->changeFlagDescription("r");
    editor->changeFlagDescription("ri");
    // Every change is written at once, so the file holds only the last text.
    EXPECT_EQ(folder.read("HideShow.ini"), crlf("[Hidden/Shown]\n17=ri\n"));
    // The signal carries the whole description list, indexed by flag.
    EXPECT_EQ(flags.last()[0].toStringList()[17], "ri");
}

TEST_F(CatalogueEditorTest, CopyAndPasteCarryTheRecordAndTheEventEntry) {
    selectMap("Zeta");
    // A copy is a header line, the name and the five record fields, then either "no events" or the
    // entry's six values. Here that is 7 + 6 = 13 lines.
    const QString copied = editor->copy();
    EXPECT_EQ(clipboardLines(copied).size(), 13);

    // Pasted into the same catalogue: both questions, and Yes to both rewrites both entries.
    editor->paste(copied);
    // The record and the event entry both exist already, so the paste asks about each.
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].text, "Map Zeta already exits. Do you want to replace it?");
    EXPECT_EQ(prompter.shown[1].text,
              "Events for map Zeta already exits. Do you want to replace events?");
    // The record written back is the one that was copied.
    EXPECT_EQ(config->mapRecord("Zeta").startOffset, 0x100);

    // A map without events gives 8 lines; pasted elsewhere it writes the record only.
    selectMap("Alpha");
    QString alpha = editor->copy();
    EXPECT_EQ(clipboardLines(alpha).last(), "no events");
    alpha.replace("Alpha", "Delta")
        .replace("\r\n5\r\n5\r\n", "\r\n99\r\n5\r\n")
        .replace("\r\n", "\n");
    prompter.shown.clear();
    editor->paste(alpha);
    // Delta is new and the copy has no events, so nothing is asked and only the record is written.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(config->mapRecord("Delta").width, 99);
    EXPECT_EQ(config->mapRecord("Delta").startOffset, 0x200);
    EXPECT_EQ(config->eventLocation("Delta").warpOffset, 0);

    // Texts that are not map data, or end early, write nothing.
    const QByteArray maps = folder.read("Maps.Ini");
    // Empty text, a header with a trailing blank and a lowercase header are each rejected.
    for (const QString& bad : {QStringLiteral(""), QStringLiteral("Tarnwick Clipboard Data \r\nX"),
                               QStringLiteral("tarnwick clipboard data\r\nX")}) {
        editor->paste(bad);
        EXPECT_EQ(prompter.lastText(), "Clipboard does not contain valid map data.");
    }
    // A name keeps no blanks at its ends, in the list as in the file.
    editor->paste("Tarnwick Clipboard Data\r\n Padded \r\n1F\r\n1\r\n1\r\n1\r\nc\r\nno events");
    EXPECT_EQ(editor->maps().find("Padded"), editor->maps().selected());
    EXPECT_EQ(editor->maps().selectedText(), "Padded");
    // Start addresses in a paste are hex, so 1F is 0x1F.
    EXPECT_EQ(config->mapRecord("Padded").startOffset, 0x1F);
    const QByteArray withPadded = folder.read("Maps.Ini");
    // This paste ends after the width, so the fields take the values read before the end, but no
    // record is written.
    editor->paste("Tarnwick Clipboard Data\r\nShort\r\n1F\r\n7");
    EXPECT_EQ(editor->map.name, "Short");
    EXPECT_EQ(editor->map.width, 7);
    // A ] in the name cannot be stored in a section header, so nothing is written.
    editor->paste("Tarnwick Clipboard Data\r\nBad]Name\r\n0\r\n1\r\n1\r\n1\r\n\r\nno events\r\n");
    EXPECT_TRUE(prompter.lastText().contains("cannot be stored"));
    EXPECT_EQ(folder.read("Maps.Ini"), withPadded);
    // Only the Padded record was added, at the end of the file.
    EXPECT_TRUE(withPadded.startsWith(maps));
}

TEST_F(CatalogueEditorTest, SaveMapStopsAtTheFirstRefusedWriteAndChangesNoList) {
    selectMap("Zeta");
    // The rename makes saveMap write both the map records and the event entry.
    editor->map.name = "Zeta Town";
    const QByteArray maps = folder.read("Maps.Ini");
    const QByteArray events = folder.read("Events.ini");
    const QStringList mapList = editor->maps().entries();
    const QStringList eventList = editor->events().entries();
    struct Case {
        const char* what;
        QStringList unwritable;
    };
    const Case cases[] = {
        {"both files", {"Events.ini", "Maps.Ini"}},
        {"the map records only", {"Maps.Ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.shown.clear();
        // The hook fails the write step of the named files with EACCES and lets every other step
        // through.
        setWriteFaultForTesting([&](WriteStep step, const QString& path) {
            for (const QString& name : c.unwritable)
                if (step == WriteStep::Write && path.endsWith(name))
                    return EACCES;
            return 0;
        });
        editor->saveMap();
        // Clearing the hook before the checks keeps it away from later writes.
        setWriteFaultForTesting({});
        ASSERT_EQ(prompter.shown.size(), 1);
        // Only the first refused file is reported; with both files refused that is Events.ini, so
        // the event file is written before the map records.
        EXPECT_TRUE(prompter.lastText().startsWith("Unable to write to " +
                                                   folder.dir().filePath(c.unwritable[0])))
            << prompter.lastText().toStdString();
        // A refused write leaves both lists, the selection and the files as they were.
        EXPECT_EQ(editor->maps().entries(), mapList);
        EXPECT_EQ(editor->events().entries(), eventList);
        EXPECT_EQ(editor->maps().selectedText(), "Zeta");
        EXPECT_EQ(folder.read("Maps.Ini"), maps);
        EXPECT_EQ(config->eventLocation("Zeta").warpOffset, 0x9A6D2);
        EXPECT_EQ(config->eventLocation("Zeta Town").warpCount, 0);
    }
    // Nothing refused: both move.
    editor->saveMap();
    // The event list holds only Zeta's entry, now under the new name.
    EXPECT_EQ(editor->events().entries(), QStringList({"Zeta Town"}));
    EXPECT_EQ(config->eventLocation("Zeta Town").warpOffset, 0x9A6D2);
    EXPECT_EQ(config->mapRecord("Zeta Town").startOffset, 0x100);
}

TEST_F(CatalogueEditorTest, AShortPasteShowsWhatItSetBeforeItEnds) {
    selectMap("Alpha");
    QSignalSpy changed(editor.get(), &CatalogueEditor::changed);
    QString startShown, widthShown;
    // Records what the fields held at each changed emission, so the final values are what the
    // window last showed.
    QObject::connect(editor.get(), &CatalogueEditor::changed, [&] {
        startShown = editor->map.startAddress;
        widthShown = QString::number(editor->map.width);
    });
    // The paste ends after the width line, before the height, tileset and comment.
    editor->paste("Tarnwick Clipboard Data\r\nSHORT PASTE MAP\r\nABC\r\n13\r\n");
    EXPECT_FALSE(changed.isEmpty());
    // What the window last showed is what the fields hold, and nothing was written.
    EXPECT_EQ(startShown, "ABC");
    EXPECT_EQ(widthShown, "13");
    // A width of 0 shows that no record was written under the pasted name.
    EXPECT_EQ(config->mapRecord("SHORT PASTE MAP").width, 0);
}

// The keys a generated record has beyond the five the editor shows (the game's group and
// number, the connections) stay as they were through a save, and a rename carries into the
// connection keys of the maps that name the map.
TEST(CatalogueEditorKeys, KeysTheEditorDoesNotShowSurviveASaveAndARename) {
    IniFolder folder;
    folder.write("Main.Ini", crlf("[Johto]\n1=NEW BARK TOWN\n2=ROUTE 29\n3=ROUTE 27\n"));
    // Maps.Ini holds keys beyond the five the editor shows: Group, Number, and West or East
    // connections with offsets. ROUTE 29 names the town in lowercase under a lowercase key.
    folder.write("Maps.Ini",
                 crlf("[NEW BARK TOWN]\nStart Offset=$98000\nX Size=4\nY Size=3\nTileset=2\n"
                      "Comment=Pokémon Gold, group 1, map 1\nGroup=1\nNumber=1\n"
                      "West=ROUTE 29\nWest Offset=0\nEast=ROUTE 27\nEast Offset=-2\n"
                      "[ROUTE 29]\nStart Offset=$98200\nX Size=3\nY Size=2\nTileset=2\n"
                      "Group=2\nNumber=1\neast=new bark town\nEast Offset=0\n"
                      "[ROUTE 27]\nStart Offset=$98300\nX Size=3\nY Size=2\nTileset=2\n"
                      "West=NEW BARK TOWN\nWest Offset=2\n"));
    Config config(folder.dir());
    ScriptedPrompter prompter;
    CatalogueEditor editor(config, prompter);
    editor.open(config.flagDescriptions());
    editor.selectMap(editor.maps().find("NEW BARK TOWN"));
    editor.map.width = 5;
    editor.saveMap();
    MapRecord town = config.mapRecord("NEW BARK TOWN");
    EXPECT_EQ(town.width, 5);
    EXPECT_EQ(town.group, 1);
    EXPECT_EQ(town.number, 1);
    EXPECT_EQ(town.connection(Side::West).map, "ROUTE 29");
    EXPECT_EQ(town.connection(Side::East).map, "ROUTE 27");
    EXPECT_EQ(town.connection(Side::East).offset, -2);
    // The keys keep their file order after a save.
    EXPECT_EQ(config.mapsIni().keyNames("NEW BARK TOWN"),
              (QStringList{"Start Offset", "X Size", "Y Size", "Tileset", "Comment", "Group",
                           "Number", "West", "West Offset", "East", "East Offset"}));

    editor.map.name = "NEW BARK";
    editor.saveMap();
    town = config.mapRecord("NEW BARK");
    EXPECT_EQ(town.group, 1);
    EXPECT_EQ(town.connection(Side::West).map, "ROUTE 29");
    // ROUTE 29's lowercase east key and value are still matched and rewritten, so the match
    // ignores case.
    EXPECT_EQ(config.mapRecord("ROUTE 29").connection(Side::East).map, "NEW BARK");
    EXPECT_EQ(config.mapRecord("ROUTE 29").group, 2);
    EXPECT_EQ(config.mapRecord("ROUTE 27").connection(Side::West).map, "NEW BARK");
    // The connection's offset is kept while its map name changes.
    EXPECT_EQ(config.mapRecord("ROUTE 27").connection(Side::West).offset, 2);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
}
