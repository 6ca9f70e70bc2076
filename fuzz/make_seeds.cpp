// Writes the seed corpus of every fuzz target, from the tests' fixtures and the demo's own INI
// files, into the folder given as the only argument (fuzz/corpus in the repository):
//     build/bin/fuzz_make_seeds fuzz/corpus
#include "core/config/config.h"
#include "core/edits/edit.h"
#include "core/patch/patch_formats.h"
#include "core/session/journal.h"
#include "file_fixture.h"
#include "gold_silver_fixture.h"
#include "journal_map.h"
#include "map_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace tarnwick;
using namespace tarnwick::testing;
using tarnwick::fuzzing::JournalMap;

namespace {

// Set once in main from the only argument, before any seed function runs; every writeSeed resolves
// its target's folder beneath it.
QDir outputFolder;

// Creates the target's subfolder on demand and writes one file into it; an empty result from
// writeFile counts as failure and ends the program with status 1, so a corpus is never left
// silently incomplete.
void writeSeed(const QString& target, const QString& name, const QByteArray& bytes) {
    outputFolder.mkpath(target);
    if (writeFile(QDir(outputFolder.filePath(target)), name, bytes).isEmpty()) {
        std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(target), qPrintable(name));
        std::exit(1);
    }
}

// Turns each bare LF into CR LF; a text that already held CR LF would become CR CR LF, so callers
// pass LF-only text.
QByteArray crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// The two INI targets share their seeds: fuzz_ini reads bits 3 to 5 of the first byte,
// fuzz_ini_write the low three bits and the second byte.
void writeIniSeed(const QString& name, const QByteArray& bytes) {
    writeSeed("ini", name, bytes);
    writeSeed("ini_write", name, bytes);
}

void iniSeeds(const QDir& demo) {
    // The two leading bytes most INI seeds start with: the first, 0x01, has bits 3 to 5 clear and
    // low bits 001, and the second is 0x02.
    const QByteArray keyAndValue("\x01\x02", 2);
    for (const QString& name : demo.entryList({"*.ini", "*.Ini"}, QDir::Files))
        writeIniSeed("demo-" + name.toLower().remove(QChar(0xE9)),
                     keyAndValue + readFile(demo.filePath(name)));
    // Each demo file as that file alone, beside the target's own small catalogue: bits 3 to 5
    // of the first byte name the file (1 Main.Ini to 6 HideShow.ini).
    const char* const files[] = {"Main.Ini",   "Maps.Ini",    "Tilesets.ini", "Pok\xC3\xA9mons.ini",
                                 "Events.ini", "HideShow.ini"};
    // For i = 2 (Tilesets.ini) the first byte is 3 << 3 | 1 = 0x19, so bits 3 to 5 read 3 while
    // the low bits stay 1 as in keyAndValue; mid(1) keeps only the second byte 0x02.
    for (int i = 0; i < 6; ++i) {
        // The names are spelled as UTF-8 bytes, so decoding them this way yields é; lowering it
        // and removing é gives a seed name such as alone-pokmons.ini.
        const QString name = QString::fromUtf8(files[i]);
        writeIniSeed("alone-" + name.toLower().remove(QChar(0xE9)),
                     QByteArray(1, static_cast<char>((i + 1) << 3 | 1)) + keyAndValue.mid(1) +
                         readFile(demo.filePath(name)));
    }
    // Section and key names in mixed case, and start offsets written as $1000, 8192 and 0x4.
    writeIniSeed("maps", keyAndValue + crlf("[Town]\nStart Offset=$1000\nX Size=20\n"
                                            "Y Size=18\nTileset=1\nComment=Town|the town\n"
                                            "[house]\nstart offset=8192\nx size=0x4\n"));
    // Two sections whose names differ only in case, and one section with no keys.
    writeIniSeed("categories", keyAndValue + crlf("[Towns]\n1=Town\n2=house\n4=Far\n"
                                                  "[towns]\n1=Twice\n[Empty]\n"));
    // The length 84 is given so that the embedded NUL bytes are kept; built from the pointer
    // alone, the array would end at the first NUL. The text also ends on an unclosed section
    // header with no final newline.
    writeIniSeed("odd-lines",
                 keyAndValue + QByteArray("  [ Spaced ]  \nkey = value \r\nno equals\n"
                                          "a=b\rc\n[Nul\0here]\nx=\0\n=empty key\n[Open\nlast=1",
                                          84));
    // A UTF-8 byte order mark before a section name that holds a non-ASCII letter.
    writeIniSeed("utf8",
                 keyAndValue + QByteArray("\xEF\xBB\xBF[Pok\xC3\xA9mon]\r\n1=\xC3\xA9\r\n"));
    // The int32 extremes and values just past them, in decimal, $ and 0x forms, with a sign, a
    // leading space and a malformed prefix.
    writeIniSeed("numbers", keyAndValue + crlf("[N]\n1=-2147483648\n2=$FFFFFFFF\n3=0x7fffffff\n"
                                               "4=+12\n5= 12\n6=x1F\n7=2147483648\n"));
}

// Encodes the picture as BMP file bytes in memory, so seeds need no temporary files.
QByteArray bitmap(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// The same tiles as BMP files in five pixel formats and four sizes, plus a hand-made run-length
// file.
void tileSheetSeeds() {
    const QImage sheet = fixtureSheet();
    writeSeed("tile_sheet", "rgb24", bitmap(sheet.convertToFormat(QImage::Format_RGB888)));
    writeSeed("tile_sheet", "argb32",
              bitmap(fixtureSheet(48, 32).convertToFormat(QImage::Format_ARGB32)));
    writeSeed("tile_sheet", "indexed8",
              bitmap(sheet.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)));
    writeSeed(
        "tile_sheet", "mono",
        bitmap(fixtureSheet(32, 16).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)));
    writeSeed("tile_sheet", "small",
              bitmap(fixtureSheet(40, 16).convertToFormat(QImage::Format_RGB888)));
    // Built with the 256 × 96 size that fuzz_rom_edit also gives its sheet.
    writeSeed("tile_sheet", "rle8",
              runLengthBitmap(256, 96, QByteArray("\x10\x07\x00\x00\x00\x01", 6)));
}

// Lays out fuzz_rom_edit's input header field for field: six int32 map values, six event values,
// the encounter address, the ROM size, then the actions.
struct EditSeed {
    qint32 startOffset, width, height, tileset, blockCount, blockTableOffset;
    std::array<qint32, 6> events; // warp count and offset, signpost ..., person ...
    qint32 encounterAddress;
    quint32 romSize;
    QList<std::array<qint32, 3>> actions; // kind, x, y
};

// Actions are written as a quint8 kind and qint16 x and y, so wider values are cut to their low
// bits. The action count is also a single byte, which the target reduces modulo 49. The target
// repeats the appended 256-byte pattern until it fills the ROM size.
void editSeed(const QString& name, const EditSeed& seed) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << seed.startOffset << seed.width << seed.height << seed.tileset << seed.blockCount
        << seed.blockTableOffset;
    for (const qint32 value : seed.events)
        out << value;
    out << seed.encounterAddress << seed.romSize << quint8(seed.actions.size());
    for (const auto& action : seed.actions)
        out << quint8(action[0]) << qint16(action[1]) << qint16(action[2]);
    // One period of the fixture ROM pattern, which repeats every 256 bytes.
    bytes.append(patternedRom(256));
    writeSeed("rom_edit", name, bytes);
}

// The values must match the order of the target's Action enum; 1 (PaletteMove), 3 (MapMoveAgain),
// 21 (EventPick) and 26 to 28 go unused here.
void romEditSeeds() {
    enum {
        PalettePress = 0,
        MapMove = 2,
        MapPress = 4,
        PickPress = 5,
        Release = 6,
        Marts = 7,
        StartMenu = 8,
        Choose = 9,
        Grid = 10,
        FreeMemory = 11,
        EventMove = 12,
        EventPress = 13,
        EventRelease = 14,
        EventsPage = 15,
        EventByte = 16,
        SignpostHidden = 17,
        PersonHidden = 18,
        PersonFlag = 19,
        Rebuild = 20,
        ChooseSlot = 22,
        SlotLevel = 23,
        SlotSpecies = 24,
        Randomize = 25,
    };
    // Presses palette row 192, moves to (70, 70), presses, drags to (140, 70) so that the move
    // counts as an edit, releases, then right-presses at (10, 10).
    const QList<std::array<qint32, 3>> paint = {{PalettePress, 0, 64 * 3}, {MapMove, 70, 70},
                                                {MapPress, 70, 70},        {MapMove, 140, 70},
                                                {Release, 0, 0},           {PickPress, 10, 10}};
    const std::array<qint32, 6> noEvents{};
    // Tables after the town's cells: 3 warps, 2 signposts, 2 people.
    const std::array<qint32, 6> townEvents = {3, 0x1200, 2, 0x1210, 2, 0x1220};
    // For EventByte with x = 12, 12 % 3 = 0 selects a warp and 12 / 3 % 14 = 4 selects its byte 4,
    // which is set from y = 261. Rebuild (2, 1) passes {2, 1, 3}.
    const QList<std::array<qint32, 3>> events = {
        {EventMove, 40, 40},     {EventPress, 16, 16},   {EventMove, 80, 200}, {EventRelease, 0, 0},
        {EventByte, 3 * 4, 261}, {SignpostHidden, 1, 0}, {PersonHidden, 1, 3}, {PersonFlag, 0, 9},
        {EventsPage, 0, 0},      {Rebuild, 2, 1}};
    // The Randomize x of 64001 is stored as the qint16 -1535; the target's x & 0xFF gives 1 and (x
    // >> 8) & 0xFF gives 250, and y = 17940 gives 20 and 70, so the seeds are {1, 250, 20, 70}.
    const QList<std::array<qint32, 3>> encounters = {{ChooseSlot, 0, 2},
                                                     {SlotLevel, 0, 40},
                                                     {SlotSpecies, 0, 24},
                                                     {ChooseSlot, 2, 7},
                                                     {Randomize, 1 + 250 * 256, 20 + 70 * 256}};
    // 21 actions over a full 96 KiB image, with encounter tables at 0x1300 after the events.
    editSeed("town", {0x1000, 20, 18, 1, 10, 0x200, townEvents, 0x1300, 96 * 1024,
                      paint + events + encounters});
    const int rom = 96 * 1024;
    // The cells, event tables and encounters sit just below or beside the patch offsets, in an
    // even-sized image, so the target writes the patch calls in. Marts comes last, so the check
    // that the patch survives the save runs.
    EditSeed patched{90700, 4, 3, 2, 20, 0x400, {2, 90690, 1, 90710, 1, 90720}, 90680, rom, {}};
    patched.actions = {{PalettePress, 0, 0}, {MapPress, 70, 70}, {Release, 0, 0}, {Marts, 0, 0}};
    editSeed("patched", patched);
    // Toggles start menu option 3 twice around a grid toggle, so it is set and then cleared, and
    // then chooses the map again.
    EditSeed menu{76826, 4, 3, 3, 127, 0, noEvents, 0, rom, {}};
    menu.actions = {{StartMenu, 3, 0}, {Grid, 0, 0}, {StartMenu, 3, 0}, {Choose, 0, 0}};
    editSeed("menu", menu);
    // The 12 cells end exactly at the last byte and the block table starts 8 bytes before the end.
    // The event counts include 300 signposts and -2 people.
    EditSeed lastByte{rom - 12, 4,   3, 50, 0, rom - 8, {4, rom - 12, 300, 100, -2, 0},
                      rom - 20, rom, {}};
    lastByte.actions = {{MapPress, 255, 191}, {FreeMemory, 0, 0}, {EventPress, 0, 0}};
    editSeed("last-byte", lastByte);
    // The cells start at 65530, so 12 of them would reach 65542, past the 65536-byte image. The
    // encounter address is negative, and the target adds an encounter range only when it is above
    // 0.
    editSeed("past-the-end", {65530, 4, 3, 1, 10, 0x200, noEvents, -8, 65536, paint + encounters});
    // A map of height 0 starting at the int32 maximum, with a negative block table offset and
    // negative and maximal event offsets.
    editSeed("no-cells",
             {2147483647, 5, 0, 1, 0, -16, {1, -5, 1, 2147483647, 0, 0}, 2147483647, 1000, paint});
    // The int32 maximum width with a height of 0.
    editSeed("too-wide", {0, 2147483647, 0, 1, 0, 0, noEvents, 0, 1000, {}});
    // A 100-byte image with each table only a few bytes from its end, followed by both patches and
    // a rebuild.
    EditSeed shortRom{0, 2, 2, 1, 1, 0, {1, 50, 1, 60, 1, 70}, 90, 100, {}};
    shortRom.actions = {{Marts, 0, 0}, {StartMenu, 0, 0}, {Rebuild, 255, 255}};
    editSeed("short-rom", shortRom);
}

// Each seed is a leading byte followed by the clipboard text. One turns CR LF into LF, one is cut
// short, and one has its first line in lower case.
void clipboardSeeds() {
    const MapFields town{"Sample Town", "9A3C0", 10, 9, 1, "starting town"};
    writeSeed("clipboard", "with-events",
              '\x01' +
                  clipboardText(town, EventFields{3, 2, 4, "9A6D2", "9A6E9", "9A6F4"}).toUtf8());
    writeSeed("clipboard", "no-events",
              '\x00' + clipboardText({"Zeta", "100", 4, 4, 2, ""}, std::nullopt).toUtf8());
    writeSeed("clipboard", "line-feeds",
              '\x02' + clipboardText({"Alpha", "XYZ", 99, 1, 1, "x"}, std::nullopt)
                           .replace("\r\n", "\n")
                           .toUtf8());
    writeSeed("clipboard", "short", QByteArray("\x01Tarnwick Clipboard Data\r\nZeta\r\n1F"));
    writeSeed("clipboard", "not-map-data", QByteArray("\x00tarnwick clipboard data\r\n"));
}

void mapFileSeeds() {
    // A little-endian 16-bit cell count followed by one byte each for the warp, signpost and
    // person counts.
    const auto header = [](int cells, int warps, int signposts, int people) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(cells) << quint8(warps) << quint8(signposts) << quint8(people);
        return bytes;
    };
    // A 20 × 18 map with 3, 2 and 4 events: 479 bytes of file.
    writeSeed("map_file", "town", header(360, 3, 2, 4) + patternedRom(479));
    writeSeed("map_file", "short", header(90, 2, 2, 3) + patternedRom(100));
    // The largest counts, with no body after the header.
    writeSeed("map_file", "empty", header(3001, 255, 255, 255));
    // A body of 200 bytes for a map of only 4 cells and no events.
    writeSeed("map_file", "longer", header(4, 0, 0, 0) + patternedRom(200));
}

} // namespace

void generatorSeeds() {
    // Mode 0: compressed graphics for the expander; other modes: patches of the Gold ROM (bit 2
    // clear) or the Crystal ROM (bit 2 set), each a region number, an offset in it, a length - 1
    // and the bytes.
    const SyntheticGoldRom rom;
    // The first 40 bytes of the synthetic ROM's Johto graphics, behind mode 0.
    writeSeed("generator", "expand-johto-graphics",
              '\x00' + rom.bytes().mid(SyntheticGoldRom::kJohtoGraphics, 40));
    writeSeed("generator", "unchanged", QByteArray("\x01", 1));
    writeSeed("generator", "second-group-pointer", QByteArray("\x03\x00\x02\x01\x05\x41", 6));
    writeSeed("generator", "town-size", QByteArray("\x03\x03\x01\x01\x40\x20", 6));
    writeSeed("generator", "grass-group", QByteArray("\x01\x16\x00\x00\x07", 5));
    writeSeed("generator", "crystal-unchanged", QByteArray("\x05", 1));
    writeSeed("generator", "crystal-second-bank-palette", QByteArray("\x05\x10\x40\x00\x22", 5));
    writeSeed("generator", "crystal-spawn-on-the-route", QByteArray("\x05\x1B\x00\x01\x02\x01", 6));
    writeSeed("generator", "crystal-house-palettes",
              QByteArray("\x07\x16\x10\x03\xFF\x7F\x00\x00", 8));
}

void fileNameSeeds() {
    // One name as UTF-8, one with a lone Latin-1 byte, and one with bytes that are not valid UTF-8
    // between two letters.
    writeSeed("file_name", "utf8", "/roms/pok\xC3\xA9mon.gbc");
    writeSeed("file_name", "latin1", "/roms/gold\xE9.gbc");
    writeSeed("file_name", "overlong", "a\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80z");
}

// A single journal is reused, so each seed carries every field set before it.
void journalSeeds() {
    JournalMap map;
    Journal journal;
    journal.romSize = 0x8000;
    journal.romSha256 = QByteArray(32, '\x5A');
    journal.mapName = QStringLiteral("Town");
    // A fixed time, so repeated runs write identical seeds.
    journal.written = QDateTime::fromMSecsSinceEpoch(1700000000000);
    writeSeed("journal", "empty", encodeJournal(journal));
    const QByteArray encounters = map.encounters().bytes();
    QByteArray randomized = encounters;
    // Differs from the map's encounter bytes in byte 5 alone.
    randomized[5] = 7;
    const EventRef person{EventKind::Person, 2};
    // Person 2's current record with byte 1 set to 9, for the second step's after bytes.
    QByteArray moved = EventEdit::recordBytes(map.events(), person);
    moved[1] = 9;
    journal.steps = {
        encodeEdit(CellEdit(map, QStringLiteral("Paint"), {{0, 0, 3}, {359, 0, 4}}, false)),
        encodeEdit(EventEdit(map, QStringLiteral("Move Person 2"), person,
                             EventEdit::recordBytes(map.events(), person), moved, -1, false)),
        encodeEdit(
            EncounterEdit(map, QStringLiteral("Randomize"), encounters, randomized, -1, false)),
        encodeEdit(MapStateEdit(map, QStringLiteral("Load Map"), MapStateEdit::snapshot(map),
                                MapStateEdit::snapshot(map), false)),
    };
    writeSeed("journal", "four-steps", encodeJournal(journal));
    // A step that writes into the ROM image at once, as an event added where its tables move.
    EventTables added = map.events();
    // The before bytes are 0x11, the byte JournalMap fills its ROM with. At offset 16 two bytes
    // become 22 33 and at offset 20 one byte becomes 0x90, while the event tables themselves stay
    // the same.
    journal.steps.append(
        encodeEdit(EventLayoutEdit(map, QStringLiteral("Add Person 2"), map.events(), added,
                                   {{16, QByteArray(2, '\x11'), QByteArray("\x22\x33", 2)},
                                    {20, QByteArray(1, '\x11'), QByteArray(1, '\x90')}},
                                   EventRef{}, person, false)));
    writeSeed("journal", "event-layout", encodeJournal(journal));
    // Drops the layout step again, so tried-map and rom-changes hold the four steps.
    journal.steps.removeLast();
    journal.tried = true;
    journal.mapName = QStringLiteral("Testing map");
    journal.tryAddress = QStringLiteral("1A0");
    journal.tryWidth = 20;
    journal.tryHeight = 18;
    journal.tryTileset = 1;
    writeSeed("journal", "tried-map", encodeJournal(journal));
    // Unsaved patches after the steps.
    journal.romChanges = {{0x14251, QByteArray("\0\0\0", 3)},
                          {0x12C1D, QByteArray("\xCD\x67\x6C", 3)}};
    // Holds the tried-map fields as well, since the journal is not reset.
    writeSeed("journal", "rom-changes", encodeJournal(journal));
}

// Patches of images that are the start of the patch targets' own 64 KiB source image: they
// apply each to the part of that image it names.
// Cells as the clipboard carries them: the header, then a row of hexadecimal block numbers a line.
void cellBlockSeeds() {
    writeSeed("cell_block", "crlf", "Tarnwick cells 1x1\r\n28\r\n");
    // The header says 2x3, but only two lines of two numbers follow.
    writeSeed("cell_block", "short", "Tarnwick cells 2x3\n01 02\n03 04\n");
    // Doubled and leading spaces and lower-case hexadecimal digits.
    writeSeed("cell_block", "spacing", "Tarnwick cells 2x2\n1  2\n a b\n");
    writeSeed("cell_block", "three-by-two", "Tarnwick cells 3x2\n01 02 FF\n00 10 7F\n");
}

// Tables and reserved ranges over a ROM of four banks, each half data and half padding.
void roomSeeds() {
    // Writes the start as three little-endian bytes, then the length divided by 4, which the
    // target multiplies back. For example, range(0xA100, 0x20) gives 00 A1 00 08. The target keeps
    // only the low two bits of the third byte.
    const auto range = [](std::int64_t start, int length) {
        QByteArray bytes;
        for (const std::int64_t value : {start, start >> 8, start >> 16, std::int64_t{length / 4}})
            bytes.append(static_cast<char>(value));
        return bytes;
    };
    // The flags byte 1 selects banks that end in tails, and 0 tables and 0 reserved ranges follow.
    writeSeed("room", "tails", QByteArray("\x01\x00", 2));
    writeSeed("room", "table-in-a-tail",
              QByteArray("\x01\x02", 2) + range(0x6000, 0x40) + range(0xA100, 0x20));
    // 0x41 gives one table (low 4 bits) and two reserved ranges (0x41 >> 5 = 2), so the first
    // range is the table. The trailing triple writes 0x77 at 0x1B00 × 4 = 0x6C00, modulo the ROM
    // size.
    writeSeed("room", "reserved-unknown-game",
              QByteArray("\x00\x41", 2) + range(0x7000, 0x100) + range(0x6800, 0x400) +
                  range(0x2000, 0x400) + QByteArray("\x00\x1B\x77", 3));
    // Writes 1 at 0x1C00 × 4 = 0x7000 and 2 at 0x1D10 × 4 = 0x7440, so those bytes are no longer
    // padding.
    writeSeed("room", "stray-bytes",
              QByteArray("\x01\x00", 2) + QByteArray("\x00\x1C\x01\x10\x1D\x02", 6));
}

void patchSeeds() {
    // Three bytes change at 100 and one at 2000. The grown copy adds 2048 bytes of 0xFF and
    // changes byte 5000 inside them, and the filled copy zeroes 300 bytes from 1024 as a single
    // run.
    const QByteArray source = patternedRom(4096);
    QByteArray changed = source;
    changed.replace(100, 3, QByteArray("\x01\x02\x03", 3));
    changed[2000] = '\x7F';
    QByteArray grown = changed + QByteArray(2048, '\xFF');
    grown[5000] = '\x42';
    QByteArray filled = source;
    filled.replace(1024, 300, QByteArray(300, '\0'));
    const QByteArray whole = patternedRom(64 * 1024);
    QByteArray wholeChanged = whole;
    wholeChanged[40000] = '\x01';

    writeSeed("bps", "changed", makeBps(source, changed));
    writeSeed("bps", "grown", makeBps(source, grown));
    writeSeed("bps", "shorter", makeBps(source, changed.left(3000)));
    writeSeed("bps", "whole-image", makeBps(whole, wholeChanged));
    QByteArray damaged = makeBps(source, changed);
    // Flips bit 4 of byte 9, so the patch no longer matches its own trailing CRC-32.
    damaged[9] = static_cast<char>(damaged[9] ^ 0x10);
    writeSeed("bps", "damaged", damaged);
    // By hand, for the actions the program does not write: of a 10-byte source, its last 3
    // bytes (SourceCopy from +7) and those again (TargetCopy from 0), after 2 bytes of metadata.
    const QByteArray target = source.mid(7, 3).repeated(2);
    const auto appendLittleEndian32 = [](QByteArray& bytes, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>(value >> (8 * i)));
    };
    QByteArray copies("BPS1\x8A\x86\x82{}\x8A\x8E\x8B\x80");
    // The three trailing checksums, in order: the source's first 10 bytes, the target, and the
    // patch bytes written so far.
    appendLittleEndian32(copies, crc32Of(source.left(10)));
    appendLittleEndian32(copies, crc32Of(target));
    appendLittleEndian32(copies, crc32Of(copies));
    writeSeed("bps", "copies", copies);

    const auto ips = [](const QByteArray& from, const QByteArray& to) {
        return std::get<QByteArray>(makeIps(from, to));
    };
    writeSeed("ips", "changed", ips(source, changed));
    writeSeed("ips", "grown", ips(source, grown));
    writeSeed("ips", "truncating", ips(source, changed.left(3000)));
    writeSeed("ips", "run", ips(source, filled));
    writeSeed("ips", "damaged", ips(source, changed).chopped(4)); // its last record cut short
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Any argument count other than one folder ends the program with status 2 before anything is
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    outputFolder = QDir(QString::fromLocal8Bit(argv[1]));
    // The demo INI folder comes from the source directory fixed at build time, not from the corpus
    // folder.
    iniSeeds(QDir(QStringLiteral(TARNWICK_SOURCE_DIR "/data/demo")));
    tileSheetSeeds();
    romEditSeeds();
    clipboardSeeds();
    mapFileSeeds();
    generatorSeeds();
    fileNameSeeds();
    journalSeeds();
    cellBlockSeeds();
    roomSeeds();
    patchSeeds();
    return 0;
}
