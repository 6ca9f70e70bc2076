/*
 * Reads the data folder's six INI files by role through IniFile and turns their sections into
 * plain records: map, tileset, event location, encounter address, flag descriptions and the grid
 * setting. The constructor binds each file name once, looking past letter case on disk, so later
 * reads and writes go to whichever spelling is found then. The readers go through IniSection with
 * the key constants below, and the two setters write back through IniFile, which keeps its error
 * text when a write is refused. resolveDataPath applies the same case-blind lookup, one component
 * at a time, to paths written inside the files.
 */
#include "core/config.h"

#include <QFileInfo>

namespace tarnwick {

namespace {

// The data files come from a system that ignores letter case; keep finding them where it
// matters (e.g. "MAPS.INI" unpacked from an archive).
QString bindFile(const QDir& folder, const QString& name) {
    // The exact name is tried first, so the directory is listed only when that spelling is absent.
    const QString exact = folder.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Entries come sorted by name, so when several differ only in case, the first of them in that
    // order is bound.
    for (const QString& entry : entries) {
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // With no match the exact path is still returned, spelled as given here.
    return exact;
}

// Keys as the readers spell them; the files may hold any letter case.
const QString kStartOffset = QStringLiteral("Start offset");
const QString kWarps = QStringLiteral("Warps");
const QString kWarpOffset = QStringLiteral("Warp offset");
// Reads and setEventLocation's writes use these same constants, so both stay on one key spelling
// whatever case the file uses.
const QString kSignposts = QStringLiteral("Singposts");
const QString kSignpostOffset = QStringLiteral("Singpost offset");
const QString kPeople = QStringLiteral("Peoples");
const QString kPersonOffset = QStringLiteral("People offset");

} // namespace

// Each file is bound only here. A file that appears later under another case spelling is not seen
// by this Config.
Config::Config(const QDir& dataFolder)
    : folder_(dataFolder), main_(bindFile(dataFolder, QStringLiteral("Main.Ini"))),
      maps_(bindFile(dataFolder, QStringLiteral("Maps.Ini"))),
      tilesets_(bindFile(dataFolder, QStringLiteral("Tilesets.ini"))),
      pokemon_(bindFile(dataFolder, QStringLiteral("Pok\u00E9mons.ini"))),
      events_(bindFile(dataFolder, QStringLiteral("Events.ini"))),
      hideShow_(bindFile(dataFolder, QStringLiteral("HideShow.ini"))) {}

QStringList Config::categories() const {
    return main_.sectionNames();
}

QStringList Config::categoryMaps(const QString& category) const {
    // Every key counts, but only "1" to "N" are read: a gap gives an empty entry.
    const IniSection section = main_.readSection(category);
    // Example: keys "1", "2" and "5" give a count of 3. The values of "1", "2" and "3" are read,
    // the third is empty, and "5" is never read.
    const qsizetype count = section.keyNames().size();
    QStringList maps;
    maps.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        maps.append(section.readString(QString::number(i)));
    return maps;
}

MapRecord Config::mapRecord(const QString& mapName) const {
    const IniSection section = maps_.readSection(mapName);
    MapRecord record;
    record.startOffset = section.readInteger(kStartOffset);
    record.width = section.readInteger(QStringLiteral("X size"));
    record.height = section.readInteger(QStringLiteral("Y size"));
    record.tileset = section.readInteger(QStringLiteral("Tileset"));
    record.comment = section.readString(QStringLiteral("Comment"));
    return record;
}

TilesetRecord Config::tilesetRecord(std::int32_t tileset) const {
    const IniSection section = tilesets_.readSection(QString::number(tileset));
    TilesetRecord record;
    record.blockCount = section.readInteger(QStringLiteral("Blocks"));
    record.blockTableOffset = section.readInteger(kStartOffset);
    record.tileSheetFile = section.readString(QStringLiteral("Tiles"));
    return record;
}

std::int32_t Config::encounterAddress(const QString& mapName) const {
    return pokemon_.readInteger(mapName, kStartOffset);
}

EventLocation Config::eventLocation(const QString& mapName) const {
    const IniSection section = events_.readSection(mapName);
    EventLocation location;
    location.warpOffset = section.readInteger(kWarpOffset);
    location.warpCount = section.readInteger(kWarps);
    location.signpostCount = section.readInteger(kSignposts);
    location.signpostOffset = section.readInteger(kSignpostOffset);
    location.personCount = section.readInteger(kPeople);
    location.personOffset = section.readInteger(kPersonOffset);
    return location;
}

// All six values are written in decimal, counts before offsets, whatever form the file held
// before.
bool Config::setEventLocation(const QString& mapName, const EventLocation& location) {
    return events_.writeStrings(mapName,
                                {{kWarps, QString::number(location.warpCount)},
                                 {kWarpOffset, QString::number(location.warpOffset)},
                                 {kSignposts, QString::number(location.signpostCount)},
                                 {kSignpostOffset, QString::number(location.signpostOffset)},
                                 {kPeople, QString::number(location.personCount)},
                                 {kPersonOffset, QString::number(location.personOffset)}});
}

QStringList Config::flagDescriptions() const {
    const IniSection section = hideShow_.readSection(QStringLiteral("Hidden/shown"));
    QStringList flags;
    flags.reserve(256);
    // Example: a section that holds only "3=Rival" gives "0", "1", "2", "Rival", "4" and so on up
    // to "255".
    for (int flag = 0; flag < 256; ++flag) {
        const QString number = QString::number(flag);
        const QString description = section.readString(number);
        flags.append(description.isEmpty() ? number : description);
    }
    return flags;
}

QString Config::testingMapHint() const {
    // The section and the key share the name "Testing map".
    return maps_.readString(QStringLiteral("Testing map"), QStringLiteral("Testing map"));
}

bool Config::grid() const {
    return pokemon_.readBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

bool Config::setGrid(bool on) {
    return pokemon_.writeBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}

QString resolveDataPath(const QDir& folder, const QString& relativePath) {
    QString path = relativePath;
    path.replace(u'\\', u'/');
    // Backslashes are turned into slashes first, so "\data" also counts as absolute and starts at
    // the file system root instead of `folder`.
    const bool absolute = path.startsWith(u'/');
    QDir current = absolute ? QDir::root() : folder;
    QStringList resolved;
    bool onDisk = true; // false once a component is missing: nothing below it can match
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        QString name = component;
        // The directory is listed only for a component that is missing under its own spelling.
        // Once one cannot be matched, the later components are appended unchanged and no more
        // listings are read.
        if (onDisk && !QFileInfo::exists(current.filePath(component))) {
            onDisk = false;
            const QStringList entries = current.entryList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString& entry : entries) {
                // The first case-blind match in name order wins.
                if (QString::compare(entry, component, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    onDisk = true;
                    break;
                }
            }
        }
        resolved.append(name);
        if (onDisk)
            current.setPath(current.filePath(name));
    }
    const QString joined = resolved.join(u'/');
    // Example: "TILES\Grass.png" under /d, where /d/tiles/grass.png exists, gives
    // /d/tiles/grass.png. With no tiles folder it gives /d/TILES/Grass.png.
    return absolute ? u'/' + joined : folder.filePath(joined);
}

} // namespace tarnwick
