#include "core/pictures/map_pictures.h"

#include "core/document/map_document.h"
#include "core/pictures/large_picture.h"
#include "core/pictures/map_picture.h"
#include "core/session/status_line.h"

#include <algorithm>

namespace tarnwick {

MapPictures::MapPictures(const MapDocument& document, RomImage& rom, StatusLine& status,
                         QObject* parent)
    : QObject(parent), document_(document), rom_(rom), status_(status),
      palettePicture_(newLargePicture(
          QSize(BlockImageCache::kBlockSize, BlockImageCache::kBlockSize * kPaletteRows))) {
    palettePicture_.fill(Qt::black);
    connect(&document_, &MapDocument::cellsLoaded, this, [this] {
        // The event picture is made anew from this map's picture right after; until then it
        // need not keep the last map's pixels, which would cost a copy of the whole picture.
        eventPicture_.release();
        updateMap();
    });
    connect(&document_, &MapDocument::cellsEdited, this, &MapPictures::drawCells);
    connect(&document_, &MapDocument::cellEdited, this, &MapPictures::drawCell);
    connect(&document_, &MapDocument::eventsEdited, this, &MapPictures::updateEvents);
    connect(&document_, &MapDocument::stateReplaced, this, [this] {
        updateMap();
        updateEvents();
    });
}

std::optional<QString> MapPictures::loadSheet(const QString& path, TileSheet& sheet) {
    return sheets_.load(path, sheet);
}

void MapPictures::showMap(TileSheet sheet) {
    sheet_ = std::move(sheet);
    if (!blocks_.isBuilt(document_.map().tileset))
        loadTileset();
    updateBlockPalette();
}

void MapPictures::clear() {
    mapPicture_ = QImage();
    waitingCells_.clear();
    waitingCount_ = 0;
    eventPicture_.release();
    paletteSize_ = QSize();
    mapTakesInput_ = false;
    blocks_.releaseAllExcept(0);
    sheets_.clear();
    Q_EMIT mapPictureChanged(QRect());
    Q_EMIT paletteChanged();
}

void MapPictures::loadTileset() {
    const CurrentMap& map = document_.map();
    status_.set(QStringLiteral("Loading Tileset%1 please wait...").arg(map.tileset));
    Q_EMIT progressStarted(map.blockCount);
    blocks_.build(map.tileset, map.blockCount, rom_, map.blockTableOffset, sheet_,
                  [this](int k) { Q_EMIT progressAdvanced(k); });
    paletteSize_ = QSize(BlockImageCache::kBlockSize, paletteSize_.height());
    mapTakesInput_ = true;
    Q_EMIT progressFinished();
}

void MapPictures::setSurroundings(MapSurroundings surroundings) {
    surroundings_ = std::move(surroundings);
    Q_EMIT surroundingsChanged();
}

void MapPictures::setGrid(bool on) {
    grid_ = on;
    if (mapTakesInput_) {
        updateMap();
        updateBlockPalette();
    }
}

void MapPictures::updateBlockPalette() {
    const CurrentMap& map = document_.map();
    for (int i = 0; i < kPaletteRows; ++i) {
        const int y = BlockImageCache::kBlockSize * i;
        // An empty slot leaves that row of the picture as it was.
        if (const QImage* block = blocks_.image(map.tileset, i))
            drawBlockImage(palettePicture_, 0, y, *block);
        if (grid_)
            drawSquareOutline(palettePicture_, 0, y);
    }
    paletteSize_.setHeight(map.blockCount * BlockImageCache::kBlockSize);
    Q_EMIT paletteChanged();
}

void MapPictures::updateMap() {
    const CurrentMap& map = document_.map();
    if (!document_.hasMap())
        return;
    const QSize size(map.width * kBlockPixels, map.height * kBlockPixels);
    // Every square is drawn before it is shown, so a new picture needs no fill first. It lies in
    // the last picture's memory where that is large enough.
    if (mapPicture_.size() != size || !mapPicture_.isDetached()) {
        mapPicture_ = QImage();
        mapPicture_ = mapBuffer_.picture(size);
    }
    const auto cells = static_cast<size_t>(std::max(0, map.width * map.height));
    waitingCells_.assign(cells, true);
    waitingCount_ = static_cast<int>(cells);
    Q_EMIT mapPictureChanged(mapPicture_.rect());
}

const QImage& MapPictures::mapPicture() const {
    if (waitingCount_ > 0)
        drawWaitingCells(QRect(0, 0, document_.map().width, document_.map().height));
    return mapPicture_;
}

const QImage& MapPictures::mapPictureArea(const QRect& area) const {
    if (waitingCount_ > 0 && !area.isEmpty()) {
        // The cells the area touches.
        const QPoint first(std::max(area.left(), 0) / kBlockPixels,
                           std::max(area.top(), 0) / kBlockPixels);
        const QPoint last(std::max(area.right(), 0) / kBlockPixels,
                          std::max(area.bottom(), 0) / kBlockPixels);
        drawWaitingCells(QRect(first, last));
    }
    return mapPicture_;
}

void MapPictures::drawWaitingCells(const QRect& cells) const {
    const MapGrid& grid = document_.cellGrid();
    const CurrentMap& map = document_.map();
    const QRect within = cells.intersected(QRect(0, 0, map.width, map.height));
    if (within.isEmpty() || mapPicture_.isNull())
        return;
    for (int row = within.top(); row <= within.bottom(); ++row)
        for (int column = within.left(); column <= within.right(); ++column) {
            const int index = row * map.width + column;
            if (!waitingCells_[static_cast<size_t>(index)])
                continue;
            waitingCells_[static_cast<size_t>(index)] = false;
            --waitingCount_;
            drawBlockSquare(mapPicture_, column * kBlockPixels, row * kBlockPixels,
                            blocks_.image(map.tileset, grid.cell(index) - 1), grid_);
        }
}

void MapPictures::drawCell(int index) {
    const CurrentMap& map = document_.map();
    const int x = (index % map.width) * kBlockPixels;
    const int y = (index / map.width) * kBlockPixels;
    drawBlockSquare(mapPicture_, x, y,
                    blocks_.image(map.tileset, document_.cellGrid().cell(index) - 1), grid_);
    if (index >= 0 && static_cast<size_t>(index) < waitingCells_.size() &&
        waitingCells_[static_cast<size_t>(index)]) {
        waitingCells_[static_cast<size_t>(index)] = false;
        --waitingCount_;
    }
    Q_EMIT mapPictureChanged(QRect(x, y, kBlockPixels, kBlockPixels));
}

void MapPictures::drawCells(const QList<int>& indices) {
    for (const int index : indices)
        drawCell(index);
}

void MapPictures::updateEvents() {
    // The map as it looks now, kept for the event picture (the cells and a share of each block
    // image), which is drawn from it when first asked for.
    const CurrentMap& map = document_.map();
    auto look = std::make_shared<EventPicture::MapLook>();
    if (document_.hasMap() && !mapPicture_.isNull()) {
        look->width = map.width;
        look->height = map.height;
        look->cells = document_.cellGrid();
        for (int slot = 0; slot < BlockImageCache::kSlotCount; ++slot)
            if (const QImage* block = blocks_.image(map.tileset, slot))
                look->blocks[static_cast<size_t>(slot)] = *block;
        look->grid = grid_;
    }
    eventPicture_.update(std::move(look), document_.eventTables());
    Q_EMIT eventPictureChanged();
}

int MapPictures::releaseBlockImages() {
    const int keep = document_.hasMap() ? document_.map().tileset : 0;
    return blocks_.releaseAllExcept(keep) * BlockImageCache::kImageBytes;
}

} // namespace tarnwick
