#pragma once

#include "core/config/ini_file.h"
#include "core/rom/rom_room.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// The edges of a map, in the order the game keeps its connections.
enum class Side { North, South, West, East };
inline constexpr std::array<Side, 4> kSides = {Side::North, Side::South, Side::West, Side::East};
// "North", "South", "West", "East": the key of the connected map's name ("… Offset" for where
// it lies).
QString sideName(Side side);

// A map joined to another at one edge: the neighbour's name, and where its left edge (north,
// south) or top edge (west, east) lies, in blocks from this map's left or top edge.
struct MapConnection {
    QString map;
    std::int32_t offset = 0;
    bool exists() const { return !map.isEmpty(); }
};

struct MapRecord {
    std::int32_t startOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileset = 0;
    QString comment;
    // Where a Gold or Silver game keeps the map: its group and its number in the group, from 1
    // ("Group" and "Number", or as a generated Comment says them: "…, group 24, map 7"). Zero
    // when the record says neither.
    std::int32_t group = 0;
    std::int32_t number = 0;
    // The maps joined at each edge, indexed by Side ("North", "North Offset", …); none in a
    // folder without the keys.
    std::array<MapConnection, 4> connections{};
    // The block the game shows beyond the edges where no neighbour is ("Border", a cell value);
    // 0 when the record has none.
    std::int32_t border = 0;
    const MapConnection& connection(Side side) const {
        return connections[static_cast<size_t>(side)];
    }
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
    // Set by this program, absent from older folders: the tables lie in room it gave them, and
    // where the one-byte script that does nothing lies that its new events run (0: none).
    bool placed = false;
    std::int32_t endScript = 0;
    friend bool operator==(const EventLocation&, const EventLocation&) = default;
};

// The fields of a map record as the Ini editor shows them: the start offset as hexadecimal
// digits (written back after a "$", unchecked), the rest as numbers and text.
struct MapFields {
    QString name;
    QString startAddress;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::int32_t tileset = 1;
    QString comment;
};

// The fields of an event entry as the Ini editor shows them; addresses as hexadecimal digits.
struct EventFields {
    std::int32_t warps = 0;
    std::int32_t signposts = 0;
    std::int32_t people = 0;
    QString warpAddress;
    QString signpostAddress;
    QString personAddress;
};

// The six configuration files of the data folder by role. Every INI key the program uses is
// spelled here and nowhere else.
class Config {
public:
    // The six files of the folder on the disk, or in `storage` when one is given.
    explicit Config(const QDir& dataFolder, std::shared_ptr<IniStorage> storage = nullptr);

    const QDir& dataFolder() const { return folder_; }
    // Reads and writes the six files of another folder from now on.
    void setDataFolder(const QDir& dataFolder) { *this = Config(dataFolder, storage_); }

    IniFile& mainIni() { return main_; }
    IniFile& mapsIni() { return maps_; }
    IniFile& tilesetsIni() { return tilesets_; }
    IniFile& pokemonIni() { return pokemon_; }
    IniFile& eventsIni() { return events_; }
    IniFile& hideShowIni() { return hideShow_; }
    const IniFile& tilesetsIni() const { return tilesets_; }

    // Category names (section names of Main.Ini) in file order.
    QStringList categories() const;
    // Map names of a category: N = number of keys; the values of keys "1" to "N", empty ones
    // included.
    QStringList categoryMaps(const QString& category) const;
    MapRecord mapRecord(const QString& mapName) const;
    // Where a map is listed: the first category (in file order) naming it, ignoring letter case
    // as section names do, and the name as that category spells it. Nullopt when no category
    // lists it.
    struct MapPlace {
        QString category;
        QString map;
    };
    std::optional<MapPlace> findMap(const QString& mapName) const;
    // Every map the categories list, once each (names ignore letter case, as sections do), with
    // the category that lists it first, in file order.
    QList<MapPlace> catalogueMaps() const;
    TilesetRecord tilesetRecord(std::int32_t tileset) const;
    std::int32_t encounterAddress(const QString& mapName) const;
    EventLocation eventLocation(const QString& mapName) const;
    // Writes the six keys of a map's event table location, counts before offsets, in decimal,
    // and after them "Placed" and "End Script" where they are set or were before.
    // Returns false (with the INI file's error text) when the file refused the write.
    bool setEventLocation(const QString& mapName, const EventLocation& location);
    // The ranges the user reserved as room in the ROM ("Room…" keys of the settings, each
    // "START-END" in hexadecimal, END included); texts of another form are left out.
    std::vector<RomRange> reservedRoom() const;
    // Every table the configuration describes: each map's blocks and event tables, each wild
    // Pokémon table, each tileset's block table, each shared script of new events.
    std::vector<KnownTable> knownTables() const;
    // 256 entries: the description of flag i, or i in decimal when it has none.
    QStringList flagDescriptions() const;
    // The hint shown for a tried map.
    QString testingMapHint() const;

    // The Ini editor's operations. Each write goes to its file at once, in one write; they
    // return false with the file's error text (errorString of that file) when it is refused.
    QStringList mapNames() const { return maps_.sectionNames(); }
    QStringList eventEntryNames() const { return events_.sectionNames(); }
    QStringList encounterEntryNames() const { return pokemon_.sectionNames(); }
    // Erases the category `oldName` and writes `contents` under keys 1 to N of `newName`; a
    // category without contents is thus removed.
    bool saveCategory(const QString& oldName, const QString& newName, const QStringList& contents);
    bool deleteCategory(const QString& name) { return main_.eraseSection(name); }
    // The map record of `name` as the editor's fields show it: the start offset in the hex form,
    // sizes and tileset brought into 1 to 60.
    MapFields mapFields(const QString& name) const;
    // Erases the record `oldName` and writes the fields under their name, "Start Offset" as "$"
    // and the field's text, followed by every other key the record had (group, number,
    // connections), as they were. A new name is also written into the connection keys of the
    // maps that named the old one.
    bool saveMapRecord(const QString& oldName, const MapFields& fields);
    // Writes a new record, "Start Offset" in decimal. Returns the refusal when the start address
    // is not one to eight hexadecimal digits ("'$…' is not a valid integer value"); nothing is
    // written then.
    std::optional<QString> newMapRecord(const MapFields& fields);
    bool deleteMapRecord(const QString& name) { return maps_.eraseSection(name); }
    // An event entry as the editor's fields show it: counts brought into 0 to 255, addresses in
    // the hex form.
    EventFields eventFields(const QString& name) const;
    // Erases the entry and writes the counts in decimal, then the addresses as "$" and text.
    bool saveEventEntry(const QString& name, const EventFields& fields) {
        return moveEventEntry(name, name, fields);
    }
    // Erases the entry `oldName` and writes the fields as the entry `newName`, in one write.
    bool moveEventEntry(const QString& oldName, const QString& newName, const EventFields& fields);
    // An entry's keys and values exactly as the file has them, and writing them back in place of
    // the entry `erased`: how a move is undone when the next write of an operation fails.
    QList<std::pair<QString, QString>> eventEntryText(const QString& name) const;
    bool restoreEventEntry(const QString& erased, const QString& name,
                           const QList<std::pair<QString, QString>>& entries) {
        return events_.replaceSection(erased, name, entries);
    }
    bool deleteEventEntry(const QString& name) { return events_.eraseSection(name); }
    // The encounter entry's "Start Offset" in the hex form; written back as "$" and the text,
    // keeping the section's other keys.
    QString encounterAddressText(const QString& name) const;
    bool saveEncounterEntry(const QString& name, const QString& address);
    bool deleteEncounterEntry(const QString& name) { return pokemon_.eraseSection(name); }
    bool setFlagDescription(int flag, const QString& description);

    // The map to show first when nothing else is remembered ("First Map" of the settings;
    // written by the configuration generator, absent from older folders): empty when unset.
    QString firstMap() const;

    bool grid() const;
    // Returns false (with the INI file's error text) when the file refused the write.
    bool setGrid(bool on);

private:
    std::vector<KnownTable> readKnownTables() const;

    QDir folder_;
    std::shared_ptr<IniStorage> storage_;
    IniFile main_;
    IniFile maps_;
    IniFile tilesets_;
    IniFile pokemon_;
    IniFile events_;
    IniFile hideShow_;
    // The known tables, kept while the four files they come from hold the same bytes.
    struct KnownTablesCache {
        std::array<std::shared_ptr<const void>, 4> tokens;
        std::vector<KnownTable> tables;
    };
    mutable std::shared_ptr<KnownTablesCache> knownTables_;
};

// A ROM offset as the Ini editor shows it: upper-case hexadecimal digits without prefix and
// without leading zeros ("0" for zero, eight digits for a negative value).
QString hexForm(std::int32_t value);

// A name as the INI files keep it: without blanks (spaces and tabs) at either end.
QString entryName(const QString& text);

// Why a category or map name cannot be stored (empty, a name the INI format cannot carry: a
// "]", a line break or a leading "[", or characters Windows-1252 has not), or nullopt. `what`
// is "category" or "map".
std::optional<QString> checkEntryName(const QString& name, const QString& what);

// The clipboard text of a map record and its event entry (none: "no events"): 8 or 13 lines,
// each ending in CR LF, the first "Tarnwick Clipboard Data".
QString clipboardText(const MapFields& map, const std::optional<EventFields>& events);
// The lines of a clipboard text, split at CR LF, a lone CR or a lone LF; a text ending in a line
// end has no empty line after it.
QStringList clipboardLines(const QString& text);
inline const QString kClipboardFirstLine = QStringLiteral("Tarnwick Clipboard Data");
inline const QString kClipboardNoEvents = QStringLiteral("no events");

// Finds `relativePath` below `folder` the way a file written on Windows names it: "\" separates
// folders, and where the file system tells letter case apart, a name that differs from the file
// on disk only in case still finds it. Returns the path to use (the plain join when nothing
// matches).
QString resolveDataPath(const QDir& folder, const QString& relativePath);

} // namespace tarnwick
