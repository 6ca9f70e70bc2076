// A Gold or Crystal ROM's tables through identification, reading and the whole generated
// configuration. The first byte chooses: hand the rest to the expander as compressed graphics,
// or patch the synthetic Gold or Crystal ROM where the generator reads (group table, map
// entries, attributes, cells, events, landmarks, tilesets, graphics, palette maps, colours,
// fixed palettes, roofs, grass, spawn) and generate from it.
#include "core/generator/config_generator.h"
#include "core/pictures/tile_sheet.h"
#include "crystal_fixture.h"
#include "fuzz_input.h"
#include "gold_silver_fixture.h"

#include <QtEndian>

#include <cstring>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;
using tarnwick::testing::SyntheticCrystalRom;
using tarnwick::testing::SyntheticGoldRom;

namespace {

std::unique_ptr<QByteArray> gold;
std::unique_ptr<QByteArray> crystal;

constexpr int kGoldRegions[] = {
    0x940ED, 0x940F1, 0x94100, 0x94200, 0x98000, 0x99000, 0x99100, 0x99200,
    0x92382, 0x93000, 0x156C0, 0x15700, 0xC0000, 0xC0040, 0xC1000, 0x9000,
    0xB6CE,  0xA000,  0xB75E,  0xB7A0,  0x85D7,  0x1C021, 0x2AB35, 0x2B7C0,
};

constexpr int kCrystalRegions[] = {
    0x94000, 0x94004, 0x94028, 0x94200, 0x98000, 0x98400, 0x99000, 0x99100, 0x1CA8C3, 0x1CB000,
    0x4D596, 0x4D5A5, 0x4D6A0, 0xC0000, 0xC0040, 0xC1000, 0x4E000, 0x4E040, 0xB279,   0xA000,
    0xB319,  0xB3C0,  0x495EE, 0xB569,  0x1C021, 0x2A5E9, 0x2B274, 0x152AB,
};

void checkExpand(FuzzInput& input) {
    const QByteArray data = input.rest();
    QByteArray out;
    const auto problem = gamerom::expand(data, 0, 1536, out);
    FUZZ_CHECK(out.size() <= 1536, QString::number(out.size()));
    FUZZ_CHECK(!problem || !problem->isEmpty(), QString());
}

// The width and height a generated bitmap's 40-byte information header gives.
QSize headerSize(const QByteArray& file) {
    if (file.size() < 26 || !file.startsWith("BM"))
        return {};
    const auto at = [&file](int offset) {
        return static_cast<int>(qFromLittleEndian<qint32>(file.constData() + offset));
    };
    return {at(18), at(22)};
}

void checkGenerated(const QByteArray& rom, const GeneratedConfig& config) {
    FUZZ_CHECK(config.maps > 0, QString());
    const GameLayout& layout = config.identity.layout();
    const auto read = readRomMaps(rom, layout);
    FUZZ_CHECK(std::holds_alternative<RomMaps>(read), QString());
    // Every map that is written lies wholly inside the ROM, cells and event tables.
    for (const RomMap& map : std::get<RomMaps>(read).maps) {
        if (!map.problem.isEmpty())
            continue;
        FUZZ_CHECK(map.blocks >= 0 &&
                       map.blocks + std::int64_t{map.width} * map.height <= rom.size(),
                   map.name);
        FUZZ_CHECK(map.people >= 0 && map.people + 13 * map.personCount <= rom.size(), map.name);
        FUZZ_CHECK(map.warps >= 0 && map.signposts >= map.warps, map.name);
    }
    // 96 tiles for Gold and Silver; Crystal's second 96 at ids 0x80 to 0xDF of 256.
    const QSize sheetSize(256, layout.tilesPerTileset > 96 ? 256 : 96);
    bool decoded = false;
    for (const GeneratedFile& file : config.files) {
        FUZZ_CHECK(!file.name.contains(QStringLiteral("..")), file.name);
        if (!file.name.startsWith(QStringLiteral("Tiles/")))
            continue;
        // Every sheet's header gives its size; the first is also decoded as the editor reads it
        // (the sheets differ only in their pixels, and decoding all would take most of a run).
        FUZZ_CHECK(headerSize(file.content) == sheetSize, file.name);
        if (decoded)
            continue;
        decoded = true;
        TileSheet sheet;
        FUZZ_CHECK(!sheet.loadFromBytes(file.content, file.name), file.name);
        FUZZ_CHECK(sheet.picture().size() == sheetSize, file.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gold = std::make_unique<QByteArray>(SyntheticGoldRom().bytes());
    crystal = std::make_unique<QByteArray>(SyntheticCrystalRom().bytes());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.take<std::uint8_t>();
    if (mode % 4 == 0) {
        checkExpand(input);
        return 0;
    }
    // Bit 2 of the first byte chooses the game. The checksum is not kept: an edited ROM is
    // read all the same.
    const bool isCrystal = mode & 4;
    // The input's bytes are written into the game's image and its own bytes put back after the
    // run, so that no run copies the 2 MiB image.
    QByteArray& rom = isCrystal ? *crystal : *gold;
    const int* regions = isCrystal ? kCrystalRegions : kGoldRegions;
    const size_t regionCount = isCrystal ? std::size(kCrystalRegions) : std::size(kGoldRegions);
    QList<std::pair<int, QByteArray>> replaced;
    while (input.remaining() >= 3) {
        const int region = regions[input.take<std::uint8_t>() % regionCount];
        const int offset = region + input.take<std::uint8_t>();
        const QByteArray bytes = input.takeBytes(input.take<std::uint8_t>() % 16 + 1);
        if (offset + bytes.size() > rom.size())
            continue;
        replaced.append({offset, rom.mid(offset, bytes.size())});
        std::memcpy(rom.data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    {
        auto result = generateConfig(rom, {});
        if (auto* problem = std::get_if<QString>(&result))
            FUZZ_CHECK(!problem->isEmpty(), QString());
        else
            checkGenerated(rom, std::get<GeneratedConfig>(result));
    }
    for (auto change = replaced.crbegin(); change != replaced.crend(); ++change)
        std::memcpy(rom.data() + change->first, change->second.constData(),
                    static_cast<size_t>(change->second.size()));
    return 0;
}
