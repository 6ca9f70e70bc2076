// Choosing and trying maps.
#include "core/session/rom_session.h"

#include "core/pictures/block_image_cache.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarnwick {
namespace {

// A stable sort with a case-insensitive comparison. Names that differ only in case keep the order
// the configuration gave them.
QStringList sortedIgnoringCase(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

QStringList RomSession::categories() const {
    return sortedIgnoringCase(config_.categories());
}

QStringList RomSession::categoryMaps(const QString& category) const {
    return sortedIgnoringCase(config_.categoryMaps(category));
}

void RomSession::rememberCurrentMap() {
    // The testing map is never remembered as the last map, since it names no recorded map.
    if (hasRom() && document_.hasMap() && document_.map().name != MapDocument::kTestingMap)
        romFolders().rememberLastMap(romFileName_, document_.map().name);
}

// Tries the map last shown for this ROM, then the configuration's first map, then the first map
// whose name starts with NEW BARK TOWN. Each candidate must be found in the configuration, and the
// result is empty when none is.
QString RomSession::startMap() const {
    const QString remembered = hasRom() ? romFolders_->lastMap(romFileName_) : QString();
    if (!remembered.isEmpty() && config_.findMap(remembered))
        return remembered;
    const QString first = config_.firstMap();
    if (!first.isEmpty() && config_.findMap(first))
        return first;
    // A Gold or Silver folder made before the first map was written down: its home town's
    // first map.
    for (const QString& category : config_.categories())
        for (const QString& map : config_.categoryMaps(category))
            if (map.startsWith(QLatin1String("NEW BARK TOWN"), Qt::CaseInsensitive))
                return map;
    return QString();
}

bool RomSession::openStartMap() {
    const QString map = startMap();
    // An empty start map opens nothing and returns false without any message.
    return !map.isEmpty() && chooseMap(map);
}

// Returns the reason for the first failed check, in the order written, or nullopt when the map can
// be shown. It changes nothing, so makeCurrent and updateSurroundings may call it freely.
std::optional<QString> RomSession::checkMapValues(const CurrentMap& map) const {
    const auto refuse = [&map](const QString& why) {
        return QStringLiteral("The map \"%1\" cannot be shown: %2").arg(map.name, why);
    };
    if (!BlockImageCache::validTileset(map.tileset))
        return refuse(QStringLiteral("its tileset number %1 is outside 1 to %2.")
                          .arg(map.tileset)
                          .arg(BlockImageCache::kTilesetCount));
    // The upper bound named in the message is kSlotCount - 1, the largest count that passes.
    if (map.blockCount < 0 || map.blockCount >= BlockImageCache::kSlotCount)
        return refuse(QStringLiteral("tileset %1 has %2 blocks; a tileset has 0 to %3.")
                          .arg(map.tileset)
                          .arg(map.blockCount)
                          .arg(BlockImageCache::kSlotCount - 1));
    if (map.width < 0 || map.height < 0)
        return refuse(
            QStringLiteral("its size %1 x %2 is negative.").arg(map.width).arg(map.height));
    // Also with no cells at all: the map view is 64 pixels a cell along each side.
    if (map.width > MapGrid::kCapacity || map.height > MapGrid::kCapacity)
        return refuse(QStringLiteral("its size %1 x %2 is too large; a map is at most %3 cells "
                                     "wide and high.")
                          .arg(map.width)
                          .arg(map.height)
                          .arg(MapGrid::kCapacity));
    // Each side may pass the check above while the product exceeds the limit. For example, a width
    // of kCapacity and a height of 2 make 2 × kCapacity cells and are refused here.
    const std::int64_t cells = map.cellCount();
    if (cells > MapGrid::kCapacity)
        return refuse(QStringLiteral("its size %1 x %2 makes %3 cells; a map has at most %4.")
                          .arg(map.width)
                          .arg(map.height)
                          .arg(cells)
                          .arg(MapGrid::kCapacity));
    // A map with no cells needs no offset, so a zero-width or zero-height map passes with any
    // start offset.
    if (cells > 0 && map.startOffset < 0)
        return refuse(QStringLiteral("its start offset %1 lies before the start of the ROM.")
                          .arg(map.startOffset));
    // Cells outside the image could never be saved without growing the ROM file.
    if (cells > 0 && !rom_.holds(map.startOffset, cells))
        return refuse(QStringLiteral("its last cell lies at offset %1 (%2 hexadecimal), but the "
                                     "ROM image is only %3 bytes long.")
                          .arg(map.endOffset())
                          .arg(QString::number(map.endOffset(), 16).toUpper())
                          .arg(rom_.size()));
    return std::nullopt;
}

// The map's tileset number must already be set. The block count, block table offset and sheet file
// are taken from that tileset's record.
void RomSession::takeTilesetRecord(CurrentMap& map) const {
    const TilesetRecord tileset = config_.tilesetRecord(map.tileset);
    map.blockCount = tileset.blockCount;
    map.blockTableOffset = tileset.blockTableOffset;
    map.tileSheetFile = tileset.tileSheetFile;
}

// Builds the map from its configuration record without checking it. Callers run checkMapValues on
// the result.
CurrentMap RomSession::recordedMap(const QString& name) const {
    CurrentMap map;
    map.name = name;
    const MapRecord record = config_.mapRecord(name);
    map.startOffset = record.startOffset;
    map.width = record.width;
    map.height = record.height;
    map.tileset = record.tileset;
    map.comment = record.comment;
    map.connections = record.connections;
    map.border = record.border;
    takeTilesetRecord(map);
    map.encounterAddress = config_.encounterAddress(name);
    return map;
}

std::optional<QString> RomSession::mapProblem(const QString& name) const {
    return checkMapValues(recordedMap(name));
}

bool RomSession::chooseMap(const QString& name) {
    // A map that cannot be shown is refused before any question about the current one.
    return makeCurrent(recordedMap(name), true, true);
}

// Shows cells at an entered address as the testing map, which the configuration does not record.
// Only a shown map updates tried_.
bool RomSession::tryMap(const QString& startAddress, int width, int height, int tileset) {
    // One to eight hexadecimal digits, either case, nothing else; refused before any question.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!hexDigits.match(startAddress).hasMatch()) {
        Q_EMIT mapTried(MapDocument::kTestingMap);
        prompter_.error(QStringLiteral("'$%1' is not a valid integer value").arg(startAddress));
        return false;
    }
    if (!confirmDropWork())
        return false;
    Q_EMIT mapTried(MapDocument::kTestingMap);
    CurrentMap next;
    next.name = MapDocument::kTestingMap;
    // toUInt cannot fail here, because the pattern above admits only one to eight hexadecimal
    // digits.
    next.startOffset = static_cast<std::int32_t>(startAddress.toUInt(nullptr, 16));
    next.width = width;
    next.height = height;
    next.tileset = tileset;
    takeTilesetRecord(next);
    // The testing map has no encounter table.
    next.encounterAddress = 0;
    next.comment = config_.testingMapHint();
    // askFirst is false because confirmDropWork was already asked above.
    if (!makeCurrent(next, false, false))
        return false;
    tried_ = {startAddress, width, height, tileset};
    return true;
}

bool RomSession::makeCurrent(const CurrentMap& next, bool eventViewHint, bool askFirst) {
    // Everything that can fail is checked before anything changes, so that a refused map leaves
    // the previous one whole: a later save must never write its cells at the new map's offsets.
    if (auto problem = checkMapValues(next)) {
        prompter_.error(*problem);
        return false;
    }
    // The sheet is loaded into a local first, so a missing or bad file refuses the map before any
    // question and before anything changes.
    TileSheet sheet;
    if (auto problem =
            pictures_.loadSheet(resolveDataPath(config_.dataFolder(), next.tileSheetFile), sheet)) {
        prompter_.error(*problem);
        return false;
    }
    // The unsaved-work question comes after both checks, so it is never asked for a map that would
    // be refused.
    if (askFirst && !confirmDropWork())
        return false;

    // The new map is set before the document loads from rom_ and before the surroundings are built
    // from it.
    document_.setMap(next);
    Q_EMIT mapChosen(QStringLiteral("Tarnwick - ") + next.name, next.comment, eventViewHint);
    pictures_.showMap(std::move(sheet));
    document_.load(rom_);
    updateSurroundings();
    return true;
}

bool RomSession::showsNeighbours() const {
    // On until turned off.
    const QVariant shown = romFolders_->setting(QStringLiteral("View/ShowNeighbours"));
    // An unset setting counts as on.
    return !shown.isValid() || shown.toBool();
}

void RomSession::setShowNeighbours(bool on) {
    romFolders_->setSetting(QStringLiteral("View/ShowNeighbours"), on);
    updateSurroundings();
}

// Rebuilds the neighbouring maps drawn around the current one. It sets empty surroundings when no
// map is open, when the testing map is shown, or when neighbours are turned off.
void RomSession::updateSurroundings() {
    MapSurroundings surroundings;
    const CurrentMap& map = document_.map();
    if (!document_.hasMap() || map.name == MapDocument::kTestingMap || !showsNeighbours()) {
        pictures_.setSurroundings(surroundings);
        return;
    }
    // Holds one entry per side in kSides order. A side without a usable neighbour keeps a default
    // entry.
    std::vector<MapSurroundings::Neighbour> neighbours(kSides.size());
    for (size_t side = 0; side < kSides.size(); ++side) {
        const MapConnection& connection = map.connections[side];
        if (!connection.exists())
            continue;
        const CurrentMap next = recordedMap(connection.map);
        // A neighbour that could not be shown itself is left out.
        if (checkMapValues(next))
            continue;
        BlockImageCache& blocks = pictures_.blockImages();
        // Block images are built once per tileset. A neighbour whose sheet cannot be loaded is
        // left out silently, with no error.
        if (!blocks.isBuilt(next.tileset)) {
            TileSheet sheet;
            if (pictures_.loadSheet(resolveDataPath(config_.dataFolder(), next.tileSheetFile),
                                    sheet))
                continue;
            blocks.build(next.tileset, next.blockCount, rom_, next.blockTableOffset, sheet);
        }
        MapSurroundings::Neighbour& neighbour = neighbours[side];
        neighbour.name = next.name;
        neighbour.offset = connection.offset;
        neighbour.size = QSize(next.width, next.height);
        neighbour.tileset = next.tileset;
        // checkMapValues above has already required these cells to lie within the ROM image.
        const QByteArray cells = rom_.bytes().mid(next.startOffset, next.width * next.height);
        neighbour.cells.assign(cells.begin(), cells.end());
    }
    surroundings.build(QSize(map.width, map.height), map.tileset, map.border, neighbours);
    pictures_.setSurroundings(std::move(surroundings));
}

} // namespace tarnwick
