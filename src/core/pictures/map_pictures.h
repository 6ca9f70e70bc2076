#pragma once

#include "core/document/current_map.h"
#include "core/pictures/block_image_cache.h"
#include "core/pictures/event_picture.h"
#include "core/pictures/large_picture.h"
#include "core/pictures/map_surroundings.h"
#include "core/pictures/tile_sheet.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace tarnwick {

class MapDocument;
class RomImage;
class StatusLine;

// The pictures of the current map: its tile sheet, the block images of its tileset, the map
// picture (64 pixels a cell), the block palette picture (64 × 8192), the event picture and the
// grid. It redraws what the document's signals name.
class MapPictures : public QObject {
    Q_OBJECT
public:
    static constexpr int kPaletteRows = BlockImageCache::kSlotCount;

    MapPictures(const MapDocument& document, RomImage& rom, StatusLine& status,
                QObject* parent = nullptr);

    // Reads a tile sheet (decoded once per file while it is unchanged); returns why it cannot.
    std::optional<QString> loadSheet(const QString& path, TileSheet& sheet);
    // The document's new map is shown with `sheet`: its tileset is built once, the palette drawn.
    void showMap(TileSheet sheet);
    // No map: the pictures are empty (another data folder).
    void clear();

    const TileSheet& tileSheet() const { return sheet_; }
    const BlockImageCache& blockImages() const { return blocks_; }
    BlockImageCache& blockImages() { return blocks_; }
    // The whole map picture, every cell drawn.
    const QImage& mapPicture() const;
    // The map picture with at least the cells under `area` (picture pixels) drawn: a view draws
    // what it shows, and a new map's other cells wait until they are looked at.
    const QImage& mapPictureArea(const QRect& area) const;
    // Its size, without drawing it.
    QSize mapPictureSize() const { return drawn_.picture.size(); }
    const QImage& palettePicture() const { return palettePicture_; }
    // The palette shows block count rows of it, once a tileset has been built.
    QSize paletteSize() const { return paletteSize_; }
    bool mapTakesInput() const { return mapTakesInput_; }
    const QImage& eventPicture() const { return eventPicture_.picture(); }
    // Its size, without drawing it.
    QSize eventPictureSize() const { return eventPicture_.size(); }
    const QImage& eventIcon(EventKind kind) const { return eventPicture_.icon(kind); }

    // What lies around the map: its neighbours' edges and its border block (empty when the
    // map has no neighbour, or they are not shown).
    const MapSurroundings& surroundings() const { return surroundings_; }
    void setSurroundings(MapSurroundings surroundings);

    bool grid() const { return grid_; }
    // Shows the grid or not from now on.
    void setGrid(bool on);

    void updateMap();
    void updateBlockPalette();
    void updateEvents();
    void drawCells(const QList<int>& indices);
    void drawCell(int index);
    // "Free Memory": releases the block images of every tileset but the current one and returns
    // how many bytes they are counted as.
    int releaseBlockImages();

Q_SIGNALS:
    // Building a tileset: the progress bar runs from 0 to `maximum`.
    void progressStarted(int maximum);
    void progressAdvanced(int value);
    void progressFinished();
    // The palette picture or its shown size changed.
    void paletteChanged();
    // Part of the map picture changed (the whole picture when its size changed).
    void mapPictureChanged(const QRect& area);
    void eventPictureChanged();
    // The ring around the map changed (it may have come or gone with its margin).
    void surroundingsChanged();

private:
    void loadTileset();
    // Draws the cells not drawn yet within `cells` (a rectangle of cells).
    void drawWaitingCells(const QRect& cells) const;

    MapSurroundings surroundings_;
    const MapDocument& document_;
    RomImage& rom_;
    StatusLine& status_;
    TileSheet sheet_;
    TileSheetCache sheets_;
    BlockImageCache blocks_;
    LargePictureBuffer mapBuffer_;
    // The map picture with the map it was made for. A new map picture is drawn where it is
    // first looked at, so it carries the cells not drawn yet, by index, and how many there are.
    // Its cells are drawn by its own size and tileset, never the document's: while the next map
    // is made current (its tileset built, which paints the window), the document already holds
    // the next map's size, and the picture is still the last map's until its cells are loaded.
    struct MapPicture {
        QImage picture;
        int width = 0; // in cells
        int height = 0;
        int tileset = 0;
        std::vector<bool> waiting;
        int waitingCount = 0;
    };
    mutable MapPicture drawn_;
    QImage palettePicture_;
    QSize paletteSize_;
    bool mapTakesInput_ = false;
    bool grid_ = false;
    EventPicture eventPicture_;
};

} // namespace tarnwick
