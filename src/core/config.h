#pragma once

#include "core/ini_file.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarnwick {

struct MapRecord {
    std::int32_t startOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileset = 0;
    QString comment;
};

struct TilesetRecord {
    std::int32_t blockCount = 0;
    std::int32_t blockTableOffset = 0;
    QString tileSheetFile; // as written in the file, relative to the data folder
};

struct EventLocation {
    std::int32_t warpCount = 0;
    std::int32_t warpOffset = 0;
    std::int32_t signpostCount = 0;
    std::int32_t signpostOffset = 0;
    std::int32_t personCount = 0;
    std::int32_t personOffset = 0;
};

// The six configuration files of the data folder by role. Every INI key the program uses is
// spelled here and nowhere else.
class Config {
public:
    explicit Config(const QDir& dataFolder);

    const QDir& dataFolder() const { return folder_; }

    IniFile& mainIni() { return main_; }
    IniFile& mapsIni() { return maps_; }
    IniFile& tilesetsIni() { return tilesets_; }
    IniFile& pokemonIni() { return pokemon_; }
    IniFile& eventsIni() { return events_; }
    IniFile& hideShowIni() { return hideShow_; }

    // Category names (section names of Main.Ini) in file order.
    QStringList categories() const;
    // Map names of a category: N = number of keys; the values of keys "1" to "N", empty ones
    // included.
    QStringList categoryMaps(const QString& category) const;
    MapRecord mapRecord(const QString& mapName) const;
    TilesetRecord tilesetRecord(std::int32_t tileset) const;
    std::int32_t encounterAddress(const QString& mapName) const;
    EventLocation eventLocation(const QString& mapName) const;
    // Writes the six keys of a map's event table location, counts before offsets, in decimal.
    // Returns false (with the INI file's error text) when the file refused the write.
    bool setEventLocation(const QString& mapName, const EventLocation& location);
    // 256 entries: the description of flag i, or i in decimal when it has none.
    QStringList flagDescriptions() const;
    // The hint shown for a tried map.
    QString testingMapHint() const;

    bool grid() const;
    // Returns false (with the INI file's error text) when the file refused the write.
    bool setGrid(bool on);

private:
    QDir folder_;
    IniFile main_;
    IniFile maps_;
    IniFile tilesets_;
    IniFile pokemon_;
    IniFile events_;
    IniFile hideShow_;
};

// Finds `relativePath` below `folder` the way a file written on Windows names it: "\" separates
// folders, and where the file system tells letter case apart, a name that differs from the file
// on disk only in case still finds it. Returns the path to use (the plain join when nothing
// matches).
QString resolveDataPath(const QDir& folder, const QString& relativePath);

} // namespace tarnwick
