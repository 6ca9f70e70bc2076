// The maps around a map: connections laid out into groups, the world pictures, and the check of
// the connections.
#include "core/commands/headless_commands.h"
#include "core/view/view_drawing.h"
#include "core/workbench/workbench.h"
#include "core/world/world_export.h"
#include "core/world/world_layout.h"
#include "map_fixture.h"
#include "scripted_prompter.h"
#include "world_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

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
        QString maps = QString::fromLatin1(kWorldMaps).replace(c.from, c.to);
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

// Around Center lie the edges of its four neighbours at their offsets, three blocks deep, and
// its border block elsewhere; drawn, each ring cell is its neighbour's block, dimmed.
TEST(Surroundings, EachNeighboursEdgeLiesAtItsPlaceAndIsDrawnDimmed) {
    World world(QString::fromLatin1(kWorldMaps).replace("[Center]\n", "[Center]\nBorder=7\n"));
    Config config(world.fixture.dir());
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(world.rom));
    ASSERT_TRUE(editor.session().chooseMap("Center"));
    const MapSurroundings& around = editor.pictures().surroundings();
    ASSERT_FALSE(around.isEmpty());
    EXPECT_EQ(around.cells().size(), size_t(10 * 9 - 4 * 3));
    const QByteArray rom = editor.session().rom().bytes();
    struct Case {
        const char* neighbour;
        int start;   // of its cells
        int width;   // in blocks
        QPoint from; // its top-left corner, in Center's cells
    };
    const Case cases[] = {
        {"Up", 0x1100, 3, {1, -2}},
        {"Down", 0x1200, 4, {0, 3}},
        {"Left", 0x1300, 2, {-2, 0}},
        {"Right", 0x1400, 2, {4, -1}},
    };
    int covered = 0;
    for (const MapSurroundings::Cell& cell : around.cells()) {
        if (cell.neighbour < 0) {
            EXPECT_EQ(cell.slot, 6) << "the border block 7";
            continue;
        }
        const QString name = around.names()[cell.neighbour];
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const Case& c) { return name == c.neighbour; });
        ASSERT_NE(c, std::end(cases));
        EXPECT_EQ(cell.neighbourCell, cell.at - c->from) << name.toStdString();
        const int value = static_cast<std::uint8_t>(
            rom[c->start + cell.neighbourCell.y() * c->width + cell.neighbourCell.x()]);
        EXPECT_EQ(cell.slot, value - 1) << name.toStdString();
        ++covered;
    }
    // All of Up's 3 x 2, Down's 4 x 2, Left's 2 x 3 and Right's 2 x 4 lie in the ring.
    EXPECT_EQ(covered, 6 + 8 + 6 + 8);
    EXPECT_EQ(around.cellAt({0, 0}), nullptr);
    EXPECT_EQ(around.cellAt({-4, 0}), nullptr);

    // Drawn at 100 %, a ring cell shows its block under the shade.
    const int margin = surroundingsMargin(around, 1.0);
    EXPECT_EQ(margin, 3 * 64);
    QImage drawn(10 * 64, 9 * 64, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    drawSurroundings(painter, around, editor.pictures().blockImages(), drawn.rect(), 1.0);
    painter.end();
    const MapSurroundings::Cell* left = around.cellAt({-1, 1});
    ASSERT_NE(left, nullptr);
    const QRgb block = editor.pictures().blockImages().image(1, left->slot)->pixel(20, 20);
    const QRgb shown = drawn.pixel((-1 + 3) * 64 + 20, (1 + 3) * 64 + 20);
    const double keep = 1.0 - qAlpha(kSurroundingsShade) / 255.0;
    EXPECT_NEAR(qRed(shown), qRed(block) * keep, 2);
    EXPECT_NEAR(qGreen(shown), qGreen(block) * keep, 2);
    EXPECT_NEAR(qBlue(shown), qBlue(block) * keep, 2);

    // A map without neighbours, and the setting turned off, have no ring.
    ASSERT_TRUE(editor.session().chooseMap("Alone"));
    EXPECT_TRUE(editor.pictures().surroundings().isEmpty());
    ASSERT_TRUE(editor.session().chooseMap("Center"));
    editor.session().setShowNeighbours(false);
    EXPECT_TRUE(editor.pictures().surroundings().isEmpty());
    editor.session().setShowNeighbours(true);
    EXPECT_FALSE(editor.pictures().surroundings().isEmpty());
}
