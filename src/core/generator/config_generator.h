#pragma once

#include "core/generator/game_rom.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace tarnwick {

class Config;

// A file of a generated configuration: its name relative to the data folder ("/" between
// folders) and its bytes.
struct GeneratedFile {
    QString name;
    QByteArray content;
};

// What a folder already holds that a new configuration keeps.
struct GeneratorOptions {
    QString grid = QStringLiteral("0"); // "Grid" of the "Settings" section of Pokémons.ini
    bool writeFlagDescriptions = true;  // false when HideShow.ini exists and is kept
    // The user's reserved room ("Room…" keys of the settings), kept as they were.
    QList<std::pair<QString, QString>> room;
};

// A configuration made from a Gold, Silver or Crystal ROM: the six INI files and a tile sheet per
// used tileset, ready to be written, and what was found on the way.
struct GeneratedConfig {
    gamerom::Identity identity;
    std::vector<GeneratedFile> files;
    QStringList warnings; // maps or tables left out, and why
    int groups = 0;
    int categories = 0;
    int maps = 0;
    int tilesets = 0;
    int encounterMaps = 0;
};

// A map joined at one edge, as the map's attributes give it.
struct RomConnection {
    int group = 0; // 0: none
    int number = 0;
    int offset = 0; // in blocks along the edge, as MapConnection keeps it
};

// A map of the ROM as the game's tables describe it.
struct RomMap {
    int group = 0;  // from 1
    int number = 0; // from 1 within its group
    QString name;   // place and role: "NEW BARK TOWN", "NEW BARK TOWN · lab", "ROUTE 29 · gate"
    QString landmark;
    int tileset = 0; // the game's tileset id
    int environment = 0;
    int music = 0;
    const GameLayout* layout = &goldSilverLayout(); // the game it is a map of
    std::int64_t blocks = 0;                        // file offset of the first cell
    int width = 0;
    int height = 0;
    std::int64_t warps = 0; // file offsets of the first record of each event table
    std::int64_t signposts = 0;
    std::int64_t people = 0;
    int warpCount = 0;
    int signpostCount = 0;
    int personCount = 0;
    std::array<RomConnection, 4> connections; // north, south, west, east
    int border = 0;                           // the block beyond the edges
    QString problem;                          // why the map cannot be used; empty when it can
};

struct RomMaps {
    int groups = 0;
    std::vector<RomMap> maps; // in group and map order, the unusable ones included
};

// Whether the map is a town or route outside (it comes first in its category): a town or route
// with one of the town and route tilesets.
bool isOutdoorMap(const RomMap& map);
// What a map is in its place, from its music, tileset and environment ("gym", "lab", "gate",
// "Pokémon Center 1F"); empty for a town or route outside and for a map that is what its place
// is ("SPROUT TOWER").
QString mapRole(const RomMap& map);
// Names every map by its place and role, numbered where a place has several of a role, so that
// every name is unique (letter case aside).
void nameMaps(std::vector<RomMap>& maps);

// Whether reading the maps also names them (by landmark and role); a caller that looks only at
// where the maps lie skips the landmarks' text, and the maps' names and landmarks stay empty.
enum class RomMapNames { Read, Skip };

// Reads the map groups, the maps and their events from the tables of a game with `layout`. A
// table that cannot be read at all gives a text saying which and why.
std::variant<RomMaps, QString> readRomMaps(const QByteArray& rom, const GameLayout& layout,
                                           RomMapNames names = RomMapNames::Read);

// Steps reported while generating: how far (0 to 100) and a line saying what was done.
using GeneratorProgress = std::function<void(int percent, const QString& line)>;

// Makes the whole configuration from the ROM's bytes. A ROM that is not an English Gold, Silver
// or Crystal, or whose tables cannot be read, gives a text saying what was found; a map or tileset
// whose data lies outside the ROM or does not expand is left out with a warning naming it.
std::variant<GeneratedConfig, QString> generateConfig(const QByteArray& rom,
                                                      const GeneratorOptions& options,
                                                      const GeneratorProgress& progress = {});

// What `folder` holds that a configuration keeps: the grid setting and the flag descriptions.
GeneratorOptions existingOptions(const QDir& folder);

// Entries of `folder` that a generated configuration does not write (the six INI files in any
// letter case and the "Tiles" folder with its tile sheets are its own), as relative names.
QStringList foreignEntries(const QDir& folder);

// The entries named one after another: at most eight, then how many more.
QString entryList(const QStringList& entries, const QString& separator = QStringLiteral(", "));

// Writes every file of the configuration into `folder` (made when missing): all of them into a
// staging folder inside it first, then each renamed over its target. On any failure the folder
// is left as it was and the returned text says why. `protectedFile` (the ROM) is never
// overwritten: a folder where it lies under the name of a generated file is refused.
std::optional<QString> writeGeneratedConfig(const QDir& folder, const GeneratedConfig& config,
                                            const QString& protectedFile = {});

// The one-line summary of a generated configuration.
QString generatedSummary(const GeneratedConfig& config, const QString& folder);

// Whether a configuration is one for this ROM: true when some of its map records start where
// one of the ROM's maps keeps its cells. Stops at the first such record.
bool configurationFitsRom(const RomMaps& maps, Config& config);

// The command line's "--generate-config FOLDER ROM": reads the ROM file, writes its
// configuration into the folder (refusing one that holds files of others) and reports a line
// per step through `out` and what went wrong through `error`. Returns the exit status.
int generateConfigCommand(const QString& folder, const QString& romPath,
                          const std::function<void(const QString&)>& out,
                          const std::function<void(const QString&)>& error);

} // namespace tarnwick
