// INI text through every configuration reader: the catalogue, each map's records, the flags,
// the connections laid out into groups and checked, and what a changed ROM changes wherever the
// records point. (Writes and erases have a target of their own, fuzz_ini_write.)
//
// The files are held in memory, so a run spends its time in the readers rather than in system
// calls. Input: bits 3 to 5 of the first byte choose which files the text is (0 and 7 all six,
// 1 to 6 that one, the others a small catalogue of three connected maps); the second byte is
// not read (fuzz_ini_write takes its key and value from the first two bytes, so that the two
// targets share their seeds); the rest is the text.
#include "core/config/config.h"
#include "core/patch/rom_changes.h"
#include "core/world/world_layout.h"
#include "fuzz_input.h"
#include "memory_ini_storage.h"

#include <QHash>
#include <QSet>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

const QDir kFolder(QStringLiteral("/fuzz"));
std::shared_ptr<MemoryIniStorage> storage;

const QStringList kFileNames = {"Main.Ini",          "Maps.Ini",   "Tilesets.ini",
                                "Pok\u00E9mons.ini", "Events.ini", "HideShow.ini"};

// The files a run's text does not replace: three maps joined in a row, a tileset, their
// encounters, events and a flag.
const char* const kCatalogue[] = {
    "[Towns]\r\n1=West\r\n2=Middle\r\n[Routes]\r\n1=East\r\n",
    "[West]\r\nStart offset=$100\r\nX size=4\r\nY size=3\r\nTileset=1\r\nEast=Middle\r\n"
    "East Offset=0\r\nBorder=1\r\n[Middle]\r\nStart offset=$200\r\nX size=5\r\nY size=4\r\n"
    "Tileset=1\r\nWest=West\r\nWest Offset=0\r\nEast=East\r\nEast Offset=-1\r\n"
    "Comment=Middle, group 1, map 2\r\n[East]\r\nStart offset=$300\r\nX size=2\r\n"
    "Y size=6\r\nTileset=2\r\nWest=Middle\r\nWest Offset=1\r\n",
    "[1]\r\nBlocks=4\r\nStart offset=$1000\r\nTiles=Tiles/1.bmp\r\n[2]\r\nBlocks=2\r\n"
    "Start offset=$1040\r\nTiles=Tiles/2.bmp\r\n",
    "[Settings]\r\nGrid=1\r\n[Middle]\r\nStart offset=$2000\r\n",
    "[West]\r\nWarps=1\r\nWarp offset=$3000\r\nSingposts=1\r\nSingpost offset=$3005\r\n"
    "Peoples=1\r\nPeople offset=$300A\r\n",
    "[Hidden/Shown]\r\n0=Flag zero\r\n7=Flag seven\r\n",
};

void putFiles(int chosen, const QByteArray& text) {
    storage->files.clear();
    for (int i = 0; i < kFileNames.size(); ++i) {
        const bool theText = chosen == 0 || chosen == 7 || chosen == i + 1;
        storage->files.insert(kFolder.filePath(kFileNames[i]),
                              theText ? text : QByteArray(kCatalogue[i]));
    }
}

void readEverything(const Config& config) {
    const QStringList categories = config.categories();
    for (const QString& category : categories.mid(0, 12)) {
        for (const QString& map : config.categoryMaps(category).mid(0, 12)) {
            const MapRecord record = config.mapRecord(map);
            config.tilesetRecord(record.tileset);
            config.encounterAddress(map);
            config.eventLocation(map);
        }
        // Every section name is also a map name somewhere.
        const MapRecord record = config.mapRecord(category);
        config.tilesetRecord(record.tileset);
        config.eventLocation(category);
    }
    FUZZ_CHECK(config.flagDescriptions().size() == 256, QString());
    config.grid();
    config.testingMapHint();

    // The connections: laid out into groups, every map once, none overlapping another.
    const QList<WorldMap> maps = worldMaps(config);
    const WorldLayout layout = layOutWorld(maps);
    QSet<QString> placed;
    for (const WorldGroup& group : layout.groups)
        for (qsizetype i = 0; i < group.maps.size(); ++i) {
            const WorldGroup::Placed& map = group.maps[i];
            FUZZ_CHECK(!placed.contains(map.name.toCaseFolded()), map.name);
            placed.insert(map.name.toCaseFolded());
            FUZZ_CHECK(QRect(QPoint(), group.size).contains(map.blocks), map.name);
            for (qsizetype j = 0; j < i; ++j)
                FUZZ_CHECK(!group.maps[j].blocks.intersects(map.blocks), map.name);
        }
    connectionProblems(maps);

    // What a changed ROM changes, wherever the records point: every differing byte counted once.
    static const QByteArray clean = [] {
        QByteArray bytes(0x4000, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + 3);
        return bytes;
    }();
    static const QByteArray changed = [] {
        QByteArray bytes = clean;
        for (qsizetype i = 0; i < bytes.size(); i += 251)
            bytes[i] = static_cast<char>(~bytes[i]);
        return bytes;
    }();
    const RomChanges changes = describeRomChanges(config, clean, changed);
    FUZZ_CHECK(changes.changedBytes == (clean.size() + 250) / 251, changes.summary);
    FUZZ_CHECK(changes.lines.size() ==
                   changes.maps + changes.tilesets + changes.patches + changes.otherRanges,
               changes.summary);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    storage = std::make_shared<MemoryIniStorage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto first = input.take<std::uint8_t>();
    input.take<std::uint8_t>();
    putFiles(first / 8 % 8, input.rest());
    const Config config(kFolder, storage);
    readEverything(config);
    return 0;
}
