// Tile sheet file bytes through loading, copying every tile and building a tileset from them.
#include "core/pictures/block_image_cache.h"
#include "core/pictures/tile_sheet.h"
#include "fuzz_input.h"

#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

// A block table of 16 blocks that uses every tile number 0 to 255 once (those above 95 that the
// sheet does not hold draw as tile 0): block k holds tiles 16 k to 16 k + 15. More blocks would
// only draw the same tiles again.
constexpr int kBlocks = 16;
std::unique_ptr<RomImage> rom;
std::unique_ptr<BlockImageCache> cache;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QByteArray table(kBlocks * BlockImageCache::kBlockTableEntrySize, '\0');
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i] = static_cast<char>(i & 0xFF);
    rom = std::make_unique<RomImage>(table);
    cache = std::make_unique<BlockImageCache>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TileSheet sheet;
    const QImage before = sheet.picture();
    if (auto problem = sheet.loadFromBytes(bytes, QStringLiteral("fuzz.bmp"))) {
        FUZZ_CHECK(problem->contains(QStringLiteral("fuzz.bmp")), *problem);
        FUZZ_CHECK(sheet.picture() == before, *problem);
        return 0;
    }
    const QImage& picture = sheet.picture();
    FUZZ_CHECK(!picture.isNull() && picture.width() <= TileSheet::kMaxSide &&
                   picture.height() <= TileSheet::kMaxSide,
               QString::number(picture.width()));
    QImage tile;
    for (int n = -1; n <= 256; ++n) {
        sheet.copyTile(n, tile);
        FUZZ_CHECK(tile.size() == QSize(TileSheet::kTileSize, TileSheet::kTileSize),
                   QString::number(n));
    }
    cache->build(1, kBlocks - 1, *rom, 0, sheet);
    FUZZ_CHECK(cache->isBuilt(1), QString());
    for (int k = 0; k < kBlocks; ++k) {
        const int n = 16 * k;
        sheet.copyTile(n > BlockImageCache::kHighestTile && !sheet.holdsTile(n) ? 0 : n, tile);
        FUZZ_CHECK(cache->image(1, k)->pixel(3, 3) == tile.pixel(3, 3), QString::number(n));
    }
    return 0;
}
