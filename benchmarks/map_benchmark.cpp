// Timings of the map work that runs inside a single user action: building a tileset, redrawing
// a whole map, painting a cell and changing to a map whose tileset is built.
#include "core/commands/headless_commands.h"
#include "core/commands/patch_commands.h"
#include "core/generator/config_generator.h"
#include "core/rom/safe_file.h"
#include "core/session/room_report.h"
#include "core/view/view_drawing.h"
#include "core/workbench/workbench.h"
#include "crystal_fixture.h"
#include "gold_silver_fixture.h"
#include "map_fixture.h"
#include "scripted_prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <tuple>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kBlocks = 127; // 128 block images

struct Setup {
    MapFixture fixture;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<Workbench> editor;

    Setup() {
        fixture.writeText("Maps.Ini", "[Small]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\n[Large]\nStart Offset=$2000\nX Size=50\n"
                                      "Y Size=60\nTileset=1\n"
                                      "[Widest]\nStart Offset=$3000\nX Size=45\nY Size=15\n"
                                      "Tileset=1\n"
                                      "[Flat]\nStart Offset=$6000\nX Size=45\nY Size=15\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", QStringLiteral("[1]\nBlocks=%1\nStart offset=$200\n"
                                                         "Tiles=sheet.bmp\n")
                                              .arg(kBlocks));
        fixture.writeSheet("sheet.bmp");
        // 40 events on the small map: 14 warps, 13 signposts, 13 people, spread over it.
        fixture.writeText("Events.ini", "[Small]\nWarps=14\nWarp offset=$4000\nSingposts=13\n"
                                        "Singpost offset=$4100\nPeoples=13\n"
                                        "People offset=$4200\n");
        for (int i = 0; i < 14; ++i) {
            fixture.rom[0x4000 + 5 * i] = static_cast<char>(i % 36);     // y
            fixture.rom[0x4000 + 5 * i + 1] = static_cast<char>(i % 40); // x
            fixture.rom[0x4100 + 5 * i] = static_cast<char>((i * 3) % 36);
            fixture.rom[0x4100 + 5 * i + 1] = static_cast<char>((i * 7) % 40);
            fixture.rom[0x4200 + 13 * i + 1] = static_cast<char>((i * 5) % 36 + 4);
            fixture.rom[0x4200 + 13 * i + 2] = static_cast<char>((i * 11) % 40 + 4);
        }
        fixture.writeBlockTable(0x200, kBlocks);
        for (int i = 0; i < 675; ++i)
            fixture.rom[0x6000 + i] = 1; // one value in every cell
        for (int i = 0; i < 3000; ++i) {
            fixture.rom[0x1000 + i] = static_cast<char>(1 + i % kBlocks);
            fixture.rom[0x2000 + i] = static_cast<char>(1 + i % kBlocks);
            fixture.rom[0x3000 + i] = static_cast<char>(1 + i % kBlocks);
        }
        config = std::make_unique<Config>(fixture.dir());
        editor = std::make_unique<Workbench>(*config, prompter);
        editor->session().loadRomFile(fixture.writeRom());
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
    setup.editor->session().chooseMap(state.range(0) == 0 ? "Small" : "Large");
    for (auto _ : state)
        setup.editor->pictures().updateMap();
}
BENCHMARK(BM_UpdateMap)->Arg(0)->Arg(1)->ArgNames({"large"})->Unit(benchmark::kMillisecond);

void BM_PaintCell(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Small");
    setup.editor->paletteChoice().press(64 * 5);
    int x = 0;
    for (auto _ : state) {
        setup.editor->mapInput().mousePress({x, 64}, InputTrigger::LeftButton, {});
        setup.editor->mapInput().mouseRelease();
        x = (x + 64) % (20 * 64);
    }
}
BENCHMARK(BM_PaintCell)->Unit(benchmark::kMicrosecond);

// One cell of a stroke: the cell, its square of the picture, and what the history keeps of it.
void BM_PaintStrokeStep(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Small");
    setup.editor->paletteChoice().press(64 * 5);
    setup.editor->mapInput().mousePress({0, 0}, InputTrigger::LeftButton, {});
    int cell = 0;
    for (auto _ : state) {
        setup.editor->mapInput().mouseMove({(cell % 20) * 64 + 10, (cell / 20) * 64 + 10});
        cell = (cell + 1) % 360;
    }
    setup.editor->mapInput().mouseRelease();
}
BENCHMARK(BM_PaintStrokeStep)->Unit(benchmark::kMicrosecond);

// Undo and redo of a stroke over every cell of a 675-cell map, the largest of the game.
struct PaintedWidestMap : Setup {
    PaintedWidestMap() {
        editor->session().chooseMap("Widest");
        editor->paletteChoice().press(64 * 7);
        editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
        for (int cell = 1; cell < 675; ++cell)
            editor->mapInput().mouseMove({(cell % 45) * 64 + 10, (cell / 45) * 64 + 10});
        editor->mapInput().mouseRelease();
    }
};

void BM_UndoStroke(benchmark::State& state) {
    PaintedWidestMap setup;
    for (auto _ : state) {
        setup.editor->undo();
        state.PauseTiming();
        setup.editor->redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoStroke)->Unit(benchmark::kMicrosecond);

void BM_RedoStroke(benchmark::State& state) {
    PaintedWidestMap setup;
    for (auto _ : state) {
        state.PauseTiming();
        setup.editor->undo();
        state.ResumeTiming();
        setup.editor->redo();
    }
}
BENCHMARK(BM_RedoStroke)->Unit(benchmark::kMicrosecond);

// Fill and replace over every cell of a 675-cell map (all one value), each one step; each step
// is undone again, untimed, so that the history does not grow without end.
void BM_FillOrReplace675Cells(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Flat");
    int block = 2;
    for (auto _ : state) {
        setup.editor->paletteChoice().press(64 * (block - 1));
        const bool changed =
            state.range(0) == 0
                ? setup.editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton,
                                                      Qt::ShiftModifier)
                : setup.editor->mapInput().mousePress({10, 10}, InputTrigger::LeftButton,
                                                      Qt::ControlModifier | Qt::ShiftModifier);
        if (!changed)
            state.SkipWithError("nothing changed");
        state.PauseTiming();
        setup.editor->undo(); // the history stays short
        state.ResumeTiming();
        block = block == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_FillOrReplace675Cells)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"replace"})
    ->Unit(benchmark::kMicrosecond);

// The map view's paint after a scroll step: the visible part of a 3,000-cell map (larger than
// any of the games') in a 1280 x 1024 view at 25, 100 and 400 %, with the outlines over it.
void BM_DrawVisibleMap(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Large");
    setup.editor->mapInput().mouseMove({64 * 20 + 5, 64 * 20 + 5});
    const double scale = state.range(0) / 100.0;
    const QSize view = viewSize(setup.editor->pictures().mapPicture().size(), scale);
    QImage screen(1280, 1024, QImage::Format_RGB32);
    int scroll = 0;
    for (auto _ : state) {
        QPainter painter(&screen);
        // The view widget's own coordinates, scrolled.
        const QPoint at(std::max(0, std::min(scroll, view.width() - 1280)),
                        std::max(0, std::min(scroll, view.height() - 1024)));
        painter.translate(-at);
        drawScaledPicture(painter, setup.editor->pictures().mapPicture(), QRect(at, screen.size()),
                          scale);
        const CurrentMap& map = setup.editor->document().map();
        drawMapOverlays(painter, setup.editor->mapInput().overlay(),
                        setup.editor->pictures().blockImages(), map.tileset,
                        QSize(map.width, map.height), scale);
        scroll = (scroll + 40) % 12000;
    }
}
BENCHMARK(BM_DrawVisibleMap)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->ArgNames({"percent"})
    ->Unit(benchmark::kMillisecond);

// With nothing unsaved the question before a map change costs nothing.
void BM_MapChangeWithBuiltTileset(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Large");
    for (auto _ : state)
        setup.editor->session().chooseMap("Small");
}
BENCHMARK(BM_MapChangeWithBuiltTileset)->Unit(benchmark::kMillisecond);

void BM_UpdateEvents(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Small");
    for (auto _ : state)
        setup.editor->pictures().updateEvents();
}
BENCHMARK(BM_UpdateEvents)->Unit(benchmark::kMillisecond);

// A pointer move over the event view without a drag: the hit test and the status text.
void BM_EventHover(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Small");
    int x = 0;
    for (auto _ : state) {
        setup.editor->eventInput().mouseMove({x, 300});
        x = (x + 32) % (20 * 64);
    }
}
BENCHMARK(BM_EventHover)->Unit(benchmark::kMicrosecond);

// One step of dragging a person: move it, redraw the event view, set the status text.
void BM_EventDragStep(benchmark::State& state) {
    Setup setup;
    setup.editor->session().chooseMap("Small");
    const EventRef person{EventKind::Person, 1};
    const int x = setup.editor->document().eventTables().x(person) * 32 + 16;
    const int y = setup.editor->document().eventTables().y(person) * 32 + 16;
    setup.editor->eventInput().mousePress({x, y}, InputTrigger::LeftButton);
    int step = 0;
    for (auto _ : state) {
        setup.editor->eventInput().mouseMove({x + 32 * (step % 8), y});
        ++step;
    }
}
BENCHMARK(BM_EventDragStep)->Unit(benchmark::kMillisecond);

// A catalogue the size of a whole game: 26 categories, 370 maps, each with its event entry
// (about 45 KB of Events.ini) and encounter entry.
struct GameCatalogue : Setup {
    GameCatalogue() {
        QString main, maps, events, pokemon = QStringLiteral("[Settings]\nGrid=0\n");
        for (int category = 0; category < 26; ++category) {
            main += QStringLiteral("[Category %1]\n").arg(category);
            for (int i = 0; i < 15 && category * 15 + i < 370; ++i)
                main += QStringLiteral("%1=Map %2\n").arg(i + 1).arg(category * 15 + i);
        }
        for (int i = 0; i < 370; ++i) {
            maps += QStringLiteral("[Map %1]\nStart Offset=$%2\nX Size=10\nY Size=9\nTileset=1\n"
                                   "Comment=Map %1 of the catalogue\n")
                        .arg(i)
                        .arg(0x1000 + (i % 20) * 100, 0, 16);
            events += QStringLiteral("[Map %1]\nWarps=3\nSingposts=2\nPeoples=4\n"
                                     "Warp Offset=$%2\nSingpost Offset=$%3\nPeople Offset=$%4\n")
                          .arg(i)
                          .arg(0x4000 + i, 0, 16)
                          .arg(0x4100 + i, 0, 16)
                          .arg(0x4200 + i, 0, 16);
            pokemon += QStringLiteral("[Map %1]\nStart Offset=$%2\n").arg(i).arg(0x5000 + i, 0, 16);
        }
        fixture.writeText("Main.Ini", main);
        fixture.writeText("Maps.Ini", maps);
        fixture.writeText("Events.ini", events);
        fixture.writeText("Pok\u00E9mons.ini", pokemon);
    }
};

void BM_OpenIniEditor(benchmark::State& state) {
    GameCatalogue setup;
    const QStringList flags = setup.config->flagDescriptions();
    for (auto _ : state)
        setup.editor->catalogue().open(flags);
}
BENCHMARK(BM_OpenIniEditor)->Unit(benchmark::kMillisecond);

void BM_IniEditorSelectCategory(benchmark::State& state) {
    GameCatalogue setup;
    setup.editor->catalogue().open(setup.config->flagDescriptions());
    for (auto _ : state)
        setup.editor->catalogue().selectCategory(13);
}
BENCHMARK(BM_IniEditorSelectCategory)->Unit(benchmark::kMillisecond);

void BM_IniEditorSelectMap(benchmark::State& state) {
    GameCatalogue setup;
    setup.editor->catalogue().open(setup.config->flagDescriptions());
    for (auto _ : state)
        setup.editor->catalogue().selectMap(200);
}
BENCHMARK(BM_IniEditorSelectMap)->Unit(benchmark::kMillisecond);

void BM_ChooseMapInAGameCatalogue(benchmark::State& state) {
    GameCatalogue setup;
    setup.editor->session().chooseMap("Map 300");
    for (auto _ : state)
        setup.editor->session().chooseMap("Map 300");
}
BENCHMARK(BM_ChooseMapInAGameCatalogue)->Unit(benchmark::kMillisecond);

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
        const QStringList maps = setup.editor->session().categoryMaps("Big");
        if (maps.size() != 3000)
            state.SkipWithError("wrong number of maps");
    }
}
BENCHMARK(BM_ChooseLargeCategory)->Unit(benchmark::kMillisecond);

// A Gold ROM of the game's size: 26 map groups with 361 maps, whose tilesets are all 29 ids.
// Every map shares the town's attributes and every tileset Johto's graphics, so all of them are
// read, expanded and drawn.
static void BM_GenerateConfigOfAFullRom(benchmark::State& state) {
    using tarnwick::testing::SyntheticGoldRom;
    SyntheticGoldRom rom;
    const int entries = 0x40ED + 2 * 26;
    for (int g = 0; g < 26; ++g)
        rom.word(SyntheticGoldRom::kGroupTable + 2 * g, entries + 9 * 14 * g);
    rom.bytes().replace(0x97000, 12, rom.bytes().mid(0x94200, 12)); // attributes at 0x7000
    for (int map = 0; map < 26 * 14; ++map)
        rom.bytes(0x94000 + entries - 0x4000 + 9 * map,
                  {0x25, map % 29, 1, 0x00, 0x70, 1, 0, 0, 0});
    for (int id = 0; id < 29; ++id)
        rom.bytes().replace(SyntheticGoldRom::kTilesetTable + 15 * id, 15,
                            rom.bytes().mid(SyntheticGoldRom::kTilesetTable + 15, 15));
    rom.balanceChecksum();
    for (auto _ : state) {
        auto result = generateConfig(rom.bytes(), {});
        if (!std::holds_alternative<GeneratedConfig>(result) ||
            std::get<GeneratedConfig>(result).maps != 25 * 14 + 11 ||
            std::get<GeneratedConfig>(result).tilesets != 29)
            state.SkipWithError("the configuration is not the full one");
    }
}
BENCHMARK(BM_GenerateConfigOfAFullRom)->Unit(benchmark::kMillisecond);

// A Gold ROM of the game's size for the editor: 361 maps over 29 tilesets, every map with its
// events; every third map is 25 x 27 cells and the others 20 x 27 (the sizes of the largest
// maps of the game).
QByteArray goldGameRom(bool connected = false) {
    using tarnwick::testing::SyntheticGoldRom;
    SyntheticGoldRom rom;
    const int entries = 0x40ED + 2 * 26;
    for (int g = 0; g < 26; ++g)
        rom.word(SyntheticGoldRom::kGroupTable + 2 * g, entries + 9 * 14 * g);
    // Attributes at 0x7000: 27 rows of 20 blocks, the town's blocks and events; at 0x7100: 27
    // rows of 25 blocks at 0x4400 of the blocks' bank, the same events. Connected, every map has
    // the first map of group 1 to the west and the second to the east.
    for (const auto& [attributes, width, blocks] :
         {std::tuple{0x97000, 20, 0x40}, std::tuple{0x97100, 25, 0x44}}) {
        rom.bytes(attributes, {1, 27, width, 0x26, 0x00, blocks, 0x26, 0x00, 0x60, 0x00, 0x50,
                               connected ? 3 : 0});
        if (connected) {
            rom.bytes(attributes + 12, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            rom.bytes(attributes + 24, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        }
    }
    for (int cell = 0; cell < 540; ++cell)
        rom.bytes().data()[SyntheticGoldRom::kTownBlocks + cell] = static_cast<char>(1 + cell % 40);
    for (int cell = 0; cell < 675; ++cell)
        rom.bytes().data()[0x98400 + cell] = static_cast<char>(1 + cell % 41);
    for (int map = 0; map < 26 * 14; ++map)
        rom.bytes(0x94000 + entries - 0x4000 + 9 * map,
                  {0x25, map % 29, 1, 0x00, map % 3 == 0 ? 0x71 : 0x70, 1 + map % 20, 0, 0, 0});
    for (int id = 0; id < 29; ++id)
        rom.bytes().replace(SyntheticGoldRom::kTilesetTable + 15 * id, 15,
                            rom.bytes().mid(SyntheticGoldRom::kTilesetTable + 15, 15));
    rom.balanceChecksum();
    return rom.bytes();
}

// The same for Crystal: 386 maps of 20 x 27 cells in 26 groups of 15 (the last of 11) over its
// 37 tilesets, each with both banks of tiles (sheets of 256 tiles).
QByteArray crystalGameRom() {
    using tarnwick::testing::SyntheticCrystalRom;
    SyntheticCrystalRom rom;
    const int entries = 0x4000 + 2 * 26;
    for (int g = 0; g < 26; ++g)
        rom.word(SyntheticCrystalRom::kGroupTable + 2 * g, entries + 9 * 15 * g);
    rom.bytes(0x97000, {1, 27, 20, 0x26, 0x00, 0x40, 0x26, 0x00, 0x60, 0x00, 0x50, 0});
    for (int cell = 0; cell < 540; ++cell)
        rom.bytes().data()[SyntheticCrystalRom::kTownBlocks + cell] =
            static_cast<char>(1 + cell % 40);
    for (int map = 0; map < 26 * 15; ++map)
        rom.bytes(0x94000 + entries - 0x4000 + 9 * map,
                  {0x25, map % 37, 1, 0x00, 0x70, 1 + map % 2, 0, 0, 0});
    for (int id = 0; id < 37; ++id)
        rom.bytes().replace(SyntheticCrystalRom::kTilesetTable + 15 * id, 15,
                            rom.bytes().mid(SyntheticCrystalRom::kTilesetTable + 15, 15));
    rom.balanceChecksum();
    return rom.bytes();
}

// A configuration generated from a game-sized ROM, open in a workbench.
struct GeneratedGame {
    QTemporaryDir folder;
    QString romPath;
    std::unique_ptr<Config> config;
    ScriptedPrompter prompter;
    std::unique_ptr<Workbench> editor;
    QStringList maps;
    bool ok = false;

    explicit GeneratedGame(const QByteArray& rom = goldGameRom(), int mapCount = 361) {
        auto result = generateConfig(rom, {});
        if (!std::holds_alternative<GeneratedConfig>(result))
            return;
        writeGeneratedConfig(QDir(folder.path()), std::get<GeneratedConfig>(result));
        romPath = QDir(folder.path()).filePath("game.gbc");
        writeFileSafely(romPath, rom);
        config = std::make_unique<Config>(QDir(folder.path()));
        editor = std::make_unique<Workbench>(*config, prompter);
        editor->session().loadRomFile(romPath);
        for (const QString& category : editor->session().categories())
            maps << editor->session().categoryMaps(category);
        ok = maps.size() == mapCount;
    }
};

static void BM_GenerateCrystalConfigOfAFullRom(benchmark::State& state) {
    const QByteArray rom = crystalGameRom();
    for (auto _ : state) {
        auto result = generateConfig(rom, {});
        if (!std::holds_alternative<GeneratedConfig>(result) ||
            std::get<GeneratedConfig>(result).maps != 25 * 15 + 11 ||
            std::get<GeneratedConfig>(result).tilesets != 37)
            state.SkipWithError("the configuration is not the full one");
    }
}
BENCHMARK(BM_GenerateCrystalConfigOfAFullRom)->Unit(benchmark::kMillisecond);

// Choosing each map, every tileset built; the counter gives the slowest single choice. Gold's
// catalogue, Crystal's (argument 1), and Gold's with two neighbours drawn around every map
// (argument 2).
void BM_ChooseEveryGeneratedMap(benchmark::State& state) {
    const bool crystal = state.range(0) == 1;
    GeneratedGame game(crystal ? crystalGameRom() : goldGameRom(state.range(0) == 2),
                       crystal ? 386 : 361);
    if (!game.ok) {
        state.SkipWithError("no configuration");
        return;
    }
    for (const QString& map : game.maps) // every tileset built once
        game.editor->session().chooseMap(map);
    qint64 slowest = 0;
    int next = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        if (!game.editor->session().chooseMap(game.maps[next]))
            state.SkipWithError("a map was refused");
        // The whole picture drawn, not only what a view would show first.
        benchmark::DoNotOptimize(game.editor->pictures().mapPicture().constBits());
        slowest = std::max(slowest, timer.nsecsElapsed());
        next = (next + 1) % game.maps.size();
    }
    state.counters["maps"] = game.maps.size();
    state.counters["slowest_ms"] = slowest / 1e6;
}
BENCHMARK(BM_ChooseEveryGeneratedMap)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"game"})
    ->Unit(benchmark::kMillisecond);

// --render-all and --check of the whole generated catalogue, as the command runs them.
void BM_RenderAllGeneratedMaps(benchmark::State& state) {
    GeneratedGame game;
    QTemporaryDir out;
    const Lines quiet = [](const QString&) {};
    for (auto _ : state)
        if (renderAllCommand(QDir(game.folder.path()), game.romPath, out.path(), {}, quiet,
                             quiet) != 0)
            state.SkipWithError("a map was not drawn");
}
BENCHMARK(BM_RenderAllGeneratedMaps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckGeneratedCatalogue(benchmark::State& state) {
    GeneratedGame game;
    const Lines quiet = [](const QString&) {};
    for (auto _ : state)
        if (checkCommand(QDir(game.folder.path()), game.romPath, quiet, quiet) != 0)
            state.SkipWithError("the catalogue does not fit");
}
BENCHMARK(BM_CheckGeneratedCatalogue)->Unit(benchmark::kMillisecond);

// --diff of the game-sized ROM against a copy changed in 300 places, a tenth of them cells of
// the maps (the maps of each size share one block of cells, so every map has its line), as the
// command runs it: both files read, the catalogue read, every line made.
void BM_DiffGeneratedGame(benchmark::State& state) {
    GeneratedGame game;
    if (!game.ok) {
        state.SkipWithError("no configuration");
        return;
    }
    QByteArray changed = readFile(game.romPath);
    for (int i = 0; i < 300; ++i) {
        const qsizetype at = i % 20 == 0    ? tarnwick::testing::SyntheticGoldRom::kTownBlocks + i
                             : i % 20 == 10 ? 0x98400 + i
                                            : qsizetype{i} * 6997 % changed.size();
        changed[at] = static_cast<char>(~changed[at]);
    }
    const QString changedPath = QDir(game.folder.path()).filePath("changed.gbc");
    writeFileSafely(changedPath, changed);
    int lines = 0;
    const Lines count = [&lines](const QString&) { ++lines; };
    for (auto _ : state) {
        lines = 0;
        if (diffCommand(QDir(game.folder.path()), game.romPath, changedPath, count, count) != 0)
            state.SkipWithError("the ROMs were not compared");
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_DiffGeneratedGame)->Unit(benchmark::kMillisecond);

// A person added to the first map of the game-sized catalogue and taken back: the room of the
// ROM found (every table of the configuration read), the tables grown or moved, the step pushed;
// then undone.
void BM_AddPersonAndUndo(benchmark::State& state) {
    GeneratedGame game;
    if (!game.ok || !game.editor->session().chooseMap(game.maps.first())) {
        state.SkipWithError("no map");
        return;
    }
    for (auto _ : state) {
        if (!game.editor->eventStructure().add(EventKind::Person, {1, 1}))
            state.SkipWithError(qPrintable(game.prompter.lastText()));
        state.PauseTiming();
        game.editor->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPersonAndUndo)->Unit(benchmark::kMicrosecond);

// "Room in Rom...": the room of every bank of the 2 MiB ROM, listed.
void BM_RoomList(benchmark::State& state) {
    GeneratedGame game;
    for (auto _ : state)
        benchmark::DoNotOptimize(roomReport(game.editor->eventStructure().room()).size());
}
BENCHMARK(BM_RoomList)->Unit(benchmark::kMillisecond);

// F5 to the emulator's process started: the copy written and a real program started.
void BM_PlayTestToEmulatorStarted(benchmark::State& state) {
    GeneratedGame game;
    game.editor->session().chooseMap(game.maps.first());
    game.editor->session().romFolders().setSetting("PlayTest/Emulator", "true %f");
    for (auto _ : state) {
        if (!game.editor->playTest().run())
            state.SkipWithError("the play test did not start");
        state.PauseTiming();
        game.editor->playTest().removeFiles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayTestToEmulatorStarted)->Unit(benchmark::kMillisecond);

} // namespace

// --write-game FOLDER writes the game-sized ROM ("game.gbc") and its generated configuration
// into FOLDER instead, for timing the program itself on them (benchmarks/startup/measure.py).
int writeGame(const QString& folder) {
    const QByteArray rom = goldGameRom();
    auto result = generateConfig(rom, {});
    if (!std::holds_alternative<GeneratedConfig>(result) || !QDir().mkpath(folder))
        return 1;
    if (writeGeneratedConfig(QDir(folder), std::get<GeneratedConfig>(result)))
        return 1;
    return writeFileSafely(QDir(folder).filePath("game.gbc"), rom) ? 1 : 0;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write-game")
        return writeGame(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
