// Choosing a map, building its tileset, drawing and painting it.
#include "core/editor/editor.h"
#include "core/pictures/large_picture.h"
#include "core/pictures/map_picture.h"
#include "core/rom/hex_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarnwick {
namespace {

QStringList sortedIgnoringCase(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

QStringList Editor::categories() const {
    return sortedIgnoringCase(config_.categories());
}

QStringList Editor::categoryMaps(const QString& category) const {
    return sortedIgnoringCase(config_.categoryMaps(category));
}

void Editor::rememberCurrentMap() {
    if (hasRom() && hasMap_ && map_.name != kTestingMap)
        romFolders().rememberLastMap(romFileName_, map_.name);
}

QString Editor::startMap() const {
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

std::optional<QString> Editor::checkMapValues(const CurrentMap& map) const {
    const auto refuse = [&map](const QString& why) {
        return QStringLiteral("The map \"%1\" cannot be shown: %2").arg(map.name, why);
    };
    if (!BlockImageCache::validTileset(map.tileset))
        return refuse(QStringLiteral("its tileset number %1 is outside 1 to %2.")
                          .arg(map.tileset)
                          .arg(BlockImageCache::kTilesetCount));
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
    const std::int64_t cells = map.cellCount();
    if (cells > MapGrid::kCapacity)
        return refuse(QStringLiteral("its size %1 x %2 makes %3 cells; a map has at most %4.")
                          .arg(map.width)
                          .arg(map.height)
                          .arg(cells)
                          .arg(MapGrid::kCapacity));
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

void Editor::takeTilesetRecord(CurrentMap& map) const {
    const TilesetRecord tileset = config_.tilesetRecord(map.tileset);
    map.blockCount = tileset.blockCount;
    map.blockTableOffset = tileset.blockTableOffset;
    map.tileSheetFile = tileset.tileSheetFile;
}

CurrentMap Editor::recordedMap(const QString& name) const {
    CurrentMap map;
    map.name = name;
    const MapRecord record = config_.mapRecord(name);
    map.startOffset = record.startOffset;
    map.width = record.width;
    map.height = record.height;
    map.tileset = record.tileset;
    map.comment = record.comment;
    takeTilesetRecord(map);
    map.encounterAddress = config_.encounterAddress(name);
    return map;
}

std::optional<QString> Editor::mapProblem(const QString& name) const {
    return checkMapValues(recordedMap(name));
}

bool Editor::chooseMap(const QString& name) {
    const CurrentMap next = recordedMap(name);
    // A map that cannot be shown is refused before any question about the current one.
    return makeCurrent(next, true, true);
}

const QString Editor::kTestingMap = QStringLiteral("Testing map");

bool Editor::tryMap(const QString& startAddress, int width, int height, int tileset) {
    if (!confirmDropWork())
        return false;
    Q_EMIT mapTried(kTestingMap);
    // One to eight hexadecimal digits, either case, nothing else.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!hexDigits.match(startAddress).hasMatch()) {
        prompter_.error(QStringLiteral("'$%1' is not a valid integer value").arg(startAddress));
        return false;
    }
    CurrentMap next;
    next.name = kTestingMap;
    next.startOffset = static_cast<std::int32_t>(startAddress.toUInt(nullptr, 16));
    next.width = width;
    next.height = height;
    next.tileset = tileset;
    takeTilesetRecord(next);
    next.encounterAddress = 0;
    next.comment = config_.testingMapHint();
    if (!makeCurrent(next, false, false))
        return false;
    tried_ = {startAddress, width, height, tileset};
    return true;
}

bool Editor::makeCurrent(const CurrentMap& next, bool eventViewHint, bool askFirst) {
    // Everything that can fail is checked before anything changes, so that a refused map leaves
    // the previous one whole: a later save must never write its cells at the new map's offsets.
    if (auto problem = checkMapValues(next)) {
        prompter_.error(*problem);
        return false;
    }
    TileSheet sheet;
    if (auto problem =
            sheets_.load(resolveDataPath(config_.dataFolder(), next.tileSheetFile), sheet)) {
        prompter_.error(*problem);
        return false;
    }
    if (askFirst && !confirmDropWork())
        return false;

    // The history is the map's: its steps name cells and events of this map only.
    clearHistory();
    resetCellTools();
    map_ = next;
    hasMap_ = true;
    // The cells and events a drag was moving over are replaced.
    dragging_ = false;
    eventDragging_ = false;
    sheet_ = std::move(sheet);
    Q_EMIT mapChosen(QStringLiteral("Tarnwick - ") + map_.name, map_.comment, eventViewHint);
    if (!blocks_.isBuilt(map_.tileset))
        loadTileset();
    updateBlockPalette();
    // An open block editor follows the map to another tileset, so that its Save writes into
    // the table and the slot of one tileset.
    if (blockEditor_.isOpen() && blockEditor_.tileset() != map_.tileset) {
        blockEditor_.choose(map_.tileset, map_.blockTableOffset, 0, rom_);
        Q_EMIT blockEditorChanged();
    }
    loadMap();
    loadEvents(true);
    loadEncounters();
    return true;
}

void Editor::loadTileset() {
    setStatusText(QStringLiteral("Loading Tileset%1 please wait...").arg(map_.tileset));
    Q_EMIT progressStarted(map_.blockCount);
    blocks_.build(map_.tileset, map_.blockCount, rom_, map_.blockTableOffset, sheet_,
                  [this](int k) { Q_EMIT progressAdvanced(k); });
    paletteSize_ = QSize(BlockImageCache::kBlockSize, paletteSize_.height());
    mapTakesInput_ = true;
    Q_EMIT progressFinished();
}

void Editor::updateBlockPalette() {
    for (int i = 0; i < kPaletteRows; ++i) {
        const int y = BlockImageCache::kBlockSize * i;
        // An empty slot leaves that row of the picture as it was.
        if (const QImage* block = blocks_.image(map_.tileset, i))
            drawBlockImage(palettePicture_, 0, y, *block);
        if (grid_)
            drawSquareOutline(palettePicture_, 0, y);
    }
    paletteSize_.setHeight(map_.blockCount * BlockImageCache::kBlockSize);
    Q_EMIT paletteChanged();
}

void Editor::loadMap() {
    cells_.load(rom_, map_.startOffset, static_cast<int>(map_.cellCount()));
    cursorCell_ = 0;
    // The event picture is made anew from this map's picture right after; until then it need
    // not keep the last map's pixels, which would cost a copy of the whole picture.
    eventPicture_.release();
    updateMap();
}

void Editor::updateMap() {
    const QSize size(map_.width * kBlockPixels, map_.height * kBlockPixels);
    // Every square is drawn below, so a new picture needs no fill first.
    if (mapPicture_.size() != size)
        mapPicture_ = newLargePicture(size);
    for (int row = 0; row < map_.height; ++row)
        for (int column = 0; column < map_.width; ++column)
            drawBlockSquare(mapPicture_, column * kBlockPixels, row * kBlockPixels,
                            blocks_.image(map_.tileset, cells_.cell(row * map_.width + column) - 1),
                            grid_);
    Q_EMIT mapPictureChanged(mapPicture_.rect());
}

void Editor::drawCell(int index) {
    const int x = (index % map_.width) * kBlockPixels;
    const int y = (index / map_.width) * kBlockPixels;
    drawBlockSquare(mapPicture_, x, y, blocks_.image(map_.tileset, cells_.cell(index) - 1), grid_);
    Q_EMIT mapPictureChanged(QRect(x, y, kBlockPixels, kBlockPixels));
}

void Editor::paintCell(int index) {
    // The stroke keeps each cell's value from before its first touch.
    if (!strokeBefore_.contains(index))
        strokeBefore_.insert(index, cells_.cell(index));
    cells_.setCell(index, static_cast<std::uint8_t>(selectedBlock_ & 0xFF));
    drawCell(index);
}

bool Editor::pointAtCell(int x, int y) {
    if (!mapTakesInput_ || x < 0 || y < 0) {
        setHoveredCell(std::nullopt);
        return false;
    }
    const int column = x / kBlockPixels;
    const int row = y / kBlockPixels;
    if (column >= map_.width || row >= map_.height) {
        setHoveredCell(std::nullopt);
        return false;
    }
    cursorCell_ = row * map_.width + column;
    setHoveredCell(QPoint(column, row));
    setStatusText(describeCell(column, row));
    return true;
}

QString Editor::describeCell(int column, int row) const {
    const int index = row * map_.width + column;
    return QStringLiteral("X: %1 Y: %2 Block: %3 Offset: %4")
        .arg(column)
        .arg(row)
        .arg(hexText(cells_.cell(index), 2))
        .arg(hexText(std::int64_t{map_.startOffset} + index, 2));
}

void Editor::mapMouseMove(int x, int y) {
    if (selectingCells_)
        extendCellSelection(x, y);
    if (pointAtCell(x, y) && dragging_)
        paintCell(cursorCell_);
}

void Editor::mapMouseLeave() {
    setHoveredCell(std::nullopt);
}

void Editor::mapMousePress(int x, int y, MouseButton button) {
    if (pasting()) {
        // The floating cells land with a left click; any other button puts them away.
        if (button == MouseButton::Left)
            pasteAt(x, y);
        else
            cancelCellTool();
        return;
    }
    // A press normally follows a move over the same cell; take its cell in any case.
    if (!pointAtCell(x, y))
        return;
    if (button == MouseButton::Left) {
        strokeBefore_.clear();
        paintCell(cursorCell_);
        dragging_ = true;
        return;
    }
    setSelectedBlock(cells_.cell(cursorCell_));
    Q_EMIT paletteScrollRequested(BlockImageCache::kBlockSize * selectedBlock_ -
                                  BlockImageCache::kBlockSize);
}

void Editor::mapMouseRelease() {
    if (dragging_) {
        // The whole stroke, press to release, is one step.
        QList<CellEdit::Change> changes;
        for (auto cell = strokeBefore_.cbegin(); cell != strokeBefore_.cend(); ++cell)
            if (cells_.cell(cell.key()) != cell.value())
                changes.append({cell.key(), cell.value(), cells_.cell(cell.key())});
        if (!changes.isEmpty())
            pushEdit(std::make_unique<CellEdit>(editView_, QStringLiteral("Paint"), changes, true));
    }
    strokeBefore_.clear();
    dragging_ = false;
    selectingCells_ = false;
}

bool Editor::paintCells(const QList<int>& indices, const QString& caption) {
    const auto block = static_cast<std::uint8_t>(selectedBlock_ & 0xFF);
    QList<CellEdit::Change> changes;
    for (const int index : indices)
        if (cells_.cell(index) != block)
            changes.append({index, cells_.cell(index), block});
    if (changes.isEmpty())
        return false;
    // Pushed unapplied: the step itself sets and draws the cells.
    pushEdit(std::make_unique<CellEdit>(editView_, caption, changes, false));
    return true;
}

bool Editor::fillRegion(int x, int y) {
    if (!pointAtCell(x, y))
        return false;
    const std::uint8_t value = cells_.cell(cursorCell_);
    const int width = map_.width;
    const int count = static_cast<int>(map_.cellCount());
    std::vector<bool> seen(static_cast<size_t>(count), false);
    QList<int> region;
    QList<int> pending{cursorCell_};
    seen[static_cast<size_t>(cursorCell_)] = true;
    while (!pending.isEmpty()) {
        const int index = pending.takeLast();
        region.append(index);
        const int column = index % width;
        const int neighbours[] = {column > 0 ? index - 1 : -1, column + 1 < width ? index + 1 : -1,
                                  index - width, index + width};
        for (const int next : neighbours)
            if (next >= 0 && next < count && !seen[static_cast<size_t>(next)] &&
                cells_.cell(next) == value) {
                seen[static_cast<size_t>(next)] = true;
                pending.append(next);
            }
    }
    return paintCells(region, QStringLiteral("Fill"));
}

bool Editor::replaceEverywhere(int x, int y) {
    if (!pointAtCell(x, y))
        return false;
    const std::uint8_t value = cells_.cell(cursorCell_);
    QList<int> cells;
    for (int index = 0; index < map_.cellCount(); ++index)
        if (cells_.cell(index) == value)
            cells.append(index);
    return paintCells(cells, QStringLiteral("Replace"));
}

void Editor::paletteMousePress(int y) {
    if (y < 0)
        return;
    setSelectedBlock(y / BlockImageCache::kBlockSize + 1);
}

int Editor::stepSelectedBlock(int steps) {
    const int blocks = paletteSize_.height() / BlockImageCache::kBlockSize;
    if (blocks <= 0)
        return -1;
    // Nothing chosen yet: the first step lands on the first block.
    const int from = selectedBlock_ < 1 ? 1 - std::min(steps, 1) : selectedBlock_;
    const int row = std::clamp(from + steps, 1, blocks) - 1;
    paletteMousePress(row * BlockImageCache::kBlockSize);
    paletteMouseMove(row * BlockImageCache::kBlockSize);
    return row;
}

void Editor::paletteMouseMove(int y) {
    if (y < 0 || y >= paletteSize_.height())
        return;
    const int row = y / BlockImageCache::kBlockSize;
    setStatusText(QStringLiteral("Block: %1 Offset: %2")
                      .arg(hexText(row + 1, 2))
                      .arg(hexText(std::int64_t{map_.blockTableOffset} +
                                       BlockImageCache::kBlockTableEntrySize * row,
                                   1)));
}

} // namespace tarnwick
