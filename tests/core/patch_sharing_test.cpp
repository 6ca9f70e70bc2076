// What a changed ROM changes against its clean ROM, and File → "Export Patch..." and
// "Apply Patch..." as a user goes through them.
#include "core/patch/clean_roms.h"
#include "core/patch/patch_formats.h"
#include "core/patch/rom_changes.h"
#include "core/rom/patches.h"
#include "editor_fixture.h"

#include <QFile>
#include <functional>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// These offsets in the 0x18000-byte test ROM match the ini files written in SetUp: the town's
// cells at $1000, the warps at $2000, and so on.
constexpr int kTown = 0x1000;      // 10 × 9 cells
constexpr int kCave = 0x1100;      // 4 × 4 cells
constexpr int kWarps = 0x2000;     // 2 warps of the town
constexpr int kSignposts = 0x2010; // 2 signposts
constexpr int kPeople = 0x2020;    // 3 people
constexpr int kEncounters = 0x3000;
constexpr int kBlocks = 0x200; // tileset 1: 11 blocks
// The three zeroed bytes at this offset are reported as "Start menu: PACK hidden".
constexpr int kStartMenuPack = 76829;

class PatchSharingTest : public EditorTest {
protected:
    void SetUp() override {
        fixture.rom = patchableRom(0x18000);
        fixture.writeText("Main.Ini", "[Towns]\n1=Town\n[Caves]\n1=Cave\n2=Town\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=10\nY Size=9\n"
                                      "Tileset=1\n"
                                      "[Cave]\nStart Offset=$1100\nX Size=4\nY Size=4\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(kBlocks, 10);
        fixture.writeText("Events.ini",
                          "[Town]\nWarps=2\nWarp offset=$2000\nSingposts=2\nSingpost offset=$2010\n"
                          "Peoples=3\nPeople offset=$2020\n");
        fixture.writeText("Pok\u00E9mons.ini", "[Town]\nStart offset=$3000\n");
        // The untouched ROM is written beside the edited one as clean.gbc and kept in memory for
        // comparisons.
        cleanPath = writeFile(fixture.dir(), QStringLiteral("clean.gbc"), fixture.rom);
        clean = fixture.rom;
    }

    // The lines describing `change` made to a copy of the clean ROM.
    RomChanges changesAfter(const std::function<void(QByteArray&)>& change) {
        // Working on a copy means every case starts from the clean bytes.
        QByteArray changed = clean;
        change(changed);
        // A Config read from the fixture folder gives describeRomChanges the map, tileset, event
        // and encounter layout from SetUp.
        const Config config(fixture.dir());
        return describeRomChanges(config, clean, changed);
    }

    QString path(const char* name) const { return fixture.dir().filePath(QLatin1String(name)); }

    QString cleanPath;
    QByteArray clean;
};

void flip(QByteArray& rom, int offset) {
    // XOR with 0x5A always changes the byte, and a second flip restores it.
    rom[offset] = static_cast<char>(rom[offset] ^ 0x5A);
}

TEST_F(PatchSharingTest, NamesWhatChangedAMapATilesetThePatchesAndOtherBytes) {
    // Cells are row-major, 10 per row, so offset 23 is (3, 2) and 89 is (9, 8), the last cell of
    // 10 × 9. People lie 13 bytes apart and warps 5. Blocks are 16 bytes each, so byte 37 from
    // $200 falls in block 02. The summaries count every differing byte, so both patches give 3 + 3
    // = 6.
    const struct {
        const char* what;
        std::function<void(QByteArray&)> change;
        QStringList lines;
        const char* summary;
    } cases[] = {
        {"nothing", [](QByteArray&) {}, {}, "The ROM is the same as the clean ROM."},
        {"a cell and two more",
         [](QByteArray& rom) {
             flip(rom, kTown + 2 * 10 + 3);
             flip(rom, kTown + 89);
             flip(rom, kCave);
         },
         {"Town: 2 cells: (3, 2), (9, 8)", "Cave: 1 cell: (0, 0)"},
         "Changed: 2 maps; 3 bytes differ."},
        {"many cells",
         [](QByteArray& rom) {
             // Only six coordinates are spelled out; the other four are counted as "and 4 more".
             for (int i = 0; i < 10; ++i)
                 flip(rom, kTown + i);
         },
         {"Town: 10 cells: (0, 0), (1, 0), (2, 0), (3, 0), (4, 0), (5, 0) and 4 more"},
         "Changed: 1 map; 10 bytes differ."},
        {"people moved and changed, a warp, wild Pokémon",
         [](QByteArray& rom) {
             flip(rom, kPeople + 1);      // person 1's y
             flip(rom, kPeople + 13 + 2); // person 2's x ...
             flip(rom, kPeople + 13 + 7); // ... and its movement
             flip(rom, kPeople + 26 + 0); // person 3's sprite
             flip(rom, kWarps + 5 + 3);   // warp 2's target
             flip(rom, kEncounters + 5);  // a slot
         },
         {"Town: warp 2 changed; person 1 moved, person 2 moved and changed, person 3 changed; "
          "wild Pok\u00E9mon"},
         "Changed: 1 map; 6 bytes differ."},
        {"a block of the tileset",
         [](QByteArray& rom) { flip(rom, kBlocks + 16 * 2 + 5); },
         {"Tileset 1: block 02"},
         "Changed: 1 tileset; 1 byte differs."},
        {"both patches",
         [](QByteArray& rom) {
             // The three zeroed bytes at 90705 are reported as "Make All Marts Free: made".
             rom.replace(90705, 3, QByteArray(3, '\0'));
             rom.replace(kStartMenuPack, 3, QByteArray(3, '\0'));
         },
         {"Make All Marts Free: made", "Start menu: PACK hidden"},
         "Changed: 2 patches; 6 bytes differ."},
        {"other bytes, near ones merged",
         [](QByteArray& rom) {
             // 0x9000 and 0x9005 are reported as one range with 2 differing bytes, while 0x9100
             // stands alone.
             flip(rom, 0x9000);
             flip(rom, 0x9005);
             flip(rom, 0x9100);
         },
         {"Other bytes 0x9000\u20130x9005: 2 differ", "Other byte 0x9100"},
         "Changed: 2 other ranges; 3 bytes differ."},
        {"a grown ROM",
         [](QByteArray& rom) { rom.append(QByteArray(0x8000, '\xFF')); },
         {"Past the clean ROM's end 0x18000\u20130x1FFFF: 32768 bytes added"},
         "Changed: 1 other range; 32768 bytes differ."},
        {"a cut ROM",
         [](QByteArray& rom) { rom.chop(0x100); },
         {"The clean ROM's end 0x17F00\u20130x17FFF: 256 bytes cut off"},
         "Changed: 1 other range; 256 bytes differ."},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags each failure below with the case's name.
        SCOPED_TRACE(c.what);
        const RomChanges changes = changesAfter(c.change);
        // Joining the lines into one string prints both lists whole when they differ.
        EXPECT_EQ(changes.lines.join('\n').toStdString(), c.lines.join('\n').toStdString());
        EXPECT_EQ(changes.summary.toStdString(), c.summary);
    }
}

TEST_F(PatchSharingTest, KnowsTheCleanGamesBySha1Only) {
    // Known clean games are named from the SHA-1 hex string alone. The fixture's ROM matches none,
    // so its name is empty.
    EXPECT_EQ(cleanRomNameOfSha1("d8b8a3600a465308c9953dfa04f0081c05bdcb94"),
              QStringLiteral("Gold (English)"));
    EXPECT_EQ(cleanRomNameOfSha1("f2f52230b536214ef7c9924f483392993e226cfb"),
              QStringLiteral("Crystal 1.1 (English)"));
    EXPECT_TRUE(cleanRomName(clean).isEmpty());
    // sha1Hex gives 40 lower-case hex digits.
    EXPECT_EQ(sha1Hex("abc"), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

TEST_F(PatchSharingTest, ExportSavesFirstShowsWhatChangedAndWritesAPatchThatMakesTheSavedRom) {
    start();
    editor->session().chooseMap(QStringLiteral("Town"));
    // Together with the start-menu toggle, this one cell makes 4 differing bytes: 1 cell plus 3
    // patch bytes.
    ASSERT_TRUE(editor->document().setCells({2 * 10 + 3}, 7, QStringLiteral("Paint")));
    editor->session().toggleStartMenuOption(3); // PACK hidden

    // The answers are used in order: save the unsaved edits, accept a clean ROM that is no known
    // game, then close the list of changes.
    prompter.answers = {Prompter::Answer::Save, Prompter::Answer::Yes /* not a known game */,
                        Prompter::Answer::Ok /* the list */};
    // The first name picks the clean ROM and the second names the patch.
    prompter.fileNames = {cleanPath, path("game.bps")};
    ASSERT_TRUE(editor->patches().exportPatch());

    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Save changes to the ROM?"));
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::SaveCancel);
    EXPECT_FALSE(editor->session().hasUnsavedWork());
    EXPECT_EQ(prompter.dialogs[0].filter, RomSession::kRomFilter);
    EXPECT_TRUE(prompter.shown[1].text.contains("is not a clean Gold, Silver or Crystal ROM"));
    ASSERT_EQ(prompter.reviewed.size(), 1);
    EXPECT_EQ(prompter.reviewed[0].lines.join('\n').toStdString(),
              "Town: 1 cell: (3, 2)\nStart menu: PACK hidden\n"
              "Changed: 1 map and 1 patch; 4 bytes differ.");
    EXPECT_EQ(prompter.dialogs[1].defaultExtension, QStringLiteral("bps"));
    EXPECT_EQ(prompter.dialogs[1].fileName, path("game.bps"));

    // The patch is compared with the ROM file on disk, which shows the edits were saved before the
    // patch was made.
    const QByteArray saved = readFile(romPath);
    const auto applied = applyBps(clean, readFile(path("game.bps")));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(applied));
    EXPECT_EQ(std::get<QByteArray>(applied), saved);

    // The clean ROM is remembered: the next export asks for nothing but the patch's name, and
    // an IPS holds the same change.
    prompter.shown.clear();
    prompter.dialogs.clear();
    prompter.fileNames = {path("game.ips")};
    ASSERT_TRUE(editor->patches().exportPatch());
    // With the clean ROM remembered and unchanged, no message is shown at all.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.dialogs.size(), 1);
    const auto fromIps = applyIps(clean, readFile(path("game.ips")));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(fromIps));
    EXPECT_EQ(std::get<QByteArray>(fromIps), saved);
}

TEST_F(PatchSharingTest, ExportNoticesACleanRomChangedOrMovedAndAsksAgain) {
    start();
    editor->session().toggleStartMenuOption(3);
    prompter.fileNames = {cleanPath, path("first.bps")};
    ASSERT_TRUE(editor->patches().exportPatch());

    // The first pass rewrites clean.gbc with one extra byte. The second removes the file chosen in
    // the first pass, because cleanPath is updated at the end of the loop.
    for (const char* what : {"has changed since", "is no longer there"}) {
        SCOPED_TRACE(what);
        if (QByteArray(what).startsWith("has"))
            writeFile(fixture.dir(), QStringLiteral("clean.gbc"), clean + QByteArray(1, 'x'));
        else
            QFile::remove(cleanPath);
        const QString again = path(QByteArray(what).startsWith("has") ? "again.gbc" : "other.gbc");
        // The replacement clean ROM holds the original bytes under a new name.
        writeFile(fixture.dir(), QFileInfo(again).fileName(), clean);
        prompter.shown.clear();
        prompter.dialogs.clear();
        prompter.fileNames = {again, path("next.bps")};
        ASSERT_TRUE(editor->patches().exportPatch());
        EXPECT_TRUE(prompter.shown[0].text.contains(what)) << prompter.shown[0].text.toStdString();
        // The dialog offers the file named before.
        EXPECT_EQ(prompter.dialogs[0].fileName, cleanPath);
        // The new choice is remembered for the edited ROM.
        EXPECT_EQ(editor->session().romFolders().cleanRomFor(romPath).path, again);
        cleanPath = again;
    }
}

TEST_F(PatchSharingTest, ExportRefusesWithoutWritingAnything) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* message; // part of the last message; empty: none is shown
    } cases[] = {
        {"the save is cancelled",
         [this] {
             editor->session().chooseMap(QStringLiteral("Town"));
             editor->document().setCells({0}, 7, QStringLiteral("Paint"));
             prompter.answers = {Prompter::Answer::Cancel};
         },
         ""},
        {"the ROM is its clean ROM", [this] { prompter.fileNames = {cleanPath}; },
         "is the same as its clean ROM"},
        {"the clean ROM is the ROM itself", [this] { prompter.fileNames = {romPath}; },
         "is the ROM being edited"},
        {"the list is cancelled",
         [this] {
             editor->session().toggleStartMenuOption(3);
             prompter.fileNames = {cleanPath};
             prompter.answers = {Prompter::Answer::Save, Prompter::Answer::Yes,
                                 Prompter::Answer::Cancel};
         },
         ""},
        {"an unknown clean ROM is not taken",
         [this] {
             editor->session().toggleStartMenuOption(3);
             prompter.fileNames = {cleanPath};
             prompter.answers = {Prompter::Answer::Save, Prompter::Answer::No};
         },
         "is not a clean Gold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh prompter and a fresh start(), so answers don't carry over.
        // editor.reset() at the end lets the next start() build a new editor.
        prompter = ScriptedPrompter();
        start();
        c.prepare();
        // Comparing the folder's file list before and after shows that no ROM or patch was
        // written.
        const auto before = fixture.dir().entryList(QDir::Files);
        EXPECT_FALSE(editor->patches().exportPatch());
        EXPECT_EQ(fixture.dir().entryList(QDir::Files), before);
        // An empty message means the case shows nothing of its own, so only the unchanged folder
        // is checked.
        if (*c.message) {
            EXPECT_TRUE(prompter.lastText().contains(c.message))
                << prompter.lastText().toStdString();
        }
        editor.reset();
    }
}

TEST_F(PatchSharingTest, ApplyWritesTheRomWholeAndLoadsIt) {
    QByteArray changed = clean;
    flip(changed, kTown + 5);
    writeFile(fixture.dir(), QStringLiteral("hack.bps"), makeBps(clean, changed));
    start();
    // The dialogs come in this order: the patch, the clean ROM, then the ROM to write.
    prompter.fileNames = {path("hack.bps"), cleanPath, path("made.gbc")};
    ASSERT_TRUE(editor->patches().applyPatch());
    EXPECT_EQ(readFile(path("made.gbc")), changed);
    EXPECT_EQ(editor->session().romFileName(), path("made.gbc"));
    EXPECT_EQ(editor->session().rom().bytes(), changed);
    // The clean ROM used is remembered for the new ROM.
    EXPECT_EQ(editor->session().romFolders().cleanRomFor(path("made.gbc")).path, cleanPath);
    // The patch's own name is offered for the ROM made.
    EXPECT_EQ(prompter.dialogs[2].fileName, path("hack.gb"));
}

TEST_F(PatchSharingTest, ApplyRefusesAPatchThatDoesNotFitWithTheReasonAndWritesNothing) {
    QByteArray changed = clean;
    flip(changed, kTown + 5);
    const QByteArray patch = makeBps(clean, changed);
    QByteArray otherClean = clean;
    flip(otherClean, 0x9000);
    writeFile(fixture.dir(), QStringLiteral("other.gbc"), otherClean);
    QByteArray damaged = patch;
    // The BPS header for 0x18000-byte ROMs is 11 bytes, so byte 12 lies in the actions and only
    // the patch CRC catches the change.
    flip(damaged, 12);
    const struct {
        const char* what;
        QByteArray patch;
        QString clean;
        QStringList message; // parts of the message
    } cases[] = {
        {"another ROM",
         patch,
         path("other.gbc"),
         {"it was made for a ROM whose CRC-32 is " + crcText(crc32Of(clean)),
          "the chosen ROM's is " + crcText(crc32Of(otherClean))}},
        {"a damaged patch", damaged, cleanPath, {"cannot be applied", "damaged"}},
        {"not a patch", QByteArray("hello"), cleanPath, {"is neither a BPS nor an IPS patch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter = ScriptedPrompter();
        start();
        // Each case writes its own bytes to hack.bps.
        writeFile(fixture.dir(), QStringLiteral("hack.bps"), c.patch);
        prompter.fileNames = {path("hack.bps"), c.clean, path("made.gbc")};
        EXPECT_FALSE(editor->patches().applyPatch());
        EXPECT_FALSE(QFile::exists(path("made.gbc")));
        for (const QString& part : c.message)
            EXPECT_TRUE(prompter.lastText().contains(part)) << prompter.lastText().toStdString();
        // Each refusal ends by saying nothing was written, and the session stays on the ROM it had
        // open.
        EXPECT_TRUE(prompter.lastText().endsWith("Nothing was written."));
        EXPECT_EQ(editor->session().romFileName(), romPath);
        editor.reset();
    }
}

TEST_F(PatchSharingTest, ApplyingAnIpsWarnsThatItCarriesNoCheck) {
    QByteArray changed = clean;
    flip(changed, kTown + 5);
    writeFile(fixture.dir(), QStringLiteral("hack.ips"),
              std::get<QByteArray>(makeIps(clean, changed)));
    start();
    prompter.fileNames = {path("hack.ips"), cleanPath};
    // Yes accepts the unknown clean ROM. No declines after the warning that an IPS carries no
    // check, so nothing is applied.
    prompter.answers = {Prompter::Answer::Yes /* unknown clean ROM */, Prompter::Answer::No};
    EXPECT_FALSE(editor->patches().applyPatch());
    EXPECT_TRUE(prompter.lastText().contains("An IPS patch carries no check"));
    EXPECT_FALSE(QFile::exists(path("made.gbc")));

    prompter.fileNames = {path("hack.ips"), cleanPath, path("made.gbc")};
    ASSERT_TRUE(editor->patches().applyPatch());
    EXPECT_EQ(readFile(path("made.gbc")), changed);

    // Never over the clean ROM it was applied to.
    prompter.fileNames = {path("hack.ips"), cleanPath, cleanPath};
    EXPECT_FALSE(editor->patches().applyPatch());
    EXPECT_EQ(readFile(cleanPath), clean);
}

} // namespace
