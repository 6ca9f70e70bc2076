// A ROM image, a map and tileset record, the map's event table location and its encounter table
// address through choosing the map, painting, the patches, hovering, dragging and editing events,
// rebuilding, adding and deleting them, editing and randomizing encounters, looking at areas of
// the map picture and "Save Rom". Whatever the values, the saved ROM keeps its size and no byte
// changes outside the map's cells, its event tables, a rebuild's bytes, the bytes an added or
// deleted event wrote, its encounter tables and the patches' bytes; a save without edits changes
// nothing; a map picture of up to 256 cells, drawn where it was looked at and then whole, is the
// picture of its cells.
//
// Input, little-endian: int32 start offset, width, height, tileset number, block count, block
// table offset; int32 warp count, warp offset, signpost count, signpost offset, person count,
// person offset; int32 encounter table address; uint32 ROM size (taken modulo 96 KiB + 1); uint8
// action count; per action a uint8 kind and int16 x and y; the rest is repeated to fill the ROM
// image.
#include "core/pictures/map_picture.h"
#include "core/rom/patches.h"
#include "core/workbench/workbench.h"
#include "fuzz_input.h"
#include "memory_ini_storage.h"
#include "scripted_prompter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

constexpr std::int64_t kLargestRom = 96 * 1024; // the patches lie below 90,708
constexpr int kMostActions = 48;
const QString kMapName = QStringLiteral("Fuzz map");

// The tile sheet and the ROM lie in the folder; the INI files are held in memory.
std::unique_ptr<QTemporaryDir> folder;
std::shared_ptr<MemoryIniStorage> storage;

QString pathOf(const QString& name) {
    return QDir(folder->path()).filePath(name);
}

void writeText(const QString& name, const QString& text) {
    storage->files.insert(pathOf(name), text.toLatin1().replace("\n", "\r\n"));
}

struct Range {
    std::int64_t begin;
    std::int64_t end;
    bool holds(std::int64_t offset) const { return offset >= begin && offset < end; }
};

constexpr int kActionKinds = 29;

enum Action {
    PalettePress,
    PaletteMove,
    MapMove,
    MapMoveAgain,
    MapPress,
    MapPick,
    MapRelease,
    Marts,
    StartMenu,
    Choose,
    Grid,
    FreeMemory,
    EventMove,
    EventPress,
    EventRelease,
    EventsPage,
    EventByte,
    SignpostHidden,
    PersonHidden,
    PersonFlag,
    Rebuild,
    EventPick,
    ChooseSlot,
    SlotLevel,
    SlotSpecies,
    Randomize,
    ViewArea,
    AddEvent,
    DeleteEvent,
};

// Whether an action may change what a save writes.
bool edits(int action) {
    switch (action) {
    case MapPress:
    case Marts:
    case StartMenu:
    case EventByte:
    case SignpostHidden:
    case PersonHidden:
    case PersonFlag:
    case Rebuild:
    case ChooseSlot: // a level of 0 becomes the 1 the level box shows
    case SlotLevel:
    case SlotSpecies:
    case Randomize:
    case AddEvent:
    case DeleteEvent:
        return true;
    default:
        return false;
    }
}

const EventKind kKindOf[] = {EventKind::Warp, EventKind::Signpost, EventKind::Person};

void act(Workbench& editor, int action, int x, int y) {
    switch (action) {
    case PalettePress:
        editor.paletteChoice().press(y);
        break;
    case PaletteMove:
        editor.paletteChoice().hover(y);
        break;
    case MapMove:
    case MapMoveAgain:
        editor.mapInput().mouseMove({x, y});
        break;
    case MapPress:
        editor.mapInput().mousePress({x, y}, InputTrigger::LeftButton, {});
        break;
    case MapPick:
        editor.mapInput().mousePress({x, y}, InputTrigger::RightButton, {});
        break;
    case MapRelease:
        editor.mapInput().mouseRelease();
        break;
    case Marts:
        editor.session().makeAllMartsFree();
        break;
    case StartMenu:
        editor.session().toggleStartMenuOption((x & 0x7FFF) % 8);
        break;
    case Choose:
        editor.session().chooseMap(kMapName);
        break;
    case Grid:
        editor.session().toggleGrid();
        break;
    case FreeMemory:
        editor.pictures().releaseBlockImages();
        break;
    case EventMove:
        editor.eventInput().mouseMove({x, y});
        break;
    case EventPress:
        editor.eventInput().mousePress({x, y}, InputTrigger::LeftButton);
        break;
    case EventPick:
        editor.eventInput().mousePress({x, y}, y % 2 ? InputTrigger::RightButton
                                                     : InputTrigger::MiddleButton);
        break;
    case EventRelease:
        editor.eventInput().mouseRelease();
        break;
    case EventsPage:
        editor.pictures().updateEvents();
        break;
    case EventByte:
        editor.document().setEventByte(editor.view().selectedEvent(), kKindOf[(x & 0x7FFF) % 3],
                                       (x & 0x7FFF) / 3 % 14, y);
        break;
    case SignpostHidden:
        editor.document().setSignpostHiddenItem(editor.view().selectedEvent(), x % 2 != 0);
        break;
    case PersonHidden:
        editor.document().setPersonHidden(editor.view().selectedEvent(), x % 2 != 0, y);
        break;
    case PersonFlag:
        editor.document().setPersonFlag(editor.view().selectedEvent(), y);
        break;
    case Rebuild:
        editor.eventStructure().rebuild({x & 0x1FF, y & 0x1FF, (x ^ y) & 0x1FF});
        break;
    case ChooseSlot:
        editor.encounterChoice().chooseSlot(kTimesOfDay[(x & 0x7FFF) % 3], y % 9);
        break;
    case SlotLevel:
        editor.encounterChoice().setLevel(kTimesOfDay[(x & 0x7FFF) % 3], y);
        break;
    case SlotSpecies:
        editor.encounterChoice().setSpecies(kTimesOfDay[(x & 0x7FFF) % 3], y % 300);
        break;
    case Randomize:
        editor.document().randomizeEncounters(
            {x & 0xFF, (x >> 8) & 0xFF, y & 0xFF, (y >> 8) & 0xFF});
        break;
    case ViewArea:
        // What a view shows: an area at (x, y), as wide and high as the low bits of each say.
        editor.pictures().mapPictureArea(QRect(x, y, (x & 0x3FF) + 1, (y & 0x3FF) + 1));
        break;
    case AddEvent:
        editor.eventStructure().add(kKindOf[(x & 0x7FFF) % 3], {x % 64, y % 64});
        break;
    case DeleteEvent:
        editor.eventStructure().remove({kKindOf[(x & 0x7FFF) % 3], y % 32});
        break;
    }
}

// Every byte the current event tables hold.
void addEventRanges(const Workbench& editor, QList<Range>& ranges) {
    const EventTables& events = editor.document().eventTables();
    for (const EventKind kind : EventTables::kKinds)
        ranges.append({events.offset(kind),
                       std::int64_t{events.offset(kind)} +
                           std::int64_t{events.count(kind)} * EventTables::recordSize(kind)});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = makeScratchFolder();
    storage = std::make_shared<MemoryIniStorage>();
    QImage sheet(256, 96, QImage::Format_RGB888);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, qRgb(x, y, (x / 16 + y / 16 * 16) & 0xFF));
    if (!folder->isValid() || !sheet.save(pathOf(QStringLiteral("sheet.bmp")), "BMP"))
        return 1;
    writeText(QStringLiteral("Main.Ini"), QStringLiteral("[Fuzz]\n1=Fuzz map\n"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto startOffset = input.take<std::int32_t>();
    const auto width = input.take<std::int32_t>();
    const auto height = input.take<std::int32_t>();
    const auto tileset = input.take<std::int32_t>();
    const auto blockCount = input.take<std::int32_t>();
    const auto blockTableOffset = input.take<std::int32_t>();
    EventLocation location;
    location.warpCount = input.take<std::int32_t>();
    location.warpOffset = input.take<std::int32_t>();
    location.signpostCount = input.take<std::int32_t>();
    location.signpostOffset = input.take<std::int32_t>();
    location.personCount = input.take<std::int32_t>();
    location.personOffset = input.take<std::int32_t>();
    const auto encounterAddress = input.take<std::int32_t>();
    const auto romSize = static_cast<qsizetype>(input.take<std::uint32_t>() % (kLargestRom + 1));
    const int actionCount = input.take<std::uint8_t>() % (kMostActions + 1);
    struct Step {
        std::uint8_t kind;
        std::int16_t x;
        std::int16_t y;
    };
    QList<Step> actions;
    for (int i = 0; i < actionCount; ++i) {
        const auto kind = input.take<std::uint8_t>();
        const auto x = input.take<std::int16_t>();
        actions.append({kind, x, input.take<std::int16_t>()});
    }
    const QByteArray pattern = input.rest();
    // The pattern repeated to the size, doubled a copy at a time (a byte a step would be most of
    // a run).
    QByteArray original = pattern.isEmpty() ? QByteArray(romSize, '\0') : pattern.left(romSize);
    while (original.size() < romSize)
        original.append(original.left(std::min(original.size(), romSize - original.size())));
    // An image of even size carries the patches' calls where they fit, so that the patches are
    // made; one of odd size tests their refusal of whatever the pattern put there.
    if (romSize % 2 == 0) {
        const GameLayout& layout = goldSilverLayout();
        const auto putCall = [&original](const PatchPlace& place) {
            if (place.offset + kPatchLength <= original.size())
                original.replace(
                    place.offset, kPatchLength,
                    QByteArray(reinterpret_cast<const char*>(place.call.data()), kPatchLength));
        };
        putCall(layout.freeMarts);
        for (const PatchPlace& place : layout.startMenu)
            putCall(place);
    }

    writeText(QStringLiteral("Maps.Ini"),
              QStringLiteral("[%1]\nStart offset=%2\nX size=%3\nY size=%4\nTileset=%5\n")
                  .arg(kMapName)
                  .arg(startOffset)
                  .arg(width)
                  .arg(height)
                  .arg(tileset));
    writeText(QStringLiteral("Tilesets.ini"),
              QStringLiteral("[%1]\nBlocks=%2\nStart offset=%3\nTiles=sheet.bmp\n")
                  .arg(tileset)
                  .arg(blockCount)
                  .arg(blockTableOffset));
    writeText(QStringLiteral("Pok\u00E9mons.ini"),
              QStringLiteral("[Settings]\nGrid=0\n[%1]\nStart offset=%2\n")
                  .arg(kMapName)
                  .arg(encounterAddress));
    writeText(QStringLiteral("Events.ini"),
              QStringLiteral("[%1]\nWarps=%2\nWarp offset=%3\nSingposts=%4\n"
                             "Singpost offset=%5\nPeoples=%6\nPeople offset=%7\n")
                  .arg(kMapName)
                  .arg(location.warpCount)
                  .arg(location.warpOffset)
                  .arg(location.signpostCount)
                  .arg(location.signpostOffset)
                  .arg(location.personCount)
                  .arg(location.personOffset));
    const QString romPath = pathOf(QStringLiteral("fuzz.gbc"));
    writeScratchFile(*folder, QStringLiteral("fuzz.gbc"), original);

    Config config{QDir(folder->path()), storage};
    testing::ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    FUZZ_CHECK(editor.session().loadRomFile(romPath), prompter.lastText());
    const bool chosen = editor.session().chooseMap(kMapName);
    FUZZ_CHECK(chosen || !prompter.shown.isEmpty(), QStringLiteral("a refusal says why"));
    const QSize pictureSize = editor.pictures().mapPictureSize();
    FUZZ_CHECK(!chosen || pictureSize.isEmpty() || pictureSize == QSize(width * 64, height * 64),
               QString::number(pictureSize.width()));

    const GameLayout& places = goldSilverLayout();
    QList<Range> writable = {{places.freeMarts.offset, places.freeMarts.offset + kPatchLength}};
    for (const PatchPlace& entry : places.startMenu)
        writable.append({entry.offset, entry.offset + kPatchLength});
    addEventRanges(editor, writable);
    bool edited = false;
    for (const Step& action : actions) {
        const int kind = action.kind % kActionKinds;
        const EventTables before = editor.document().eventTables();
        const std::int32_t warpOffset = before.location().warpOffset;
        const int steps = editor.document().history().count();
        act(editor, kind, action.x, action.y);
        // A step that added or deleted an event wrote its bytes at once.
        if (editor.document().history().count() > steps)
            if (const auto* layout = dynamic_cast<const EventLayoutEdit*>(
                    editor.document().history().command(steps)))
                for (const RomPatch& patch : layout->patches())
                    writable.append({patch.offset, patch.offset + patch.after.size()});
        edited = edited || edits(kind) ||
                 ((kind == MapMove || kind == MapMoveAgain) && editor.mapInput().dragging()) ||
                 (kind == EventMove && editor.eventInput().dragging());
        if (kind == Rebuild) {
            // The new tables with the triggers kept, and the old block they replace.
            writable.append(
                {std::int64_t{warpOffset} - 1,
                 std::int64_t{warpOffset} - 1 +
                     EventRebuild::plan(
                         1, {action.x & 0xFF, action.y & 0xFF, (action.x ^ action.y) & 0xFF},
                         before.holdsBlock() ? before.triggers() : QByteArray())
                         .bytes.size()});
            if (before.holdsBlock())
                writable.append({before.blockStart(), before.blockStart() + before.blockSize()});
        }
        addEventRanges(editor, writable);
        FUZZ_CHECK(editor.session().rom().size() == romSize,
                   QString::number(editor.session().rom().size()));
    }
    // The map picture, drawn where it was looked at and then whole, is the picture of its cells.
    if (chosen && editor.pictures().mapTakesInput() && editor.document().map().cellCount() <= 256) {
        const CurrentMap& map = editor.document().map();
        const MapPictures& pictures = editor.pictures();
        QImage expected(pictures.mapPictureSize(), QImage::Format_RGB32);
        for (int index = 0; index < map.cellCount(); ++index)
            drawBlockSquare(expected, index % map.width * kBlockPixels,
                            index / map.width * kBlockPixels,
                            pictures.blockImages().image(
                                map.tileset, editor.document().cellGrid().cell(index) - 1),
                            pictures.grid());
        FUZZ_CHECK(pictures.mapPicture() == expected, QStringLiteral("the map picture"));
    }
    // A chosen map always lies inside the image, so the save can only fail on the disk.
    FUZZ_CHECK(editor.session().saveRom(), prompter.lastText());
    QFile file(romPath);
    if (!file.open(QIODevice::ReadOnly))
        broken("the saved ROM can be read");
    const QByteArray after = file.readAll();
    FUZZ_CHECK(after.size() == original.size(), QString::number(after.size()));
    FUZZ_CHECK(after == editor.session().rom().bytes(), QStringLiteral("the file is the image"));
    if (!edited)
        FUZZ_CHECK(after == original, QStringLiteral("a save without edits changes nothing"));

    if (chosen) {
        const CurrentMap& map = editor.document().map();
        writable.append({map.startOffset, map.startOffset + map.cellCount()});
        if (map.encounterAddress > 0)
            writable.append({map.encounterAddress,
                             std::int64_t{map.encounterAddress} + EncounterTables::kBytes});
    }
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Equal stretches are passed over 64 bytes at a time.
        if (i % 64 == 0 && i + 64 <= after.size() &&
            std::memcmp(after.constData() + i, original.constData() + i, 64) == 0) {
            i += 63;
            continue;
        }
        if (after.at(i) == original.at(i))
            continue;
        bool allowed = false;
        for (const Range& range : writable)
            allowed = allowed || range.holds(i);
        FUZZ_CHECK(allowed, QStringLiteral("byte %1 changed").arg(i));
    }
    // The last command was the free marts patch: the save keeps it.
    // (when it fitted the image: the image held the call or zeros there).
    if (!actions.isEmpty() && actions.last().kind % kActionKinds == Marts &&
        !freeMartsProblem(RomImage(original)))
        FUZZ_CHECK(after.mid(places.freeMarts.offset, kPatchLength) ==
                       QByteArray(kPatchLength, '\0'),
                   QStringLiteral("the patch survives the save"));
    return 0;
}
