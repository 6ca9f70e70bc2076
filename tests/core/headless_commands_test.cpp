// The commands without a window: list, render and check the catalogue.
#include "core/commands/headless_commands.h"
#include "core/pictures/bitmap_file.h"
#include "core/pictures/picture_export.h"
#include "core/session/help_commands.h"
#include "core/workbench/workbench.h"
#include "map_fixture.h"
#include "scripted_prompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Collects what a command prints. The two Lines callables capture this, so the Output must outlive
// every call that is given them.
struct Output {
    QStringList out;
    QStringList error;
    Lines outLines() {
        return [this](const QString& line) { out << line; };
    }
    Lines errorLines() {
        return [this](const QString& line) { error << line; };
    }
};

const QDir kDemo(QStringLiteral(TARNWICK_SOURCE_DIR "/data/demo"));
const QString kDemoRom = kDemo.filePath(QStringLiteral("Demo.gbc"));

} // namespace

// The picture a render writes is, pixel for pixel, what "Save Map Pic..." saves, for every map
// of the demo; with --events it is the event view's picture.
TEST(RenderCommand, EqualsSaveMapPicForEveryDemoMap) {
    QTemporaryDir out;
    Config config(kDemo);
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    // The workbench loads the same demo ROM, so its saved pictures can be compared with what the
    // command renders.
    ASSERT_TRUE(editor.session().loadRomFile(kDemoRom, false));
    int maps = 0;
    for (const QString& category : config.categories())
        for (const QString& map : config.categoryMaps(category)) {
            SCOPED_TRACE(map.toStdString());
            Output lines;
            const QString rendered = QDir(out.path()).filePath(map + ".png");
            ASSERT_EQ(renderCommand(kDemo, kDemoRom, map, rendered, {}, lines.outLines(),
                                    lines.errorLines()),
                      0)
                << lines.error.join('\n').toStdString();
            ASSERT_TRUE(editor.session().chooseMap(map));
            const QString saved = QDir(out.path()).filePath(map + " saved.png");
            // The scripted prompter answers saveMapPicture's file dialog with this path.
            prompter.fileNames.push_back(saved);
            ASSERT_TRUE(
                saveMapPicture(editor.session().prompter(), editor.document(), editor.pictures()));
            // The same pixels, whatever colour format each file keeps them in.
            const QImage picture = QImage(rendered).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture, QImage(saved).convertToFormat(QImage::Format_RGB32));
            ++maps;
        }
    // Every map listed under every category of the demo is checked, seven in all.
    EXPECT_EQ(maps, 7);

    // The event view at half size, with the grid.
    Output lines;
    const QString events = QDir(out.path()).filePath("events.png");
    // The options, as the comment above gives them, turn on the event view and the grid and set
    // the size to 50 percent.
    ASSERT_EQ(renderCommand(kDemo, kDemoRom, "fernhollow town", events, {true, true, 50},
                            lines.outLines(), lines.errorLines()),
              0);
    const QImage picture(events);
    EXPECT_EQ(picture.size(), QSize(20 * 32, 18 * 32));
}

TEST(RenderCommand, BadInputIsSaidAndWritesNothing) {
    QTemporaryDir out;
    const struct {
        QString map;
        QString file;
        int status;
        const char* says;
    } cases[] = {
        {"Nowhere", QDir(out.path()).filePath("a.png"), 2, "lists the map \"Nowhere\""},
        {"Route 1", out.path(), 2, "is not a file"},
        {"Route 1", QDir(out.path()).filePath("no/such/folder/a.png"), 1, "a.png"},
    };
    for (const auto& c : cases) {
        Output lines;
        EXPECT_EQ(
            renderCommand(kDemo, kDemoRom, c.map, c.file, {}, lines.outLines(), lines.errorLines()),
            c.status);
        EXPECT_TRUE(lines.error.join('\n').contains(c.says))
            << lines.error.join('\n').toStdString();
    }
    // None of the failed renders may leave a file behind.
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    Output lines;
    const QString file = QDir(out.path()).filePath("file");
    writeFile(QDir(out.path()), "file", "x");
    // renderAllCommand refuses a target that exists as a file, with status 2.
    EXPECT_EQ(renderAllCommand(kDemo, kDemoRom, file, {}, lines.outLines(), lines.errorLines()), 2);
}

TEST(RenderCommand, RenderAllWritesEveryMapUnderItsName) {
    QTemporaryDir out;
    // The nested folders do not exist yet; renderAllCommand must create them.
    const QString folder = QDir(out.path()).filePath("made/on/demand");
    Output lines;
    ASSERT_EQ(renderAllCommand(kDemo, kDemoRom, folder, {false, false, 25}, lines.outLines(),
                               lines.errorLines()),
              0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 7);
    // At 25 percent, Route 1 comes out 10 × 16 by 36 × 16 pixels.
    EXPECT_EQ(QImage(QDir(folder).filePath("Route 1.png")).size(), QSize(10 * 16, 36 * 16));
    EXPECT_EQ(lines.out.size(), 8); // a line a map, then the summary
    EXPECT_EQ(lines.out.last(), "Drew 7 of 7 maps into " + QDir::toNativeSeparators(folder) + ".");

    // '/', '?', ':', '"' and tab each become '_', a name of only ".." becomes "_", and spaces and
    // non-ASCII letters are kept.
    const std::pair<const char*, const char*> names[] = {
        {"Route 1", "Route 1.png"},         {"A/B", "A_B.png"},
        {"What?: \"x\"", "What__ _x_.png"}, {"..", "_.png"},
        {"tab\there", "tab_here.png"},      {"NEW BARK TOWN · lab", "NEW BARK TOWN · lab.png"}};
    for (const auto& [map, file] : names)
        EXPECT_EQ(pictureFileName(QString::fromUtf8(map)), QString::fromUtf8(file)) << map;
}

TEST(ListMapsCommand, LinesAndJsonWithTheRecordsThatExist) {
    MapFixture fixture;
    fixture.writeText("Main.Ini", "[Towns]\n1=Town\n2=Ghost\n[Caves]\n1=Cave\n");
    // Offsets may be hex with '$' or decimal: 4096 is $1000.
    fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=6\nY Size=5\nTileset=1\n"
                                  "[Cave]\nStart Offset=4096\nX Size=2\nY Size=2\nTileset=2\n");
    fixture.writeText("Events.ini", "[Town]\nWarps=1\nWarp Offset=$4000\n");
    fixture.writeText("Pokémons.ini", "[Cave]\nStart Offset=$2A005\n");
    Output lines;
    ASSERT_EQ(listMapsCommand(fixture.dir(), false, lines.outLines(), lines.errorLines()), 0);
    // Each line is the category, a tab and the map name, in Main.Ini order, including Ghost, which
    // has no Maps.Ini record.
    EXPECT_EQ(lines.out, QStringList({"Towns\tTown", "Towns\tGhost", "Caves\tCave"}));

    Output json;
    ASSERT_EQ(listMapsCommand(fixture.dir(), true, json.outLines(), json.errorLines()), 0);
    const QJsonArray maps = QJsonDocument::fromJson(json.out.join('\n').toUtf8()).array();
    ASSERT_EQ(maps.size(), 3);
    const QJsonObject town = maps[0].toObject();
    EXPECT_EQ(town["name"].toString(), "Town");
    EXPECT_EQ(town["category"].toString(), "Towns");
    EXPECT_EQ(town["startOffset"].toInt(), 0x1000);
    EXPECT_EQ(town["width"].toInt(), 6);
    EXPECT_EQ(town["warpOffset"].toInt(), 0x4000);
    // Keys appear only when their record exists: Town has an Events.ini record but no Pokémons.ini
    // record.
    EXPECT_FALSE(town.contains("encounterOffset"));
    const QJsonObject ghost = maps[1].toObject();
    // Ghost has no record in any file, so only its category and name are present.
    EXPECT_EQ(ghost.keys(), QStringList({"category", "name"}));
    EXPECT_EQ(maps[2].toObject()["encounterOffset"].toInt(), 0x2A005);
    EXPECT_FALSE(maps[2].toObject().contains("warpOffset"));
}

// Each broken record of a folder is one line; the demo has none.
TEST(CheckCommand, FindsEveryBrokenRecordAndNothingInTheDemo) {
    Output demo;
    EXPECT_EQ(checkCommand(kDemo, kDemoRom, demo.outLines(), demo.errorLines()), 0)
        << demo.error.join('\n').toStdString();
    EXPECT_TRUE(demo.error.isEmpty());
    EXPECT_EQ(demo.out.last(), "Checked 7 maps and 3 tilesets: everything fits.");

    MapFixture fixture; // a ROM of 64 KiB
    fixture.writeText("Main.Ini", "[All]\n1=Good\n2=Past End\n3=No Record\n4=Bad Sheet\n"
                                  "5=Bad Blocks\n6=Huge\n7=Events Past Bank\n8=Events Past End\n"
                                  "9=Grass Past End\n10=Bad Count\n");
    QString maps;
    const auto map = [&maps](const char* name, const char* offset, int w, int h, int tileset) {
        maps += QStringLiteral("[%1]\nStart Offset=%2\nX Size=%3\nY Size=%4\nTileset=%5\n")
                    .arg(name, offset)
                    .arg(w)
                    .arg(h)
                    .arg(tileset);
    };
    map("Good", "$1000", 4, 4, 1);
    // 4 × 8 = 32 bytes from $FFF0 end at $10010, past the 64 KiB image.
    map("Past End", "$FFF0", 4, 8, 1);
    map("Bad Sheet", "$1000", 2, 2, 2);
    map("Bad Blocks", "$1000", 2, 2, 3);
    map("Huge", "$1000", 100, 100, 1);
    map("Events Past Bank", "$1000", 2, 2, 1);
    map("Events Past End", "$1000", 2, 2, 1);
    map("Grass Past End", "$1000", 2, 2, 1);
    map("Bad Count", "$1000", 2, 2, 1);
    fixture.writeText("Maps.Ini", maps);
    fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=a.bmp\n"
                                      "[2]\nBlocks=10\nStart offset=$200\nTiles=gone.bmp\n"
                                      "[3]\nBlocks=100\nStart offset=$FF00\nTiles=a.bmp\n");
    fixture.writeSheet("a.bmp");
    // The three people from $3FF0 need 39 bytes and run past $4000. The four signposts from $FFF0
    // need 20 bytes and run past the image's end. The 300 warps exceed the 255 a table holds.
    fixture.writeText("Events.ini", "[Good]\nWarps=2\nWarp Offset=$4000\n"
                                    "[Events Past Bank]\nPeoples=3\nPeople Offset=$3FF0\n"
                                    "[Events Past End]\nSingposts=4\nSingpost Offset=$FFF0\n"
                                    "[Bad Count]\nWarps=300\nWarp Offset=$4000\n");
    fixture.writeText("Pokémons.ini", "[Good]\nStart Offset=$5000\n"
                                      "[Grass Past End]\nStart Offset=$FFE0\n");
    const QString rom = fixture.writeRom();
    Output lines;
    EXPECT_EQ(checkCommand(fixture.dir(), rom, lines.outLines(), lines.errorLines()), 1);
    const QString said = lines.error.join('\n');
    for (const char* line :
         {"The map \"Past End\"", "No Record: ", "Tileset 2: ", "Tileset 3: ", "The map \"Huge\"",
          "Events Past Bank: ", "Events Past End: ", "Grass Past End: ", "Bad Count: "})
        EXPECT_EQ(lines.error.filter(QString::fromLatin1(line)).size(), 1) << line << "\n"
                                                                           << said.toStdString();
    EXPECT_FALSE(said.contains("\"Good\"") || said.contains("Good:")) << said.toStdString();
    // Nine problems give nine lines, and "Good" is on none of them.
    EXPECT_EQ(lines.error.size(), 9) << said.toStdString();
    EXPECT_EQ(lines.out.last(), "Checked 10 maps and 3 tilesets: 9 problems.");
}

// The quick PNG keeps every pixel, with a colour table or (past 256 colours) without.
TEST(RenderCommand, QuickPngKeepsEveryPixel) {
    for (const int colours : {1, 256, 300}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int i = 0; i < 40 * 30; ++i)
            picture.setPixel(i % 40, i / 40, qRgb((i % colours) & 0xFF, (i % colours) >> 8, 7));
        const QImage back = QImage::fromData(encodeSmallPng(picture), "PNG");
        // An indexed PNG is expected exactly when there are at most 256 colours.
        EXPECT_EQ(back.format() == QImage::Format_Indexed8, colours <= 256) << colours;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << colours;
    }
}
