// Events added and deleted one at a time on a made-up Gold layout: the block grows in place or
// moves into room of its bank with its pointer, Events.ini follows at save, warps of other maps
// follow a deleted warp, every step undoes and comes back from the crash journal.
#include "core/commands/headless_commands.h"
#include "core/generator/config_generator.h"
#include "core/rom/map_header.h"
#include "core/session/journal.h"
#include "editor_fixture.h"
#include "gold_silver_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

using Gold = SyntheticGoldRom;
const QString kTown = QStringLiteral("NEW BARK TOWN");
const QString kHouse = QStringLiteral("NEW BARK TOWN · player's house");
const QString kRoute = QStringLiteral("ROUTE 29");
// The events pointers of the three maps' attributes.
constexpr int kTownPointer = 0x94200 + 9;
constexpr int kRoutePointer = 0x94218 + 9;
// The town's block: 2 filler bytes, 2 warps, 1 trigger, 1 signpost, 1 person.
constexpr int kTownBlockSize = 2 + 1 + 10 + 1 + 8 + 1 + 5 + 1 + 13;
constexpr int kRouteBlockSize = 2 + 1 + 1 + 16 + 1 + 10 + 1 + 26;
// Bank 0x26 is free from the end of the route's block, the last table there.
constexpr int kBankTail = Gold::kRouteEvents + kRouteBlockSize;

int word(const QByteArray& rom, int offset) {
    return static_cast<std::uint8_t>(rom[offset]) | static_cast<std::uint8_t>(rom[offset + 1]) << 8;
}

class EventStructureTest : public EditorTest {
protected:
    Gold gold;

    void SetUp() override {
        auto generated = generateConfig(gold.bytes(), {});
        ASSERT_TRUE(std::holds_alternative<GeneratedConfig>(generated));
        ASSERT_FALSE(writeGeneratedConfig(fixture.dir(), std::get<GeneratedConfig>(generated)));
        fixture.rom = gold.bytes();
        start();
    }
    MapDocument& document() { return editor->document(); }
    const EventTables& events() { return editor->document().eventTables(); }
    const QByteArray& image() { return editor->session().rom().bytes(); }
    EventStructure& structure() { return editor->eventStructure(); }
    QByteArray block(const QByteArray& rom, int start, int size) { return rom.mid(start, size); }
};

} // namespace

TEST_F(EventStructureTest, APersonAddedToATownMovesItsTablesIntoTheBanksRoom) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    const QByteArray before = image();
    ASSERT_TRUE(events().holdsBlock());
    ASSERT_TRUE(structure().add(EventKind::Person, {5, 6}));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(events().count(EventKind::Person), 2);
    EXPECT_EQ(document().history().count(), 1);
    EXPECT_EQ(document().history().text(0), "Add Person 2");
    EXPECT_EQ(editor->view().selectedEvent(), (EventRef{EventKind::Person, 2}));
    EXPECT_TRUE(editor->status().text().startsWith("Y: 6 X: 5 People 2 Offset: "))
        << editor->status().text().toStdString();

    // The shared script first (the lowest free byte), then the block after it; the pointer
    // follows; the game's own place stays as it was.
    const int script = kBankTail;
    const int moved = kBankTail + 1;
    EXPECT_EQ(static_cast<std::uint8_t>(image()[script]), 0x90);
    EXPECT_EQ(word(image(), kTownPointer), 0x4000 + (moved - 0x26 * 0x4000));
    EXPECT_EQ(block(image(), Gold::kTownEvents, kTownBlockSize),
              block(before, Gold::kTownEvents, kTownBlockSize));
    const QByteArray grown = block(image(), moved, kTownBlockSize + 13);
    EXPECT_EQ(grown.left(kTownBlockSize - 14),
              block(before, Gold::kTownEvents, kTownBlockSize - 14));
    EXPECT_EQ(static_cast<std::uint8_t>(grown[kTownBlockSize - 14]), 2); // people count
    const int scriptPointer = 0x4000 + (script - 0x26 * 0x4000);
    // The common person (the made-up group has no sprite list), standing, always there.
    const QByteArray person = QByteArray::fromHex("290a0906 00ffff0000") +
                              QByteArray(1, static_cast<char>(scriptPointer & 0xFF)) +
                              QByteArray(1, static_cast<char>(scriptPointer >> 8)) +
                              QByteArray::fromHex("ffff");
    EXPECT_EQ(grown.right(13).toHex(' '), person.toHex(' '));
    EXPECT_EQ(events().location().personOffset, moved + kTownBlockSize + 13 - 26);
    EXPECT_TRUE(events().placed());

    // Events.ini keeps the old place until the ROM is saved; then both follow.
    EXPECT_EQ(config->eventLocation(kTown).personCount, 1);
    const QByteArray saved = savedRom();
    EXPECT_EQ(saved, image());
    const EventLocation written = config->eventLocation(kTown);
    EXPECT_EQ(written, events().location());
    EXPECT_TRUE(written.placed);
    EXPECT_EQ(written.endScript, script);
    EXPECT_EQ(written.warpOffset, moved + 3);

    // Undone, the ROM image is as it was; saved again, Events.ini too.
    editor->undo();
    EXPECT_EQ(image(), before);
    EXPECT_EQ(events().count(EventKind::Person), 1);
    savedRom();
    EXPECT_EQ(config->eventLocation(kTown).warpOffset, Gold::kTownEvents + 3);
    EXPECT_FALSE(config->eventLocation(kTown).placed);
    editor->redo();
    EXPECT_EQ(events().count(EventKind::Person), 2);
    EXPECT_EQ(word(image(), kTownPointer), 0x4000 + (moved - 0x26 * 0x4000));
}

TEST_F(EventStructureTest, ATableThatMovedGrowsInPlaceAndMovingAgainFreesItsPlace) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    ASSERT_TRUE(structure().add(EventKind::Signpost, {1, 1}));
    const std::int64_t moved = events().blockStart();
    EXPECT_EQ(moved, kBankTail + 1);
    // The bytes after it are free: it grows where it is.
    ASSERT_TRUE(structure().add(EventKind::Warp, {2, 2}));
    EXPECT_EQ(events().blockStart(), moved);
    EXPECT_EQ(events().count(EventKind::Warp), 3);
    // A warp's record leads to the map's own first warp.
    EXPECT_EQ(events().records(EventKind::Warp).right(5).toHex(' '), "02 02 01 01 01");
    EXPECT_EQ(document().history().count(), 2);

    ASSERT_TRUE(editor->session().saveRom());

    // The house's tables move in after the town's; the town, growing again, must move past
    // them, and its place becomes padding, room again.
    ASSERT_TRUE(editor->session().chooseMap(kHouse));
    ASSERT_TRUE(structure().add(EventKind::Warp, {1, 1}));
    const std::int64_t house = events().blockStart();
    EXPECT_EQ(house, moved + 52);
    ASSERT_TRUE(editor->session().saveRom());
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    const std::int64_t size = events().blockSize();
    ASSERT_TRUE(structure().add(EventKind::Signpost, {3, 3}));
    EXPECT_EQ(events().blockStart(), house + 3 + 10 + 1 + 1 + 1);
    EXPECT_EQ(image().mid(moved, size), QByteArray(size, '\0'));
    EXPECT_TRUE(structure().room().isFree({moved, size}));
}

TEST_F(EventStructureTest, TheLastTableOfABankGrowsInPlaceAndShrinksWhenEventsGo) {
    ASSERT_TRUE(editor->session().chooseMap(kRoute));
    const QByteArray before = image();
    ASSERT_TRUE(structure().add(EventKind::Warp, {4, 4}));
    // The route's block ends the bank's data: the warp goes in where it is.
    EXPECT_EQ(events().blockStart(), Gold::kRouteEvents);
    EXPECT_EQ(word(image(), kRoutePointer), word(before, kRoutePointer));
    EXPECT_FALSE(events().placed());
    EXPECT_EQ(events().location().signpostOffset, Gold::kRouteEvents + 3 + 5 + 1 + 16 + 1);
    EXPECT_EQ(events().triggers(), before.mid(Gold::kRouteEvents + 4, 16));

    // Deleting the first person (not the last) asks first; the second becomes the first.
    prompter.answers.push_back(Prompter::Answer::No);
    EXPECT_FALSE(structure().remove({EventKind::Person, 1}));
    EXPECT_EQ(events().count(EventKind::Person), 2);
    EXPECT_TRUE(prompter.lastText().contains("people 2 to 2 are numbered one lower"));
    const QByteArray second = events().records(EventKind::Person).mid(13, 13);
    ASSERT_TRUE(structure().remove({EventKind::Person, 1}));
    EXPECT_EQ(events().records(EventKind::Person), second);
    // The block is shorter; its last bytes are padding again.
    const std::int64_t end = events().blockStart() + events().blockSize();
    EXPECT_EQ(image().mid(end, 13), QByteArray(13, '\0'));
    editor->undo();
    editor->undo();
    EXPECT_EQ(image(), before);
}

TEST_F(EventStructureTest, DeletingAWarpRenumbersTheWarpsOfOtherMapsThatArriveLater) {
    // The house's warp leads to the town's warp 2; the route's (added) to warp 1.
    ASSERT_TRUE(editor->session().chooseMap(kRoute));
    ASSERT_TRUE(structure().add(EventKind::Warp, {0, 0}));
    for (const int field : {2, 3, 4})
        ASSERT_TRUE(document().setEventByte({EventKind::Warp, 1}, EventKind::Warp, field, 1));
    QByteArray& rom = const_cast<QByteArray&>(image());
    const int houseWarp = Gold::kHouseEvents + 3;
    rom[houseWarp + 2] = 2;
    savedRom();

    ASSERT_TRUE(editor->session().chooseMap(kTown));
    // Warp 1 is where the route arrives: named first; No changes nothing.
    prompter.answers.push_back(Prompter::Answer::No);
    EXPECT_FALSE(structure().remove({EventKind::Warp, 1}));
    EXPECT_EQ(prompter.lastText(),
              "1 warp in another map leads to this door: ROUTE 29 warp 1; delete it anyway?");
    EXPECT_EQ(events().count(EventKind::Warp), 2);
    ASSERT_TRUE(structure().remove({EventKind::Warp, 1}));
    // The house arrived at warp 2, now warp 1, in the same step.
    EXPECT_EQ(static_cast<int>(image()[houseWarp + 2]), 1);
    editor->undo();
    EXPECT_EQ(static_cast<int>(image()[houseWarp + 2]), 2);
}

TEST_F(EventStructureTest, RefusalsChangeNothing) {
    // The game's limit of people.
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE(structure().add(EventKind::Person, {i, 0}));
    const QByteArray full = image();
    const int steps = document().history().count();
    EXPECT_FALSE(structure().add(EventKind::Person, {0, 9}));
    EXPECT_TRUE(prompter.lastText().contains("at most 14 people"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(image(), full);
    EXPECT_EQ(document().history().count(), steps);
    ASSERT_TRUE(editor->session().saveRom());

    // No room left in the bank: fill its tail with data.
    QByteArray& rom = const_cast<QByteArray&>(image());
    for (std::int64_t at = events().blockStart() + events().blockSize(); at < 0x27 * 0x4000; ++at)
        rom[static_cast<qsizetype>(at)] = '\x01';
    ASSERT_TRUE(editor->session().chooseMap(kHouse));
    const QByteArray before = image();
    EXPECT_FALSE(structure().add(EventKind::Warp, {1, 1}));
    EXPECT_TRUE(prompter.lastText().contains("largest free range holds 0 bytes"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(image(), before);
    EXPECT_EQ(document().history().count(), 0);
}

TEST_F(EventStructureTest, WithoutGroupAndNumberTheTablesCannotMove) {
    // The record without its place in the game: the addition that must move is refused.
    QByteArray maps = readFile(fixture.dir().filePath("Maps.Ini"));
    maps.replace("Group=1\r\nNumber=1\r\n", "").replace(", group 1, map 1", "");
    writeFile(fixture.dir(), "Maps.Ini", maps);
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    const QByteArray before = image();
    EXPECT_FALSE(structure().add(EventKind::Warp, {1, 1}));
    EXPECT_TRUE(prompter.lastText().contains("Group and Number"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(image(), before);
    EXPECT_EQ(document().history().count(), 0);
}

TEST_F(EventStructureTest, AKillBeforeSaveBringsTheStepBackWithItsPlaceFromTheJournal) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    const QByteArray onDisk = readFile(romPath);
    ASSERT_TRUE(structure().add(EventKind::Person, {5, 6}));
    const EventLocation moved = events().location();
    editor->session().journal().write();
    const QByteArray journal = readFile(Journal::pathFor(romPath));
    ASSERT_FALSE(journal.isEmpty());

    // A new run on the same files: the ROM and Events.ini are as they were.
    editor.reset();
    EXPECT_EQ(readFile(romPath), onDisk);
    EXPECT_EQ(config->eventLocation(kTown).personCount, 1);
    config = std::make_unique<Config>(fixture.dir());
    editor = std::make_unique<Workbench>(*config, prompter);
    writeFile(QFileInfo(romPath).dir(), QFileInfo(Journal::pathFor(romPath)).fileName(), journal);
    prompter.answers.push_back(Prompter::Answer::Yes);
    ASSERT_TRUE(editor->session().openRomFile(romPath));
    ASSERT_EQ(editor->document().map().name, kTown);
    EXPECT_EQ(editor->document().eventTables().location(), moved);
    EXPECT_EQ(editor->document().eventTables().count(EventKind::Person), 2);
    ASSERT_TRUE(editor->session().saveRom());
    EXPECT_EQ(config->eventLocation(kTown), moved);
}

TEST(MapHeader, FoundThroughTheGroupTableOrNotAtAll) {
    const Gold gold;
    const auto town = findMapHeader(gold.bytes(), goldSilverLayout(), 1, 1);
    ASSERT_TRUE(town);
    EXPECT_EQ(town->entry, 0x940F1);
    EXPECT_EQ(town->attributes, 0x94200);
    EXPECT_EQ(town->scriptsBank, 0x26);
    EXPECT_EQ(town->events, Gold::kTownEvents);
    EXPECT_EQ(town->pointerTo(Gold::kTownEvents), 0x5000);
    EXPECT_FALSE(town->pointerTo(0x27 * 0x4000));
    EXPECT_EQ(findMapHeader(gold.bytes(), goldSilverLayout(), 2, 1)->events, Gold::kRouteEvents);
    for (const auto& [group, number] : {std::pair{0, 1}, {27, 1}, {1, 0}, {1, 300}})
        EXPECT_FALSE(findMapHeader(gold.bytes(), goldSilverLayout(), group, number))
            << group << " " << number;
    EXPECT_FALSE(findMapHeader(gold.bytes().left(0x94000), goldSilverLayout(), 1, 1));
}

TEST_F(EventStructureTest, ARebuildKeepsTheTriggersAndMovesIntoRoomRatherThanOverwrite) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    const QByteArray before = image();
    const QByteArray trigger = before.mid(Gold::kTownEvents + 3 + 10 + 1, 8);
    // Its place holds 35 record bytes; the bank's room after the route holds far more.
    EXPECT_GT(structure().rebuildBytesAvailable(), 35 + 1000);
    ASSERT_TRUE(structure().rebuild({3, 2, 3}));
    EXPECT_EQ(prompter.lastText(), "Done!");
    EXPECT_EQ(prompter.shown.size(), 2); // the question and "Done!": no warning
    // The house's tables after the town's are untouched; the town's moved into the room.
    EXPECT_EQ(image().mid(Gold::kHouseEvents, 11), before.mid(Gold::kHouseEvents, 11));
    EXPECT_EQ(image().mid(Gold::kTownEvents, kTownBlockSize),
              before.mid(Gold::kTownEvents, kTownBlockSize));
    EXPECT_EQ(events().blockStart(), kBankTail);
    EXPECT_EQ(word(image(), kTownPointer), 0x4000 + (kBankTail - 0x26 * 0x4000));
    EXPECT_EQ(events().triggers(), trigger);
    EXPECT_EQ(events().count(EventKind::Warp), 3);
    EXPECT_EQ(events().count(EventKind::Person), 3);
    // Events.ini follows at once, as the rebuild always did.
    EXPECT_EQ(config->eventLocation(kTown), events().location());
    EXPECT_TRUE(config->eventLocation(kTown).placed);

    // Rebuilt smaller where it lies now: in place, the rest padding again.
    ASSERT_TRUE(structure().rebuild({0, 0, 0}));
    EXPECT_EQ(events().blockStart(), kBankTail);
    EXPECT_EQ(events().triggers(), trigger);
    EXPECT_EQ(image().mid(kBankTail, 2 + 1 + 1 + 8 + 1 + 1).toHex(' '),
              ("00 00 00 01 " + trigger.toHex(' ') + " 00 00"));
    EXPECT_EQ(image().mid(kBankTail + 15, 100), QByteArray(100, '\0'));
}

TEST_F(EventStructureTest,
       CheckNamesOverlapsAndPointersThatEventsIniDoesNotFollowRoomListsTheBanks) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    ASSERT_TRUE(structure().add(EventKind::Person, {1, 1}));
    ASSERT_TRUE(editor->session().saveRom());
    QStringList lines;
    const Lines collect = [&lines](const QString& line) { lines << line; };
    // The room: bank 0x26 from after the route's tables, the town's tables placed there.
    EXPECT_EQ(roomCommand(fixture.dir(), romPath, collect, collect), 0);
    const QString bank = lines.filter("Bank $26:").value(0);
    EXPECT_TRUE(bank.startsWith(QStringLiteral("Bank $26: %1 bytes free in 1 range")
                                    .arg(0x27 * 0x4000 - kBankTail - 1 - 55)))
        << bank.toStdString();
    EXPECT_EQ(lines.filter("placed by Tarnwick: NEW BARK TOWN events at $").size(), 1);
    EXPECT_TRUE(lines.last().startsWith("Room in the ROM: "));

    lines.clear();
    EXPECT_EQ(checkCommand(fixture.dir(), romPath, collect, collect), 0)
        << lines.join('\n').toStdString();
    // Events.ini names another place than the ROM's pointer; the route's blocks reach into the
    // house's.
    EventLocation wrong = config->eventLocation(kTown);
    wrong.warpOffset = Gold::kTownEvents + 3;
    ASSERT_TRUE(config->setEventLocation(kTown, wrong));
    ASSERT_TRUE(config->mapsIni().writeString(kRoute, "Start Offset", "$980FF"));
    lines.clear();
    EXPECT_EQ(checkCommand(fixture.dir(), romPath, collect, collect), 1);
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("NEW BARK TOWN: its events pointer in the ROM leads to "))
        << all.toStdString();
    EXPECT_TRUE(all.contains("NEW BARK TOWN · player's house blocks at $98100 (4 bytes) and "
                             "ROUTE 29 blocks at $980FF (6 bytes) overlap."))
        << all.toStdString();
}

TEST_F(EventStructureTest, TheBlockEditorsSaveKeepsEventsIniWithTheFileItWrites) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    ASSERT_TRUE(structure().add(EventKind::Person, {5, 6}));
    // The block editor writes the whole image at once: the moved tables and their pointer go to
    // the file, and Events.ini with them.
    ASSERT_TRUE(editor->blockEditing().open());
    ASSERT_TRUE(editor->blockEditing().save());
    EXPECT_EQ(readFile(romPath), image());
    EXPECT_EQ(config->eventLocation(kTown), events().location());
}

TEST_F(EventStructureTest, TheKeysOfPlacedTablesAndReservedRoomOutliveTheOtherWriters) {
    ASSERT_TRUE(editor->session().chooseMap(kTown));
    ASSERT_TRUE(structure().add(EventKind::Person, {5, 6}));
    ASSERT_TRUE(editor->session().saveRom());
    const EventLocation placed = config->eventLocation(kTown);
    ASSERT_TRUE(placed.placed);
    // The Ini editor's Save keeps what it does not show; moved by hand elsewhere, the tables are
    // no longer the ones this program placed.
    ASSERT_TRUE(config->saveEventEntry(kTown, config->eventFields(kTown)));
    EXPECT_EQ(config->eventLocation(kTown), placed);
    EventFields elsewhere = config->eventFields(kTown);
    elsewhere.warpAddress = "99003";
    ASSERT_TRUE(config->saveEventEntry(kTown, elsewhere));
    EXPECT_FALSE(config->eventLocation(kTown).placed);
    EXPECT_EQ(config->eventLocation(kTown).endScript, placed.endScript);

    // A configuration generated again keeps the room the user reserved.
    ASSERT_TRUE(config->pokemonIni().writeString("Settings", "Room1", "1F0000-1F3FFF"));
    const GeneratorOptions options = existingOptions(fixture.dir());
    auto generated = generateConfig(gold.bytes(), options);
    ASSERT_TRUE(std::holds_alternative<GeneratedConfig>(generated));
    ASSERT_FALSE(writeGeneratedConfig(fixture.dir(), std::get<GeneratedConfig>(generated)));
    EXPECT_EQ(config->reservedRoom(), (std::vector<RomRange>{{0x1F0000, 0x4000}}));
}
