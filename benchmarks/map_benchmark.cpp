// Timings of the map work that runs inside a single user action: building a tileset, redrawing
// a whole map, painting a cell and changing to a map whose tileset is built.
#include "core/editor.h"
#include "map_fixture.h"
#include "scripted_prompter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kBlocks = 127; // 128 block images

struct Setup {
    MapFixture fixture;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<Editor> editor;

    Setup() {
        fixture.writeText("Maps.Ini", "[Small]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\n[Large]\nStart Offset=$2000\nX Size=50\n"
                                      "Y Size=60\nTileset=1\n");
        fixture.writeText("Tilesets.ini", QStringLiteral("[1]\nBlocks=%1\nStart offset=$200\n"
                                                         "Tiles=sheet.bmp\n")
                                              .arg(kBlocks));
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(0x200, kBlocks);
        for (int i = 0; i < 3000; ++i) {
            fixture.rom[0x1000 + i] = static_cast<char>(1 + i % kBlocks);
            fixture.rom[0x2000 + i] = static_cast<char>(1 + i % kBlocks);
        }
        config = std::make_unique<Config>(fixture.dir());
        editor = std::make_unique<Editor>(*config, prompter);
        editor->loadRomFile(fixture.writeRom());
    }
};

void BM_BuildTileset(benchmark::State& state) {
    Setup setup;
    RomImage rom(setup.fixture.rom);
    TileSheet sheet;
    sheet.load(setup.fixture.dir().filePath("sheet.bmp"));
    BlockImageCache cache;
    for (auto _ : state)
        cache.build(1, kBlocks, rom, 0x200, sheet);
}
BENCHMARK(BM_BuildTileset)->Unit(benchmark::kMillisecond);

void BM_UpdateMap(benchmark::State& state) {
    Setup setup;
    setup.editor->chooseMap(state.range(0) == 0 ? "Small" : "Large");
    for (auto _ : state)
        setup.editor->updateMap();
}
BENCHMARK(BM_UpdateMap)->Arg(0)->Arg(1)->ArgNames({"large"})->Unit(benchmark::kMillisecond);

void BM_PaintCell(benchmark::State& state) {
    Setup setup;
    setup.editor->chooseMap("Small");
    setup.editor->paletteMousePress(64 * 5);
    int x = 0;
    for (auto _ : state) {
        setup.editor->mapMousePress(x, 64, Editor::MouseButton::Left);
        setup.editor->mapMouseRelease();
        x = (x + 64) % (20 * 64);
    }
}
BENCHMARK(BM_PaintCell)->Unit(benchmark::kMicrosecond);

void BM_MapChangeWithBuiltTileset(benchmark::State& state) {
    Setup setup;
    setup.editor->chooseMap("Large");
    for (auto _ : state)
        setup.editor->chooseMap("Small");
}
BENCHMARK(BM_MapChangeWithBuiltTileset)->Unit(benchmark::kMillisecond);

// Choosing a category of 3,000 maps whose section follows 1 MB of other sections.
void BM_ChooseLargeCategory(benchmark::State& state) {
    Setup setup;
    QString text;
    for (int section = 0; text.size() < 1024 * 1024; ++section) {
        text += QStringLiteral("[Other %1]\n").arg(section);
        for (int key = 1; key <= 20; ++key)
            text += QStringLiteral("%1=Somewhere else\n").arg(key);
    }
    text += QStringLiteral("[Big]\n");
    for (int key = 1; key <= 3000; ++key)
        text += QStringLiteral("%1=Map %1\n").arg(key);
    setup.fixture.writeText("Main.Ini", text);
    for (auto _ : state) {
        const QStringList maps = setup.editor->categoryMaps("Big");
        if (maps.size() != 3000)
            state.SkipWithError("wrong number of maps");
    }
}
BENCHMARK(BM_ChooseLargeCategory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
