/*
 * Runs the commands that need no window over a data folder and a ROM: listing the catalogue's
 * maps, drawing one map, every map or each connected group of maps to PNG files, printing the free
 * room of the banks, and checking the catalogue against the ROM. Most commands build a Session,
 * load the ROM through its RomSession, then have the session choose each map and hand back its
 * picture. scaledPicture makes each picture match the view at the zoom, and writeFileSafely writes
 * it. Lines go to `out`, problems to `error`, and the return value is the exit status.
 */
#include "core/commands/headless_commands.h"

#include "core/commands/console_prompter.h"
#include "core/pictures/bitmap_file.h"
#include "core/pictures/tile_sheet.h"
#include "core/rom/map_header.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"
#include "core/session/event_structure.h"
#include "core/session/rom_session.h"
#include "core/session/room_report.h"
#include "core/view/view_drawing.h"
#include "core/view/view_zoom.h"
#include "core/world/world_layout.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <deque>
#include <future>
#include <variant>

namespace tarnwick {

namespace {

// A table of records is read by the game within one 16 KiB bank.
constexpr std::int64_t kBankSize = 0x4000;

// Upper-case hexadecimal with no prefix or padding, as the check's messages print ROM offsets:
// 0x4000 gives "4000".
QString hexOffset(std::int64_t offset) {
    return QString::number(offset, 16).toUpper();
}

// The picture as the view shows it at the zoom.
QImage scaledPicture(const QImage& picture, int percent) {
    // At 100 percent the picture comes back unchanged. Any other zoom is drawn through the view's
    // own scaling, so files match what the view shows.
    if (percent == 100)
        return picture;
    // At 50 percent the scale is 0.5 and the canvas takes viewSize of the picture at that scale.
    // The black fill stays wherever drawScaledPicture paints nothing.
    const double scale = percent / 100.0;
    QImage view(viewSize(picture.size(), scale), QImage::Format_RGB32);
    view.fill(Qt::black);
    QPainter painter(&view);
    drawScaledPicture(painter, picture, view.rect(), scale);
    return view;
}

// The map's picture as the view shows it, or why there is none.
std::variant<QImage, QString> mapPicture(RomSession& session, const QString& map,
                                         const RenderOptions& options) {
    // chooseMap makes the map the session's current one, and the pictures read next belong to it,
    // so it must come first. When it fails, the reason names the map.
    if (!session.chooseMap(map))
        return QStringLiteral("The map \"%1\" cannot be drawn.").arg(map);
    const MapPictures& pictures = session.pictures();
    // The event picture when events are asked for, else the plain map picture; both belong to the
    // map just chosen.
    const QImage& picture = options.events ? pictures.eventPicture() : pictures.mapPicture();
    // A null picture means the map has no cells. It is given back as a reason, not written as an
    // empty file.
    if (picture.isNull())
        return QStringLiteral("The map \"%1\" has no cells, so there is no picture.").arg(map);
    return picture;
}

// Writes a picture as a PNG file at the zoom; returns why it could not.
std::optional<QString> writePicture(const QImage& picture, int percent, const QString& path) {
    // Scales, encodes as PNG and writes. Whatever writeFileSafely reports comes back as it is, and
    // nullopt means the file was written. renderAllCommand runs this through std::async, which
    // takes its own copies of the arguments.
    return writeFileSafely(path, encodeSmallPng(scaledPicture(picture, percent)));
}

// Members are built in declaration order, and RomSession takes the config and the prompter, so
// both are declared before it. ConsolePrompter keeps references to `out` and `error`, so the
// caller's Lines must outlive the Session.
struct Session {
    Config config;
    ConsolePrompter prompter;
    RomSession rom;
    Session(const QDir& folder, const Lines& out, const Lines& error)
        : config(folder), prompter(out, error), rom(config, prompter) {}
};

// What the commands that write into a folder check first: the folder is not a file, the ROM
// loads, the folder is there (made when missing). The exit status when one fails.
std::optional<int> openOutputFolder(Session& session, const QString& romPath, const QString& folder,
                                    const Lines& error) {
    // An existing file or other non-folder is refused with 2. A missing path passes and is made
    // below.
    if (fileKind(folder) == FileKind::RegularFile || fileKind(folder) == FileKind::Other) {
        error(QStringLiteral("\"%1\" is not a folder.").arg(displayFileName(folder)));
        return 2;
    }
    // A ROM that does not load gives 1, and no message is added here.
    if (!session.rom.loadRomFile(romPath, false))
        return 1;
    // mkpath also succeeds when the folder already exists, so a folder that is there is kept as it
    // is, with its files.
    if (!QDir().mkpath(folder)) {
        error(QStringLiteral("The folder \"%1\" cannot be made.").arg(displayFileName(folder)));
        return 1;
    }
    // nullopt means all three checks passed and the caller goes on.
    return std::nullopt;
}

// A picture file name for a map that no earlier one of `taken` has (letter case aside): two
// names that differ only in characters a file name cannot hold get numbers.
QString unusedPictureFileName(const QString& map, QSet<QString>& taken) {
    // Names are compared case-folded, so two files never differ only in letter case. Maps "A/B"
    // and "A:B" both give "A_B.png"; the second is then tried as "A:B (2)", which gives "A_B
    // (2).png".
    QString file = pictureFileName(map);
    for (int n = 2; taken.contains(file.toCaseFolded()); ++n)
        file = pictureFileName(QStringLiteral("%1 (%2)").arg(map).arg(n));
    // The chosen name goes into the set, so every later call with the same set passes it over.
    taken.insert(file.toCaseFolded());
    return file;
}

} // namespace

// Reads only the data folder and never opens a ROM. Plain output lists each category's maps in the
// order the config gives, one tab-separated line each.
int listMapsCommand(const QDir& dataFolder, bool json, const Lines& out, const Lines&) {
    Config config(dataFolder);
    if (!json) {
        for (const QString& category : config.categories())
            for (const QString& map : config.categoryMaps(category))
                out(category + QLatin1Char('\t') + map);
        return 0;
    }
    // The three name lists are fetched once before the loop, and each map is then looked up in
    // them without regard to letter case.
    QJsonArray maps;
    const QStringList recorded = config.mapNames();
    const QStringList withEvents = config.eventEntryNames();
    const QStringList withEncounters = config.encounterEntryNames();
    const auto listed = [](const QStringList& names, const QString& name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    for (const QString& category : config.categories())
        for (const QString& name : config.categoryMaps(category)) {
            QJsonObject map{{QStringLiteral("name"), name}, {QStringLiteral("category"), category}};
            // Each group of fields is added only when its list names the map, so a map no ini file
            // records appears with just its name and category.
            if (listed(recorded, name)) {
                const MapRecord record = config.mapRecord(name);
                map.insert(QStringLiteral("startOffset"), record.startOffset);
                map.insert(QStringLiteral("width"), record.width);
                map.insert(QStringLiteral("height"), record.height);
                map.insert(QStringLiteral("tileset"), record.tileset);
            }
            if (listed(withEvents, name)) {
                const EventLocation events = config.eventLocation(name);
                map.insert(QStringLiteral("warpOffset"), events.warpOffset);
                map.insert(QStringLiteral("signpostOffset"), events.signpostOffset);
                map.insert(QStringLiteral("peopleOffset"), events.personOffset);
            }
            if (listed(withEncounters, name))
                map.insert(QStringLiteral("encounterOffset"), config.encounterAddress(name));
            maps.append(map);
        }
    // The whole array goes out as one string; trimmed drops the newline that toJson puts at the
    // end.
    out(QString::fromUtf8(QJsonDocument(maps).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

// Checks run in order: a category lists the map (2), the output is not a folder (2), the ROM loads
// (1), then the picture is drawn and written (1 when either fails).
int renderCommand(const QDir& dataFolder, const QString& romPath, const QString& map,
                  const QString& outFile, const RenderOptions& options, const Lines& out,
                  const Lines& error) {
    Session session(dataFolder, out, error);
    // The place's own map name, not the argument, is what gets drawn below.
    const std::optional<Config::MapPlace> place = session.config.findMap(map);
    if (!place) {
        error(QStringLiteral("No category of %1 lists the map \"%2\".")
                  .arg(QDir::toNativeSeparators(session.config.mainIni().path()), map));
        return 2;
    }
    // Only a path that already is a folder or something else is refused; a missing path or an
    // existing file goes on to be written.
    if (fileKind(outFile) == FileKind::Folder || fileKind(outFile) == FileKind::Other) {
        error(QStringLiteral("\"%1\" is not a file.").arg(displayFileName(outFile)));
        return 2;
    }
    if (!session.rom.loadRomFile(romPath, false))
        return 1;
    // The grid option reaches the picture only through the session, so it is set before the map is
    // chosen.
    session.rom.showGrid(options.grid);
    const auto picture = mapPicture(session.rom, place->map, options);
    // Either the reason there is no picture or whatever the write reports; both end the same way,
    // with status 1.
    std::optional<QString> problem =
        std::get_if<QString>(&picture)
            ? std::get<QString>(picture)
            : writePicture(std::get<QImage>(picture), options.percent, outFile);
    if (problem) {
        error(*problem);
        return 1;
    }
    out(QStringLiteral("Wrote %1.").arg(displayFileName(outFile)));
    return 0;
}

QString pictureFileName(const QString& map) {
    QString name = map;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // An empty name, "." or ".." would name no file or a folder, so each becomes "_", giving
    // "_.png".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name + QStringLiteral(".png");
}

// Prepares the output folder as renderWorldCommand does, then goes through the catalogue in order.
// A map that cannot be drawn counts as failed while the rest go on, and the status is 1 when any
// failed.
int renderAllCommand(const QDir& dataFolder, const QString& romPath, const QString& folder,
                     const RenderOptions& options, const Lines& out, const Lines& error) {
    Session session(dataFolder, out, error);
    if (const auto status = openOutputFolder(session, romPath, folder, error))
        return *status;
    session.rom.showGrid(options.grid);
    const QList<Config::MapPlace> maps = session.config.catalogueMaps();
    // The case-folded file names already chosen, so no two maps share a file.
    QSet<QString> written;
    int failed = 0;
    int done = 0;
    // The pictures are drawn here, one map after the other, and compressed and written by
    // other threads meanwhile; the lines come in the catalogue's order.
    struct Pending {
        QString file;
        // Yields what writePicture returns; get() waits for its thread to finish.
        std::future<std::optional<QString>> written;
    };
    std::deque<Pending> pending;
    // `done` counts reports, not maps started, so the [n/total] numbers rise one by one in
    // catalogue order.
    const auto report = [&](const QString& file, const std::optional<QString>& problem) {
        ++done;
        if (problem) {
            error(QStringLiteral("[%1/%2] %3").arg(done).arg(maps.size()).arg(*problem));
            ++failed;
        } else {
            out(QStringLiteral("[%1/%2] %3").arg(done).arg(maps.size()).arg(file));
        }
    };
    // Waits for the oldest write and reports it. Taking from the front keeps the lines in the
    // order the maps were drawn.
    const auto finishOldest = [&] {
        Pending oldest = std::move(pending.front());
        pending.pop_front();
        report(oldest.file, oldest.written.get());
    };
    // At most this many writes are pending at once, and never fewer than 2: when idealThreadCount
    // gives 8, the loop waits once 8 are pending, and when it gives 1, two writes still overlap.
    const int inFlight = std::max(2, QThread::idealThreadCount());
    for (const Config::MapPlace& place : maps) {
        // The file name is taken even for a map that then fails, so which maps draw does not
        // change the later maps' names.
        const QString file = unusedPictureFileName(place.map, written);
        const QString path = QDir(folder).filePath(file);
        // Drawing goes through the session's one current map, so it happens here, one map at a
        // time; only the finished image goes to another thread.
        const auto picture = mapPicture(session.rom, place.map, options);
        if (const QString* problem = std::get_if<QString>(&picture)) {
            // Earlier writes are reported before this failure, so the numbered lines stay in
            // catalogue order.
            while (!pending.empty())
                finishOldest();
            report(file, *problem);
            continue;
        }
        // std::async takes copies of the image and the path, so the task has its own while this
        // loop chooses the next map.
        pending.push_back({file, std::async(std::launch::async, writePicture,
                                            std::get<QImage>(picture), options.percent, path)});
        // Once the cap is reached, the oldest write is awaited before the next map is drawn.
        while (int(pending.size()) >= inFlight)
            finishOldest();
    }
    // Writes still running when the catalogue ends are awaited and reported before the summary.
    while (!pending.empty())
        finishOldest();
    out(QStringLiteral("Drew %1 of %2 maps into %3.")
            .arg(maps.size() - failed)
            .arg(maps.size())
            .arg(QDir::toNativeSeparators(displayFileName(folder))));
    // With 40 maps and 3 failures the summary says "Drew 37 of 40 maps" and the status is 1.
    return failed > 0 ? 1 : 0;
}

std::variant<QList<WorldPicture>, QString> drawWorld(RomSession& session, int percent,
                                                     const Lines& warning) {
    // The layout's warnings are passed on before any map is drawn.
    const WorldLayout layout = layOutWorld(worldMaps(session.config()));
    for (const QString& line : layout.warnings)
        warning(line);
    const double scale = percent / 100.0;
    // Places in the layout are counted in blocks; times the block size they become pixels at full
    // size, before the zoom is applied.
    const int block = BlockImageCache::kBlockSize;
    QList<WorldPicture> pictures;
    QSet<QString> names;
    for (const WorldGroup& group : layout.groups) {
        WorldPicture picture;
        // Each group is named after its first map. The one set of names across all groups keeps
        // two groups from sharing a file.
        picture.file = unusedPictureFileName(group.maps.first().name, names);
        picture.maps = group.maps;
        // Each map is drawn as the view draws it at the zoom, at its place: its corner is where
        // the view would put the corner of a picture of all of them.
        picture.image = QImage(viewSize(group.size * block, scale), QImage::Format_RGB32);
        // Black stays where no map covers the group's rectangle and where a map could not be
        // drawn.
        picture.image.fill(Qt::black);
        QPainter painter(&picture.image);
        for (const WorldGroup::Placed& map : group.maps) {
            // Default options mean the plain map picture, never the event picture.
            const auto drawn = mapPicture(session, map.name, {});
            if (const QString* problem = std::get_if<QString>(&drawn)) {
                // A map that cannot be drawn is named as a warning and leaves its area black; the
                // group is still drawn and returned.
                warning(*problem);
                continue;
            }
            const QImage scaled = scaledPicture(std::get<QImage>(drawn), percent);
            // The corner and the picture both go through the view's rounding, viewLength and
            // scaledPicture, so neighbouring maps meet where the view would put them: a map 3
            // blocks across starts at viewLength of 3 blocks' pixels at the scale.
            painter.drawImage(QPoint(viewLength(map.blocks.x() * block, scale),
                                     viewLength(map.blocks.y() * block, scale)),
                              scaled);
        }
        // The painter is ended before the picture is moved into the list, so nothing still paints
        // into the image.
        painter.end();
        pictures.append(std::move(picture));
    }
    return pictures;
}

// Places are written in blocks, not pixels, so the file is the same at every zoom.
QByteArray worldJson(const QList<WorldPicture>& pictures) {
    QJsonArray list;
    for (const WorldPicture& picture : pictures) {
        QJsonArray maps;
        for (const WorldGroup::Placed& map : picture.maps)
            maps.append(QJsonObject{{QStringLiteral("name"), map.name},
                                    {QStringLiteral("x"), map.blocks.x()},
                                    {QStringLiteral("y"), map.blocks.y()}});
        list.append(
            QJsonObject{{QStringLiteral("file"), picture.file}, {QStringLiteral("maps"), maps}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("pictures"), list}})
        .toJson(QJsonDocument::Indented);
}

// Everything is drawn before anything is written. The first write that fails stops the command
// with 1, leaving the pictures already written and no world.json.
int renderWorldCommand(const QDir& dataFolder, const QString& romPath, const QString& folder,
                       int percent, const Lines& out, const Lines& error) {
    Session session(dataFolder, out, error);
    if (const auto status = openOutputFolder(session, romPath, folder, error))
        return *status;
    // Warnings go to `out` with a prefix, not to `error`, and do not change the exit status.
    const Lines warning = [&out](const QString& line) { out(QStringLiteral("Warning: ") + line); };
    const auto drawn = drawWorld(session.rom, percent, warning);
    if (const QString* problem = std::get_if<QString>(&drawn)) {
        error(*problem);
        return 1;
    }
    const QList<WorldPicture>& pictures = std::get<QList<WorldPicture>>(drawn);
    for (const WorldPicture& picture : pictures) {
        const QString path = QDir(folder).filePath(picture.file);
        if (auto problem = writeFileSafely(path, encodeSmallPng(picture.image))) {
            error(*problem);
            return 1;
        }
        out(QStringLiteral("%1: %2 maps, %3 x %4 pixels")
                .arg(picture.file)
                .arg(picture.maps.size())
                .arg(picture.image.width())
                .arg(picture.image.height()));
    }
    // world.json is written last, after every picture it names.
    const QString json = QDir(folder).filePath(QStringLiteral("world.json"));
    if (auto problem = writeFileSafely(json, worldJson(pictures))) {
        error(*problem);
        return 1;
    }
    out(QStringLiteral("Drew %1 pictures of the world into %2.")
            .arg(pictures.size())
            .arg(QDir::toNativeSeparators(displayFileName(folder))));
    return 0;
}

// Loads the ROM and prints the room report of the session's event structure, line by line; it
// writes no file.
int roomCommand(const QDir& dataFolder, const QString& romPath, const Lines& out,
                const Lines& error) {
    Session session(dataFolder, out, error);
    if (!session.rom.loadRomFile(romPath, false))
        return 1;
    for (const QString& line : roomReport(EventStructure(session.rom).room()))
        out(line);
    return 0;
}

// Once the ROM loads, every check runs to the end and the problems are gathered. They are then
// printed to `error` with a summary on `out`, and the status is 1 when there is any.
int checkCommand(const QDir& dataFolder, const QString& romPath, const Lines& out,
                 const Lines& error) {
    Session session(dataFolder, out, error);
    Config& config = session.config;
    if (!session.rom.loadRomFile(romPath, false))
        return 1;
    const RomImage& rom = session.rom.rom();
    QStringList problems;
    // True when either value is negative or the range ends past the ROM: a 0x20-byte table at
    // 0x3FFF0 in a 0x40000-byte ROM ends at 0x40010, so it is past.
    const auto past = [&rom](std::int64_t offset, std::int64_t length) {
        return offset < 0 || length < 0 || offset + length > rom.size();
    };

    // The tilesets the maps use, each once.
    QMap<int, QString> tilesets; // number -> first map using it
    const QList<Config::MapPlace> maps = config.catalogueMaps();
    const QStringList recorded = config.mapNames();
    for (const Config::MapPlace& place : maps) {
        const QString& name = place.map;
        // A map that a category lists but that has no record is reported and skipped, since
        // nothing else about it can be read.
        if (!recorded.contains(name, Qt::CaseInsensitive)) {
            problems << QStringLiteral("%1: the category \"%2\" lists it, but Maps.Ini has no "
                                       "record of it.")
                            .arg(name, place.category);
            continue;
        }
        // Whatever the session reports for the map itself is added as given.
        if (auto problem = session.rom.mapProblem(name))
            problems << *problem;
        const MapRecord record = config.mapRecord(name);
        // Only valid tileset numbers are kept, each with the first map that uses it, so each
        // tileset is checked once below and named by that map.
        if (BlockImageCache::validTileset(record.tileset) && !tilesets.contains(record.tileset))
            tilesets.insert(record.tileset, name);

        // Maps with no events entry skip the three table checks.
        if (config.eventEntryNames().contains(name, Qt::CaseInsensitive)) {
            const EventLocation location = config.eventLocation(name);
            const struct {
                EventKind kind;
                const char* what;
                std::int32_t count;
                std::int32_t offset;
            } tables[] = {
                {EventKind::Warp, "warp", location.warpCount, location.warpOffset},
                {EventKind::Signpost, "signpost", location.signpostCount, location.signpostOffset},
                {EventKind::Person, "people", location.personCount, location.personOffset}};
            for (const auto& table : tables) {
                // Widened to 64 bits before the multiply, so a large count cannot overflow it.
                const std::int64_t bytes =
                    std::int64_t{table.count} * EventTables::recordSize(table.kind);
                // At most one line per table: a count out of range is reported alone, and the bank
                // test runs only for a table that lies within the ROM. A table of 0x20 bytes at
                // 0x7FF0 starts at 0x3FF0 in its bank and ends at 0x4010, so it crosses into the
                // next.
                if (table.count < 0 || table.count > EventTables::kMaxRecords)
                    problems << QStringLiteral("%1: its %2 count %3 is outside 0 to %4.")
                                    .arg(name, QLatin1String(table.what))
                                    .arg(table.count)
                                    .arg(EventTables::kMaxRecords);
                else if (table.count > 0 && past(table.offset, bytes))
                    problems << QStringLiteral("%1: its %2 table of %3 records at %4 runs past "
                                               "the end of the ROM (%5 bytes).")
                                    .arg(name, QLatin1String(table.what))
                                    .arg(table.count)
                                    .arg(hexOffset(table.offset))
                                    .arg(rom.size());
                else if (table.count > 0 && table.offset % kBankSize + bytes > kBankSize)
                    problems << QStringLiteral("%1: its %2 table of %3 records at %4 runs past "
                                               "the end of its bank.")
                                    .arg(name, QLatin1String(table.what))
                                    .arg(table.count)
                                    .arg(hexOffset(table.offset));
            }
        }
        // An address of zero is passed over; any other must leave room for a whole table before
        // the ROM's end.
        const std::int32_t encounters = config.encounterAddress(name);
        if (encounters != 0 && past(encounters, EncounterTables::kBytes))
            problems << QStringLiteral("%1: its wild Pokémon table at %2 runs past the end of the "
                                       "ROM (%3 bytes).")
                            .arg(name, hexOffset(encounters))
                            .arg(rom.size());
    }

    // QMap keeps its keys in order, so the tilesets are checked, and their lines printed, by
    // ascending number.
    TileSheetCache sheets;
    for (auto tileset = tilesets.cbegin(); tileset != tilesets.cend(); ++tileset) {
        const TilesetRecord record = config.tilesetRecord(tileset.key());
        const QString what = QStringLiteral("Tileset %1").arg(tileset.key());
        // A tileset missing from Tilesets.ini is reported and its other checks are skipped; the
        // record read above goes unused then.
        if (!config.tilesetsIni().sectionNames().contains(QString::number(tileset.key()))) {
            problems << QStringLiteral("%1: \"%2\" uses it, but Tilesets.ini has no record of it.")
                            .arg(what, tileset.value());
            continue;
        }
        // The range is tested only when the count is within the slots. The table holds blockCount
        // + 1 entries: a blockCount of 9 means 10 entries.
        if (record.blockCount >= 0 && record.blockCount < BlockImageCache::kSlotCount &&
            past(record.blockTableOffset,
                 std::int64_t{record.blockCount + 1} * BlockImageCache::kBlockTableEntrySize))
            problems << QStringLiteral("%1: its block table of %2 blocks at %3 runs past the end "
                                       "of the ROM (%4 bytes).")
                            .arg(what)
                            .arg(record.blockCount + 1)
                            .arg(hexOffset(record.blockTableOffset))
                            .arg(rom.size());
        // Every tile sheet loads through the one cache, and a load problem is given with the
        // tileset's name in front.
        TileSheet sheet;
        if (auto problem =
                sheets.load(resolveDataPath(config.dataFolder(), record.tileSheetFile), sheet))
            problems << what + QStringLiteral(": ") + *problem;
    }

    problems << connectionProblems(worldMaps(config));

    // Tables that share bytes, and events pointers that Events.ini does not follow.
    const EventStructure structure(session.rom);
    problems << tableOverlaps(structure.room());
    // The pointer test runs only when the ROM's title gives a known layout; otherwise it is passed
    // over without a line.
    if (const GameLayout* layout = layoutByTitle(rom.bytes()))
        for (const Config::MapPlace& place : maps) {
            const MapRecord record = config.mapRecord(place.map);
            const EventLocation at = config.eventLocation(place.map);
            // Maps with no group, number or warp offset cannot be looked up or compared, so they
            // are passed over.
            if (record.group <= 0 || record.number <= 0 || at.warpOffset <= 0)
                continue;
            const auto header = findMapHeader(rom.bytes(), *layout, record.group, record.number);
            // The ROM's events pointer must lead 3 bytes before the warp table: a warp offset of
            // 0x1234 expects 0x1231. A header that is not found adds nothing.
            if (header && header->events != std::int64_t{at.warpOffset} - 3)
                problems << QStringLiteral("%1: its events pointer in the ROM leads to %2, but "
                                           "Events.ini puts its tables at %3.")
                                .arg(place.map, hexOffset(header->events),
                                     hexOffset(at.warpOffset - 3));
        }

    // Problems are printed only after every check, in the order maps, tilesets, connections,
    // overlaps, pointers.
    for (const QString& problem : std::as_const(problems))
        error(problem);
    out(QStringLiteral("Checked %1 maps and %2 tilesets: %3.")
            .arg(maps.size())
            .arg(tilesets.size())
            .arg(problems.isEmpty() ? QStringLiteral("everything fits")
                                    : QStringLiteral("%1 problems").arg(problems.size())));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace tarnwick
