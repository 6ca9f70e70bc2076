/*
 * Keeps the current map's pictures in step with the document. The constructor wires the document's
 * signals: a loaded or replaced map rebuilds the map picture, edited cells redraw single squares,
 * and event edits rebuild the event picture. The map picture is drawn lazily. updateMap only sizes
 * the picture and marks every cell waiting; mapPicture and mapPictureArea draw the waiting cells a
 * reader asks for, which is why drawn_ is mutable while the getters stay const. showMap follows a
 * newly loaded map so its tileset's block images exist before the palette is drawn. A cell value v
 * shows block slot v − 1.
 */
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
    // Palette rows whose slot has no block image keep their old pixels, so starting black keeps
    // them black until a tileset fills them.
    palettePicture_.fill(Qt::black);
    connect(&document_, &MapDocument::cellsLoaded, this, [this] {
        // The event picture is made anew from this map's picture right after; until then it
        // need not keep the last map's pixels, which would cost a copy of the whole picture.
        eventPicture_.release();
        updateMap();
    });
    // Edits redraw only the squares they name; the whole picture is remade only on a load or a
    // replaced state.
    connect(&document_, &MapDocument::cellsEdited, this, &MapPictures::drawCells);
    connect(&document_, &MapDocument::cellEdited, this, &MapPictures::drawCell);
    connect(&document_, &MapDocument::eventsEdited, this, &MapPictures::updateEvents);
    // A replaced state may change cells and events alike, so both pictures are remade.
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
    // Block images are kept per tileset, so a map whose tileset was already built skips the build
    // and its progress bar.
    if (!blocks_.isBuilt(document_.map().tileset))
        loadTileset();
    updateBlockPalette();
}

void MapPictures::clear() {
    drawn_ = MapPicture();
    eventPicture_.release();
    paletteSize_ = QSize();
    mapTakesInput_ = false;
    blocks_.releaseAllExcept(0);
    sheets_.clear();
    // The empty rectangle is the rect of the now null picture, so views take it as a whole-picture
    // change.
    Q_EMIT mapPictureChanged(QRect());
    Q_EMIT paletteChanged();
}

void MapPictures::loadTileset() {
    const CurrentMap& map = document_.map();
    status_.set(QStringLiteral("Loading Tileset%1 please wait...").arg(map.tileset));
    Q_EMIT progressStarted(map.blockCount);
    blocks_.build(map.tileset, map.blockCount, rom_, map.blockTableOffset, sheet_,
                  [this](int k) { Q_EMIT progressAdvanced(k); });
    // Only the width is settled here; updateBlockPalette, which showMap calls next, sets the shown
    // height from the block count.
    paletteSize_ = QSize(BlockImageCache::kBlockSize, paletteSize_.height());
    // setGrid redraws only from here on, once block images exist to draw with.
    mapTakesInput_ = true;
    Q_EMIT progressFinished();
}

void MapPictures::setSurroundings(MapSurroundings surroundings) {
    surroundings_ = std::move(surroundings);
    Q_EMIT surroundingsChanged();
}

void MapPictures::setGrid(bool on) {
    grid_ = on;
    // Before any tileset is built there is nothing to redo; the flag alone is kept for the next
    // drawing.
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
    // Only blockCount rows are shown, though every slot row is drawn: 100 blocks give a shown
    // height of 100 × 64 = 6400 pixels.
    paletteSize_.setHeight(map.blockCount * BlockImageCache::kBlockSize);
    Q_EMIT paletteChanged();
}

void MapPictures::updateMap() {
    if (!document_.hasMap()) {
        drawn_ = MapPicture();
        return;
    }
    const CurrentMap& map = document_.map();
    const QSize size(map.width * kBlockPixels, map.height * kBlockPixels);
    // A negative width or height gives zero cells rather than a huge unsigned count.
    const auto cells = static_cast<size_t>(std::max(0, map.width * map.height));
    // Every square is drawn before it is shown, so a new picture needs no fill first. It lies in
    // the last picture's memory where that is large enough.
    QImage picture = std::move(drawn_.picture);
    drawn_ = MapPicture();
    // Drawing into a picture shared with another QImage would copy it on the first write. A
    // picture of another size, or one still shared, is let go before mapBuffer_ hands out a new
    // one.
    if (picture.size() != size || !picture.isDetached()) {
        picture = QImage();
        picture = mapBuffer_.picture(size);
    }
    drawn_.picture = std::move(picture);
    drawn_.width = map.width;
    drawn_.height = map.height;
    drawn_.tileset = map.tileset;
    // Example: a 20 × 15 map gets a 1280 × 960 picture with 300 waiting cells, none drawn yet.
    drawn_.waiting.assign(cells, true);
    drawn_.waitingCount = static_cast<int>(cells);
    Q_EMIT mapPictureChanged(drawn_.picture.rect());
}

const QImage& MapPictures::mapPicture() const {
    if (drawn_.waitingCount > 0)
        drawWaitingCells(QRect(0, 0, drawn_.width, drawn_.height));
    return drawn_.picture;
}

const QImage& MapPictures::mapPictureArea(const QRect& area) const {
    if (drawn_.waitingCount > 0 && !area.isEmpty()) {
        // The cells the area touches.
        const QPoint first(std::max(area.left(), 0) / kBlockPixels,
                           std::max(area.top(), 0) / kBlockPixels);
        const QPoint last(std::max(area.right(), 0) / kBlockPixels,
                          std::max(area.bottom(), 0) / kBlockPixels);
        drawWaitingCells(QRect(first, last));
    }
    return drawn_.picture;
}

void MapPictures::drawWaitingCells(const QRect& cells) const {
    // Cells past the map's edges are dropped here, so callers may pass any rectangle.
    const QRect within = cells.intersected(QRect(0, 0, drawn_.width, drawn_.height));
    if (within.isEmpty() || drawn_.picture.isNull())
        return;
    const MapGrid& grid = document_.cellGrid();
    for (int row = within.top(); row <= within.bottom(); ++row)
        for (int column = within.left(); column <= within.right(); ++column) {
            const auto index = static_cast<size_t>(row * drawn_.width + column);
            if (!drawn_.waiting[index])
                continue;
            drawn_.waiting[index] = false;
            --drawn_.waitingCount;
            // The grid setting used is the one current when the square is finally drawn.
            drawBlockSquare(drawn_.picture, column * kBlockPixels, row * kBlockPixels,
                            blocks_.image(drawn_.tileset, grid.cell(static_cast<int>(index)) - 1),
                            grid_);
        }
}

// Example: with width 20, index 45 is column 5, row 2, drawn at (320, 128).
void MapPictures::drawCell(int index) {
    // A cell of the map the picture is of; another map's cell is drawn with its whole picture.
    if (index < 0 || index >= drawn_.width * drawn_.height)
        return;
    const int x = (index % drawn_.width) * kBlockPixels;
    const int y = (index / drawn_.width) * kBlockPixels;
    drawBlockSquare(drawn_.picture, x, y,
                    blocks_.image(drawn_.tileset, document_.cellGrid().cell(index) - 1), grid_);
    // Clearing its waiting mark keeps a later lazy draw from painting this square twice.
    if (drawn_.waiting[static_cast<size_t>(index)]) {
        drawn_.waiting[static_cast<size_t>(index)] = false;
        --drawn_.waitingCount;
    }
    // Only this square is reported, so a view repaints 64 × 64 pixels.
    Q_EMIT mapPictureChanged(QRect(x, y, kBlockPixels, kBlockPixels));
}

void MapPictures::drawCells(const QList<int>& indices) {
    // Each cell sends its own mapPictureChanged.
    for (const int index : indices)
        drawCell(index);
}

void MapPictures::updateEvents() {
    // The map as it looks now, kept for the event picture (the cells and a share of each block
    // image), which is drawn from it when first asked for.
    const CurrentMap& map = document_.map();
    // Without a map or a drawn picture the look stays default, and the event picture is made from
    // that.
    auto look = std::make_shared<EventPicture::MapLook>();
    if (document_.hasMap() && !drawn_.picture.isNull()) {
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
    // Without a map, the images of tileset 0 are the ones kept.
    const int keep = document_.hasMap() ? document_.map().tileset : 0;
    return blocks_.releaseAllExcept(keep) * BlockImageCache::kImageBytes;
}

} // namespace tarnwick
