// Map file bytes read into a map of any size with event tables of any counts. Nothing outside
// the cells and the tables changes, the tables keep their sizes, and what was read is what the
// file held.
//
// Input: uint16 cell count (modulo 3002), three uint8 event counts, then the file's bytes.
#include "core/rom/map_file.h"
#include "fuzz_input.h"

using namespace tarnwick;
using namespace tarnwick::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int cellCount = input.take<std::uint16_t>() % (MapGrid::kCapacity + 1);
    const int warps = input.take<std::uint8_t>();
    const int signposts = input.take<std::uint8_t>();
    const int people = input.take<std::uint8_t>();
    const QByteArray file = input.rest();

    // Tables read from an image of 0xAA bytes, cells of 0x55: every byte the file did not
    // reach keeps them.
    const RomImage rom(QByteArray(5 * 255 * 2 + 13 * 255, '\xAA'));
    EventTables events;
    events.load(rom, {warps, 0, signposts, 5 * 255, people, 10 * 255});
    MapGrid cells;
    for (int i = 0; i < MapGrid::kCapacity; ++i)
        cells.setCell(i, 0x55);
    EncounterTables encounters;
    const QByteArray before = MapFile::encode(cells, cellCount, events, encounters);

    MapFile::decode(file, cells, cellCount, events, encounters);
    FUZZ_CHECK(events.count(EventKind::Warp) == warps && events.count(EventKind::Person) == people,
               QString());
    for (int i = cellCount; i < MapGrid::kCapacity; ++i)
        FUZZ_CHECK(cells.cell(i) == 0x55, QString::number(i));
    const QByteArray after = MapFile::encode(cells, cellCount, events, encounters);
    FUZZ_CHECK(after.size() == before.size(), QString::number(after.size()));
    const qsizetype read = std::min(file.size(), after.size());
    FUZZ_CHECK(after.left(read) == file.left(read), QStringLiteral("read as the file held"));
    FUZZ_CHECK(after.mid(read) == before.mid(read), QStringLiteral("the rest kept"));
    return 0;
}
