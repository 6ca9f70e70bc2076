/*
 * Tests how block images are built from a ROM's block table and a tile sheet, and how the tile
 * sheet is loaded. Each test writes its sheet into a MapFixture folder and loads it with
 * TileSheet::load. It then hands the sheet, a RomImage and a start offset to
 * BlockImageCache::build. build reads sixteen tile bytes per block and keeps the 64 by 64 images
 * under a tileset number until releaseAllExcept drops them. Pixel checks compare against
 * tileColour and expectedBlockPixel from the fixtures.
 */
#include "core/pictures/block_image_cache.h"
#include "file_fixture.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Writes the picture as sheet.bmp and loads it. load gives an empty optional on success, so a load
// problem fails the calling test through EXPECT_FALSE without stopping it.
TileSheet loadedSheet(MapFixture& fixture, const QImage& picture = fixtureSheet()) {
    fixture.writeSheet("sheet.bmp", picture);
    TileSheet sheet;
    EXPECT_FALSE(sheet.load(fixture.dir().filePath("sheet.bmp")).has_value());
    return sheet;
}

} // namespace

TEST(BlockImageCache, BuildsOneImageMoreThanTheBlockCountFromSixteenBytesEach) {
    MapFixture fixture;
    fixture.writeBlockTable(0x100, 10);
    RomImage rom(fixture.rom);
    const TileSheet sheet = loadedSheet(fixture);
    BlockImageCache cache;
    QList<int> progress;
    // A count of 10 builds blocks 0 to 10, which makes eleven images. The progress callback
    // receives each block index in order.
    cache.build(3, 10, rom, 0x100, sheet, [&](int k) { progress << k; });

    // Eleven blocks of sixteen bytes each leave the ROM's reading position 176 bytes past the
    // table start.
    EXPECT_EQ(rom.position(), 0x100 + 176);
    EXPECT_EQ(progress, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(cache.isBuilt(3));
    EXPECT_FALSE(cache.isBuilt(2));
    // Index 11 is past the last block built, so no image is given.
    EXPECT_EQ(cache.image(3, 11), nullptr);
    for (int k : {0, 7, 10}) {
        const QImage* block = cache.image(3, k);
        ASSERT_NE(block, nullptr);
        // Sixteen tile bytes, four to a row, with 16-pixel tiles make a 64 by 64 block; the pixel
        // at x 16 in a later test comes from the second byte.
        ASSERT_EQ(block->size(), QSize(64, 64));
        for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(63, 63), QPoint(40, 50)})
            EXPECT_EQ(block->pixel(p), expectedBlockPixel(k, p.x(), p.y())) << k;
    }
}

// Tile n is drawn from position n of the sheet; above 95, a tile the sheet does not hold is
// drawn as tile 0 (a sheet of 96 tiles works as it always has).
TEST(BlockImageCache, TilesAboveNinetyFiveDrawFromTheSheetOrAsTileZero) {
    struct Case {
        const char* what;
        int height; // of a sheet 256 wide
        int tile;
        int drawn;
    };
    // A sheet 256 pixels wide holds sixteen 16-pixel tiles per row. Height 96 gives six rows and
    // tiles 0 to 95, height 112 gives tiles up to 0x6F, and height 256 gives all 256. Each case
    // expects the tile itself while it is on the sheet, and tile 0 beyond it.
    const Case cases[] = {
        {"96 tiles: the last", 96, 95, 95},         {"96 tiles: beyond", 96, 96, 0},
        {"96 tiles: the second bank", 96, 0x80, 0}, {"two rows more", 112, 0x6F, 0x6F},
        {"two rows more: beyond", 112, 0x70, 0},    {"256 tiles: the second bank", 256, 0x80, 0x80},
        {"256 tiles: the last", 256, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        MapFixture fixture;
        // A count of 1 builds two blocks, which take 32 bytes from 0x200, so every tile byte of
        // block 0 is the case's tile.
        for (int i = 0; i < 32; ++i)
            fixture.rom[0x200 + i] = static_cast<char>(c.tile);
        RomImage rom(fixture.rom);
        BlockImageCache cache;
        cache.build(1, 1, rom, 0x200, loadedSheet(fixture, fixtureSheet(256, c.height)));
        // Every tile of block 0 is the same, so one pixel inside the block shows which tile was
        // drawn.
        EXPECT_EQ(cache.image(1, 0)->pixel(16, 16), tileColour(c.drawn)) << c.what;
    }
}

TEST(BlockImageCache, BytesPastTheEndRepeatTheLastTileRead) {
    MapFixture fixture;
    // The ROM ends two bytes into the block, so only tiles 5 and 9 can be read for a block that
    // needs sixteen.
    QByteArray bytes(0x102, '\0');
    bytes[0x100] = 5;
    bytes[0x101] = 9;
    RomImage rom(bytes);
    BlockImageCache cache;
    cache.build(1, 0, rom, 0x100, loadedSheet(fixture));
    const QImage* block = cache.image(1, 0);
    EXPECT_EQ(block->pixel(0, 0), tileColour(5));
    EXPECT_EQ(block->pixel(16, 0), tileColour(9));
    // The far corner is the sixteenth tile, which lies past the end of the ROM and repeats tile 9.
    EXPECT_EQ(block->pixel(63, 63), tileColour(9));
}

TEST(BlockImageCache, ReleaseKeepsOnlyTheNamedTileset) {
    MapFixture fixture;
    RomImage rom(fixture.rom);
    const TileSheet sheet = loadedSheet(fixture);
    BlockImageCache cache;
    cache.build(1, 10, rom, 0, sheet);
    cache.build(2, 20, rom, 0, sheet);
    cache.build(50, 0, rom, 0, sheet);
    // Tilesets 1 and 2 held 11 and 21 images, so 32 are released, and tileset 50 keeps its one
    // image.
    EXPECT_EQ(cache.releaseAllExcept(50), 11 + 21);
    EXPECT_FALSE(cache.isBuilt(1));
    EXPECT_TRUE(cache.isBuilt(50));
    // A second release finds nothing else to drop.
    EXPECT_EQ(cache.releaseAllExcept(50), 0);
}

TEST(BlockImageCache, ImagesOutliveTheirTilesetAndCopiesStayApart) {
    // A tileset's images share one picture: a copy taken from the cache must keep its pixels
    // when the tileset is released or rebuilt, and a change to the copy must not reach the cache.
    MapFixture fixture;
    fixture.writeBlockTable(0x100, 10);
    RomImage rom(fixture.rom);
    const TileSheet sheet = loadedSheet(fixture);
    BlockImageCache cache;
    cache.build(4, 10, rom, 0x100, sheet);
    // QImage copies share pixel data until one of them is written, so these copies can be compared
    // with the cache's own images.
    QImage kept = *cache.image(4, 7);
    QImage changed = *cache.image(4, 8);
    // Writing to the copy detaches it, and the cache's block 8 keeps the pixels it was built with.
    changed.setPixel(5, 5, qRgb(1, 2, 3));
    EXPECT_EQ(cache.image(4, 8)->pixel(5, 5), expectedBlockPixel(8, 5, 5));
    // setImage replaces only block 9; block 10 stays as built.
    cache.setImage(4, 9, changed);
    EXPECT_EQ(cache.image(4, 9)->pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_EQ(cache.image(4, 10)->pixel(5, 5), expectedBlockPixel(10, 5, 5));

    // Tileset 0 was never built, so all eleven images of tileset 4 are released.
    EXPECT_EQ(cache.releaseAllExcept(0), 11);
    // Rebuilding the tileset with fewer blocks must leave the copies taken earlier unchanged.
    cache.build(4, 3, rom, 0x100, sheet);
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 63), QPoint(40, 50)})
        EXPECT_EQ(kept.pixel(p), expectedBlockPixel(7, p.x(), p.y()));
    EXPECT_EQ(changed.pixel(5, 5), qRgb(1, 2, 3));
}

TEST(TileSheet, TilesOutsideASmallSheetArePlain) {
    MapFixture fixture;
    const TileSheet sheet = loadedSheet(fixture, fixtureSheet(40, 16)); // tiles 0, 1 and half of 2
    QImage tile;
    sheet.copyTile(1, tile);
    EXPECT_EQ(tile.pixel(15, 15), tileColour(1));
    sheet.copyTile(2, tile);
    EXPECT_EQ(tile.pixel(7, 0), tileColour(2));
    // Column 8 of tile 2 lies past the sheet's 40-pixel width, so it takes the missing-tile
    // colour.
    EXPECT_EQ(tile.pixel(8, 0), TileSheet::kMissingTileColour);
    sheet.copyTile(17, tile);
    // Tile 17 lies wholly outside the sheet, so even its first pixel has the missing-tile colour.
    EXPECT_EQ(tile.pixel(0, 0), TileSheet::kMissingTileColour);
}

TEST(TileSheet, UnreadableFilesAreNamedAndKeepThePicture) {
    MapFixture fixture;
    TileSheet sheet = loadedSheet(fixture);
    // A file named .bmp whose bytes are not a bitmap.
    writeFile(fixture.dir(), "fake.bmp", "PNG not a bitmap");
    for (const QString& name : {QStringLiteral("missing.bmp"), QStringLiteral("fake.bmp")}) {
        const QString path = fixture.dir().filePath(name);
        const auto problem = sheet.load(path);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
        // A failed load leaves the earlier 256 by 96 picture in place.
        EXPECT_EQ(sheet.picture().size(), QSize(256, 96));
    }
}

TEST(TileSheet, RefusesSpecialFilesAndSheetsTooLargeToUse) {
    MapFixture fixture;
    TileSheet sheet = loadedSheet(fixture);
    // The fixtures supply two files the loader must refuse, each paired with text its message must
    // contain.
    QList<RefusedFile> cases = specialFiles(fixture.dir());
    ASSERT_EQ(cases.size(), 2);
    const QString huge = writeFile(fixture.dir(), "huge.bmp", runLengthBitmap(20000, 20000));
    fixture.writeSheet("wide.bmp", fixtureSheet(1040, 96));
    const QString wide = fixture.dir().filePath("wide.bmp");
    cases.append({huge, "too large: it is 20000 x 20000 pixels"});
    cases.append({wide, "too large: it is 1040 x 96 pixels"});
    // A shorter information header than the usual 40 bytes still gives 32-bit sizes.
    QByteArray shortHeader = runLengthBitmap(122, 5000);
    // Offset 14 of a BMP file holds the size of the information header, which is set here to 18.
    shortHeader[14] = 18;
    cases.append({writeFile(fixture.dir(), "short-header.bmp", shortHeader),
                  "too large: it is 122 x 5000 pixels"});
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto problem = sheet.load(c.path);
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.path)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QLatin1String(c.says))) << problem->toStdString();
        EXPECT_EQ(sheet.picture().size(), QSize(256, 96));
    }

    // The largest sheet the editor takes, and a small coded one, still load.
    fixture.writeSheet("largest.bmp", fixtureSheet(1024, 1024));
    // A 1024 by 1024 sheet loads while a sheet 1040 wide is refused, so the width limit lies
    // between the two.
    EXPECT_FALSE(sheet.load(fixture.dir().filePath("largest.bmp")).has_value());
    EXPECT_EQ(sheet.picture().size(), QSize(1024, 1024));
    // loadFromBytes takes the bitmap bytes directly, here run-length coded, with a name given
    // alongside them.
    EXPECT_FALSE(sheet.loadFromBytes(runLengthBitmap(256, 96), "coded.bmp").has_value());
    EXPECT_EQ(sheet.picture().size(), QSize(256, 96));
}
