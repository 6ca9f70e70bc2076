/*
 * Tests species names, the seeded randomizer and the encounter tables a map document reads at
 * offsets given in Pokémons.ini. The fixture writes the map, tileset and encounter ini files and a
 * small ROM, puts three known slots into the town table, then starts the editor. Each test chooses
 * maps through the session and compares savedRom() with the fixture ROM to see which bytes a save
 * wrote. A table is 42 bytes: three times of day, seven slots each, and each slot is a level byte
 * followed by a species byte.
 */
#include "core/rom/encounter_tables.h"
#include "core/rom/patches.h"
#include "editor_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Same offsets as the Town and Cave entries in Pokémons.ini, so fixture bytes and changed offsets
// line up with the tables.
constexpr int kTownTables = 0x3000;
constexpr int kCaveTables = 0x3100;
using Slot = std::pair<int, int>; // level, species

// Slots are numbered from 1 to kSlotsPerTable; each becomes a (level, species) pair in slot order.
QList<Slot> slotsOf(const EncounterTables& tables, TimeOfDay time) {
    QList<Slot> slots;
    for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k)
        slots << Slot(tables.slot(time, k).level, tables.slot(time, k).species);
    return slots;
}

class EditorEncountersTest : public EditorTest {
protected:
    void SetUp() override {
        // 0x18000 is 98304 bytes, so the Edge table at 98290 has only 14 of its 42 bytes inside
        // the ROM.
        fixture.rom = patchableRom(0x18000);
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=4\nY Size=4\nTileset=1\n"
                                      "[Cave]\nStart Offset=$1000\nX Size=4\nY Size=4\nTileset=1\n"
                                      "[Field]\nStart Offset=$1000\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n"
                                      "[Edge]\nStart Offset=$1000\nX Size=4\nY Size=4\nTileset=1\n"
                                      "[Below]\nStart Offset=$1000\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        // Field has no entry, so it has no encounter data, and Below starts 8 bytes before the
        // ROM.
        fixture.writeText("Pok\u00E9mons.ini", "[Town]\nStart offset=$3000\n"
                                               "[Cave]\nStart offset=$3100\n"
                                               "[Edge]\nStart offset=98290\n"
                                               "[Below]\nStart offset=-8\n");
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(0x200, 10);
        // Morning slot 1: Pidgey at level 3; slot 2: level 0, species 0; slot 3: species 252.
        const QByteArray town = QByteArray::fromHex("0310"
                                                    "0000"
                                                    "05fc");
        fixture.rom.replace(kTownTables, town.size(), town);
        start();
    }
};

} // namespace

// The list is zero-based while species numbers start at 1: speciesName(16) is names[15], "Pidgey".
// 0, 252, 255 and -1 have no name, so rowText leaves the name empty before ", level".
TEST(Species, NamesInNationalOrderWithTheProgramsSpellings) {
    const QStringList& names = speciesNames();
    ASSERT_EQ(names.size(), 251);
    const std::pair<int, const char*> entries[] = {
        {0, "Bulbasaur"},   {15, "Pidgey"},   {28, "Nidoran (f)"},  {31, "Nidoran (m)"},
        {82, "Farfetch'd"}, {121, "Mr.Mime"}, {124, "Electrabuzz"}, {159, "Feraligator"},
        {232, "Porygon2"},  {241, "Bilssey"}, {249, "Ho-Oh"},       {250, "Celebi"},
    };
    for (const auto& [index, name] : entries)
        EXPECT_EQ(names[index], name) << index;
    EXPECT_EQ(speciesName(16), "Pidgey");
    for (const int none : {0, 252, 255, -1})
        EXPECT_TRUE(speciesName(none).isEmpty()) << none;
    EXPECT_EQ(EncounterTables::rowText({3, 16}), "Pidgey, 3");
    EXPECT_EQ(EncounterTables::rowText({5, 0}), ", 5");
    EXPECT_EQ(EncounterTables::rowText({255, 253}), ", 255");
}

// Two new randomizers draw the same sequence, so draws depend only on construction; inRange takes
// the maximum first and includes both ends, e.g. inRange(1, 1) is 1.
TEST(Randomizer, DrawsTheSameNumbersEveryRun) {
    Randomizer first;
    Randomizer second;
    for (int i = 0; i < 100; ++i) {
        const int value = first.inRange(70, 20);
        EXPECT_GE(value, 20);
        EXPECT_LE(value, 70);
        EXPECT_EQ(second.inRange(70, 20), value);
    }
    Randomizer one;
    EXPECT_EQ(one.below(1), 0u);
    EXPECT_EQ(one.inRange(1, 1), 1);
}

// Night slot 7's level sits at 40 = (14 slots of Morning and Day + 6) × 2; reading and saving
// unchanged rewrites the same bytes.
TEST_F(EditorEncountersTest, TablesAreReadAndWrittenBackByteForByte) {
    QSignalSpy loaded(&editor->document(), &MapDocument::encountersLoaded);
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(editor->document().hasEncounters());
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 1).species, 16);
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Night, 7).level,
              static_cast<std::uint8_t>(fixture.rom[kTownTables + 40]));
    EXPECT_TRUE(savedRom() == fixture.rom);

    // Without encounter data: the label only, and bytes 0 to 41 are never written.
    ASSERT_TRUE(editor->session().chooseMap("Field"));
    EXPECT_FALSE(editor->document().hasEncounters());
    editor->encounterChoice().chooseSlot(TimeOfDay::Day, 2);
    EXPECT_TRUE(editor->encounterChoice().setSpecies(TimeOfDay::Day, 7));
    EXPECT_TRUE(savedRom() == fixture.rom);

    // Below the start of the ROM: every slot is empty and nothing is written.
    ASSERT_TRUE(editor->session().chooseMap("Below"));
    EXPECT_TRUE(editor->document().hasEncounters());
    EXPECT_EQ(slotsOf(editor->document().encounterTables(), TimeOfDay::Morning),
              QList<Slot>(7, Slot(0, 0)));
    EXPECT_TRUE(savedRom() == fixture.rom);
}

TEST_F(EditorEncountersTest, TablesReachingPastTheEndAreToldOnceAndNeverGrowTheRom) {
    // 98304 - 98290 leaves 14 bytes, so 28 are missing; Day slot 1 starts at byte 14, outside the
    // ROM, and reads 0.
    ASSERT_TRUE(editor->session().chooseMap("Edge")); // 98290 + 42 > 98304: 28 bytes missing
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Warning");
    EXPECT_TRUE(prompter.lastText().contains("28 of its 42 bytes"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Day, 1).level,
              0); // byte 14 is missing
    // Randomizing changes at most the 14 bytes that exist, never extends the ROM, and does not
    // repeat the warning.
    EXPECT_TRUE(editor->document().randomizeEncounters({}));
    const QByteArray saved = savedRom();
    ASSERT_EQ(saved.size(), fixture.rom.size());
    EXPECT_EQ(changedOffsets(fixture.rom, saved).size() <= 14, true);
    for (const int offset : changedOffsets(fixture.rom, saved))
        EXPECT_GE(offset, 98290);
    EXPECT_EQ(prompter.shown.size(), 1);
}

// The species box is zero-based: index 0 stores species 1 and 250 stores 251. A level of 0 shows
// as 1.
TEST_F(EditorEncountersTest, ChoosingASlotFillsItsBoxesAndTheBoxesChangeIt) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QSignalSpy changed(&editor->document(), &MapDocument::encounterSlotChanged);
    // Nothing is chosen yet: the boxes change nothing.
    EXPECT_FALSE(editor->encounterChoice().setLevel(TimeOfDay::Morning, 9));
    EXPECT_FALSE(editor->encounterChoice().setSpecies(TimeOfDay::Morning, 9));
    EXPECT_EQ(changed.count(), 0);

    // Level 0 shows as 1; the box already showed 1, so no change is reported and it stays 0.
    editor->encounterChoice().chooseSlot(TimeOfDay::Morning, 2);
    EXPECT_EQ(editor->view().levelShown(TimeOfDay::Morning), 1);
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 2).level, 0);
    editor->encounterChoice().chooseSlot(TimeOfDay::Morning, 1);
    EXPECT_EQ(editor->view().selectedSlot(TimeOfDay::Morning), 1);
    EXPECT_EQ(editor->view().levelShown(TimeOfDay::Morning), 3);
    EXPECT_EQ(editor->view().selectedSlot(TimeOfDay::Day), 0);
    EXPECT_TRUE(editor->encounterChoice().setSpecies(TimeOfDay::Morning, 0));
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 1).species,
              1); // Bulbasaur
    EXPECT_TRUE(editor->encounterChoice().setSpecies(TimeOfDay::Morning, 250));
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 1).species,
              251); // Celebi
    EXPECT_TRUE(editor->encounterChoice().setLevel(TimeOfDay::Morning, 255));
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 1).level, 255);

    // Now the box shows 255, so choosing the level 0 slot changes it to the 1 it shows.
    editor->encounterChoice().chooseSlot(TimeOfDay::Morning, 2);
    EXPECT_EQ(editor->view().levelShown(TimeOfDay::Morning), 1);
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 2).level, 1);

    // The choice stays with another map, and a change goes to that map's slot.
    ASSERT_TRUE(editor->session().chooseMap("Cave"));
    EXPECT_EQ(editor->view().selectedSlot(TimeOfDay::Morning), 2);
    EXPECT_TRUE(editor->encounterChoice().setLevel(TimeOfDay::Morning, 44));
    const QByteArray saved = savedRom();
    EXPECT_EQ(changedOffsets(fixture.rom, saved), QList<int>{kCaveTables + 2});
    // Unsaved changes of the town were dropped with the map change.
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    EXPECT_EQ(editor->document().encounterTables().slot(TimeOfDay::Morning, 1).species, 16);
}

// A fresh randomizer on the town gives this fixed list. The pause callback runs once per slot (21
// calls of 150 ms) and emits one signal per slot. changed[7] is Day slot 1, so slots go Morning
// 1–7, then Day, then Night, and each time ends with slot 7 selected.
TEST_F(EditorEncountersTest, TheFirstRandomizerRunGivesTheKnownSlots) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    QList<int> pauses;
    editor->document().setPause([&pauses](int milliseconds) { pauses << milliseconds; });
    QSignalSpy changed(&editor->document(), &MapDocument::encounterSlotChanged);
    ASSERT_TRUE(editor->document().randomizeEncounters({}));
    EXPECT_EQ(
        slotsOf(editor->document().encounterTables(), TimeOfDay::Morning),
        (QList<Slot>{{61, 51}, {20, 168}, {23, 41}, {27, 107}, {34, 18}, {59, 15}, {21, 230}}));
    EXPECT_EQ(
        EncounterTables::rowText(editor->document().encounterTables().slot(TimeOfDay::Morning, 1)),
        "Dugtrio, 61");
    EXPECT_EQ(pauses, QList<int>(21, 150));
    ASSERT_EQ(changed.count(), 21);
    EXPECT_EQ(changed[7][0].value<TimeOfDay>(), TimeOfDay::Day);
    EXPECT_EQ(changed[7][1].toInt(), 1);
    for (const TimeOfDay time : kTimesOfDay)
        EXPECT_EQ(editor->view().selectedSlot(time), 7);

    // Saving writes the 42 bytes; another map first would drop them.
    const QByteArray saved = savedRom();
    // Every changed byte lies inside the town's 42-byte table.
    for (const int offset : changedOffsets(fixture.rom, saved)) {
        EXPECT_GE(offset, kTownTables);
        EXPECT_LT(offset, kTownTables + 42);
    }
}

// Ranges are minimum then maximum, species first, then level: {25, 25, 5, 5} fixes every slot at
// species 25, level 5.
TEST_F(EditorEncountersTest, FixedReversedAndNamelessRanges) {
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    ASSERT_TRUE(editor->document().randomizeEncounters({25, 25, 5, 5}));
    for (const TimeOfDay time : kTimesOfDay)
        EXPECT_EQ(slotsOf(editor->document().encounterTables(), time), QList<Slot>(7, Slot(5, 25)));

    // The first has the levels reversed (30 over 29), the second the species (200 over 100). Each
    // is refused with one untitled message and leaves the slots as they were.
    const MapDocument::EncounterRanges reversed[] = {{1, 250, 30, 29}, {200, 100, 20, 70}};
    for (const auto& ranges : reversed) {
        prompter.shown.clear();
        EXPECT_FALSE(editor->document().randomizeEncounters(ranges));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Huh? Min value needs to be smaller than max value.");
        EXPECT_EQ(prompter.shown[0].title, "");
        EXPECT_EQ(slotsOf(editor->document().encounterTables(), TimeOfDay::Night),
                  QList<Slot>(7, Slot(5, 25)));
    }

    // Species 252 to 255 have no names, so every Day row starts with an empty name.
    ASSERT_TRUE(editor->document().randomizeEncounters({252, 255, 1, 255}));
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(
            EncounterTables::rowText(editor->document().encounterTables().slot(TimeOfDay::Day, k))
                .startsWith(", "));
}

TEST_F(EditorEncountersTest, APatchOverTheTablesSurvivesTheSave) {
    // A town table at 90700 spans 90700–90741 and covers the free-marts bytes. After the patch,
    // the save must still hold its zeros rather than the table's older bytes.
    fixture.writeText("Pok\u00E9mons.ini", "[Town]\nStart offset=90700\n");
    ASSERT_TRUE(editor->session().chooseMap("Town"));
    editor->session().makeAllMartsFree();
    const QByteArray saved = savedRom();
    EXPECT_EQ(saved.mid(goldSilverLayout().freeMarts.offset, kPatchLength),
              QByteArray(kPatchLength, '\0'));
}
