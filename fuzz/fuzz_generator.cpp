// A Gold ROM's tables through identification, reading and the whole generated configuration.
// The first byte chooses: hand the rest to the expander as compressed graphics, or patch the
// synthetic Gold ROM where the generator reads (group table, map entries, attributes, cells,
// events, landmarks, tilesets, graphics, colours, roofs, grass) and generate from it.
#include "core/generator/config_generator.h"
#include "core/pictures/tile_sheet.h"
#include "fuzz_input.h"
#include "gold_silver_fixture.h"

#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;
using tarnwick::testing::SyntheticGoldRom;

namespace {

std::unique_ptr<SyntheticGoldRom> base;

constexpr int kRegions[] = {
    0x940ED, 0x940F1, 0x94100, 0x94200, 0x98000, 0x99000, 0x99100, 0x99200,
    0x92382, 0x93000, 0x156C0, 0x15700, 0xC0000, 0xC0040, 0xC1000, 0x9000,
    0xB6CE,  0xA000,  0xB75E,  0xB7A0,  0x85D7,  0x1C021, 0x2AB35, 0x2B7C0,
};

void checkExpand(FuzzInput& input) {
    const QByteArray data = input.rest();
    QByteArray out;
    const auto problem = goldsilver::expand(data, 0, 1536, out);
    FUZZ_CHECK(out.size() <= 1536, QString::number(out.size()));
    FUZZ_CHECK(!problem || !problem->isEmpty(), QString());
}

void checkGenerated(const QByteArray& rom, const GeneratedConfig& config) {
    FUZZ_CHECK(config.maps > 0, QString());
    const auto read = readRomMaps(rom);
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
    for (const GeneratedFile& file : config.files) {
        FUZZ_CHECK(!file.name.contains(QStringLiteral("..")), file.name);
        if (!file.name.startsWith(QStringLiteral("Tiles/")))
            continue;
        TileSheet sheet;
        FUZZ_CHECK(!sheet.loadFromBytes(file.content, file.name), file.name);
        FUZZ_CHECK(sheet.picture().size() == QSize(256, 96), file.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base = std::make_unique<SyntheticGoldRom>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.take<std::uint8_t>();
    if (mode % 4 == 0) {
        checkExpand(input);
        return 0;
    }
    SyntheticGoldRom rom = *base;
    while (input.remaining() >= 3) {
        const int region = kRegions[input.take<std::uint8_t>() % std::size(kRegions)];
        const int offset = region + input.take<std::uint8_t>();
        const QByteArray bytes = input.takeBytes(input.take<std::uint8_t>() % 16 + 1);
        rom.bytes().replace(offset, bytes.size(), bytes);
    }
    // Mostly an unedited ROM, so that the checksum does not stop the run; sometimes an edited one.
    if (mode & 2)
        rom.balanceChecksum();
    auto result = generateConfig(rom.bytes(), {});
    if (auto* problem = std::get_if<QString>(&result)) {
        FUZZ_CHECK(!problem->isEmpty(), QString());
        return 0;
    }
    checkGenerated(rom.bytes(), std::get<GeneratedConfig>(result));
    return 0;
}
