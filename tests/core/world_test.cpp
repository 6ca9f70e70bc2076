// The maps around a map: connections laid out into groups, the world pictures, and the check of
// the connections.
#include "core/commands/headless_commands.h"
#include "core/workbench/workbench.h"
#include "core/world/world_export.h"
#include "core/world/world_layout.h"
#include "map_fixture.h"
#include "scripted_prompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Center (4 x 3) with a map on each side: Up (3 x 2) a block to the right, Down (4 x 2), Left
// (2 x 3), Right (2 x 4) a block higher; each names Center back. Alone has no connection; Extra
// is named by Up only, to the west a block down, where it would overlap Left.
const char* const kMaps = "[Center]\nStart Offset=$1000\nX Size=4\nY Size=3\nTileset=1\n"
                          "North=Up\nNorth Offset=1\nSouth=Down\nSouth Offset=0\n"
                          "West=Left\nWest Offset=0\nEast=Right\nEast Offset=-1\n"
                          "[Up]\nStart Offset=$1100\nX Size=3\nY Size=2\nTileset=1\n"
                          "South=Center\nSouth Offset=-1\nWest=Extra\nWest Offset=1\n"
                          "[Down]\nStart Offset=$1200\nX Size=4\nY Size=2\nTileset=1\n"
                          "North=Center\nNorth Offset=0\n"
                          "[Left]\nStart Offset=$1300\nX Size=2\nY Size=3\nTileset=1\n"
                          "East=Center\nEast Offset=0\n"
                          "[Right]\nStart Offset=$1400\nX Size=2\nY Size=4\nTileset=1\n"
                          "West=Center\nWest Offset=1\n"
                          "[Alone]\nStart Offset=$1500\nX Size=2\nY Size=2\nTileset=1\n"
                          "[Extra]\nStart Offset=$1600\nX Size=2\nY Size=2\nTileset=1\n";

struct World {
    MapFixture fixture;
    QString rom;
    explicit World(const QString& maps = QString::fromLatin1(kMaps)) {
        fixture.writeText("Main.Ini", "[Region]\n1=Center\n2=Up\n3=Down\n4=Left\n5=Right\n"
                                      "6=Alone\n7=Extra\n");
        fixture.writeText("Maps.Ini", maps);
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=30\nStart offset=$200\nTiles=a.bmp\n");
        fixture.writeSheet("a.bmp");
        fixture.writeBlockTable(0x200, 30);
        // Every map's cells differ, so that a misplaced map shows.
        for (int map = 0; map < 7; ++map) {
            std::vector<std::uint8_t> cells(12);
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = static_cast<std::uint8_t>(1 + (map * 5 + i) % 30);
            fixture.writeCells(0x1000 + 0x100 * map, cells);
        }
        rom = fixture.writeRom();
    }
};

QRect placeOf(const WorldGroup& group, const QString& map) {
    for (const WorldGroup::Placed& placed : group.maps)
        if (placed.name == map)
            return placed.blocks;
    return {};
}

} // namespace

TEST(WorldLayout, NeighboursLieAtTheirEdgesAndAnOverlapIsLeftOut) {
    World world;
    const WorldLayout layout = layOutWorld(worldMaps(Config(world.fixture.dir())));
    ASSERT_EQ(layout.groups.size(), 1);
    const WorldGroup& group = layout.groups[0];
    EXPECT_EQ(group.size, QSize(8, 7));
    EXPECT_EQ(placeOf(group, "Center"), QRect(2, 2, 4, 3));
    EXPECT_EQ(placeOf(group, "Up"), QRect(3, 0, 3, 2));
    EXPECT_EQ(placeOf(group, "Down"), QRect(2, 5, 4, 2));
    EXPECT_EQ(placeOf(group, "Left"), QRect(0, 2, 2, 3));
    EXPECT_EQ(placeOf(group, "Right"), QRect(6, 1, 2, 4));
    EXPECT_TRUE(placeOf(group, "Extra").isNull());
    EXPECT_TRUE(placeOf(group, "Alone").isNull());
    ASSERT_EQ(layout.warnings.size(), 1);
    EXPECT_EQ(layout.warnings[0], "Extra is left out of the picture of Center: placed west of Up "
                                  "it would overlap a map already there.");
}

// Each map of a world picture has exactly the pixels --render gives it at the same zoom.
TEST(WorldLayout, TheWorldPictureHoldsEachMapsOwnPixelsAtItsPlace) {
    World world;
    QTemporaryDir out;
    QStringList lines;
    QStringList errors;
    const Lines said = [&lines](const QString& line) { lines << line; };
    const Lines failed = [&errors](const QString& line) { errors << line; };
    ASSERT_EQ(renderWorldCommand(world.fixture.dir(), world.rom, out.path(), 25, said, failed), 0)
        << errors.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Warning: Extra is left out of the picture of Center: placed west "
                               "of Up it would overlap a map already there."));
    const QImage picture(QDir(out.path()).filePath("Center.png"));
    ASSERT_EQ(picture.size(), QSize(8 * 16, 7 * 16));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0)); // no map there

    QFile json(QDir(out.path()).filePath("world.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray pictures = QJsonDocument::fromJson(json.readAll())["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0]["file"].toString(), "Center.png");
    const QJsonArray maps = pictures[0]["maps"].toArray();
    ASSERT_EQ(maps.size(), 5);
    for (const QJsonValue& map : maps) {
        const QString name = map["name"].toString();
        SCOPED_TRACE(name.toStdString());
        const QString alone = QDir(out.path()).filePath(name + " alone.png");
        ASSERT_EQ(renderCommand(world.fixture.dir(), world.rom, name, alone, {false, false, 25},
                                said, failed),
                  0);
        const QImage own = QImage(alone).convertToFormat(QImage::Format_RGB32);
        const QImage placed =
            picture.copy(QRect(QPoint(map["x"].toInt() * 16, map["y"].toInt() * 16), own.size()))
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(placed == own);
    }
    EXPECT_EQ(maps[0]["name"].toString(), "Center");
    EXPECT_EQ(maps[0]["x"].toInt(), 2);
    EXPECT_EQ(maps[0]["y"].toInt(), 2);
}

// --check names a connection to a map no category lists, one that does not touch its edge, and
// two maps whose connections to each other disagree.
TEST(WorldLayout, TheCheckNamesEachBrokenConnection) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* says;
    };
    const Case cases[] = {
        {"unknown map", "North=Up\n", "North=Nowhere\n",
         "Center: its north connection names \"Nowhere\", which no category lists."},
        {"past the edge", "East Offset=-1\n", "East Offset=4\n",
         "Center: its east connection to Right at offset 4 does not touch the edge: Right is 4 "
         "blocks long there, the edge 3."},
        {"before the edge", "North Offset=1\n", "North Offset=-3\n",
         "Center: its north connection to Up at offset -3 does not touch the edge"},
        {"disagreeing", "West Offset=0\nEast=Right", "West Offset=0\nEast=Right",
         "Center and Left disagree: Center says Left is west at 0, Left says Center is east at "
         "2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString maps = QString::fromLatin1(kMaps).replace(c.from, c.to);
        if (QString(c.what) == "disagreeing")
            maps.replace("East=Center\nEast Offset=0\n", "East=Center\nEast Offset=2\n");
        World world(maps);
        QStringList errors;
        checkCommand(
            world.fixture.dir(), world.rom, [](const QString&) {},
            [&errors](const QString& line) { errors << line; });
        const QString joined = errors.join('\n');
        EXPECT_TRUE(joined.contains(QString::fromUtf8(c.says))) << joined.toStdString();
    }
    // The laid-out world itself has nothing wrong.
    World sound;
    EXPECT_TRUE(connectionProblems(worldMaps(Config(sound.fixture.dir()))).isEmpty())
        << connectionProblems(worldMaps(Config(sound.fixture.dir()))).join('\n').toStdString();
}

// "Save World Pic..." draws the ROM as a save would write it, painted cells included, and
// leaves the shown map and its history as they were.
TEST(WorldLayout, SaveWorldPicDrawsUnsavedCellsAndKeepsTheShownMap) {
    World world;
    Config config(world.fixture.dir());
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(world.rom));
    ASSERT_TRUE(editor.session().chooseMap("Left"));
    editor.paletteChoice().press(64 * 20); // block 21
    editor.mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
    editor.mapInput().mouseRelease();
    ASSERT_EQ(editor.document().history().count(), 1);

    QTemporaryDir out;
    prompter.fileNames.push_back(out.path());
    RomImage image = editor.session().rom();
    editor.document().writeInto(image);
    ASSERT_TRUE(saveWorldPictures(editor.session(), image.bytes()));
    EXPECT_EQ(prompter.dialogs.last().title, "Save World Pic");
    EXPECT_TRUE(prompter.lastText().contains("Drew 1 pictures of the world"))
        << prompter.lastText().toStdString();
    EXPECT_EQ(editor.document().map().name, "Left");
    EXPECT_EQ(editor.document().history().count(), 1);
    // Left lies at blocks (0, 2): its first cell shows block 21 (slot 20) at 25 percent.
    const QImage picture(QDir(out.path()).filePath("Center.png"));
    const QImage block = editor.pictures().blockImages().image(1, 20)->scaled(16, 16);
    EXPECT_EQ(picture.pixel(0 + 8, 2 * 16 + 8), block.pixel(8, 8));

    // Cancelled: nothing is asked further and nothing written.
    prompter.fileNames.push_back(QString());
    EXPECT_FALSE(saveWorldPictures(editor.session(), image.bytes()));
}
