#pragma once

#include "core/world/world_layout.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <functional>
#include <variant>

namespace tarnwick {

class RomSession;

// The commands that work on a data folder and a ROM without a window. Each prints a line per
// result to `out` and problems to `error`, writes nothing but its named output, and returns the
// exit status: 0 done, 1 the work found or met a problem, 2 bad input (an unknown map, a file
// where a folder is needed…).
using Lines = std::function<void(const QString&)>;

// --list-maps: "category<TAB>map" a line, or with `json` one array of objects.
int listMapsCommand(const QDir& dataFolder, bool json, const Lines& out, const Lines& error);

struct RenderOptions {
    bool events = false; // the event view's picture, icons on the map
    bool grid = false;
    int percent = 100; // one of the view's zoom steps
};
// --render MAP --out FILE.png: the map as the map view (or the event view) draws it.
int renderCommand(const QDir& dataFolder, const QString& romPath, const QString& map,
                  const QString& outFile, const RenderOptions& options, const Lines& out,
                  const Lines& error);
// --render-all DIR: every map of the catalogue as DIR/<map name>.png.
int renderAllCommand(const QDir& dataFolder, const QString& romPath, const QString& folder,
                     const RenderOptions& options, const Lines& out, const Lines& error);
// A map name as a file name: characters a file name cannot hold (on any system) become "_".
QString pictureFileName(const QString& map);

// One picture of the world: a group of maps joined by their connections, each drawn at its
// place as the map view draws it.
struct WorldPicture {
    QString file; // the first map's name as a file name
    QList<WorldGroup::Placed> maps;
    QImage image;
};
// Draws every group of connected maps of the session's catalogue at the zoom (percent); maps
// left out, or that cannot be drawn, are named through `warning`.
std::variant<QList<WorldPicture>, QString> drawWorld(RomSession& session, int percent,
                                                     const Lines& warning);
// world.json: {"pictures": [{"file": …, "maps": [{"name": …, "x": …, "y": …}, …]}, …]}, the
// places in blocks.
QByteArray worldJson(const QList<WorldPicture>& pictures);
// --render-world DIR: a PNG per group of connected maps, and world.json, into DIR.
int renderWorldCommand(const QDir& dataFolder, const QString& romPath, const QString& folder,
                       int percent, const Lines& out, const Lines& error);

// --check: every map, tileset, event table and encounter table of the catalogue against the
// ROM, a line for each that does not fit; 1 when any does not.
int checkCommand(const QDir& dataFolder, const QString& romPath, const Lines& out,
                 const Lines& error);

// --room: the free bytes of each bank and the tables this program placed there, a line each.
int roomCommand(const QDir& dataFolder, const QString& romPath, const Lines& out,
                const Lines& error);

} // namespace tarnwick
