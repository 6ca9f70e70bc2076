#pragma once

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnwick {

class BlockImageCache;

// What lies around the current map, kDepth blocks deep: the part of each connected map beside
// its edge, and the map's border block where no neighbour is. Cells are counted from the map's
// top-left corner, so the ring's lie at -kDepth to -1 and width (or height) to + kDepth - 1.
class MapSurroundings {
public:
    static constexpr int kDepth = 3;

    // A neighbour as the map's record names it, with its cells.
    struct Neighbour {
        QString name;
        int offset = 0; // along the edge, in blocks
        QSize size;     // in blocks
        int tileset = 0;
        std::vector<std::uint8_t> cells; // row by row, width × height
    };
    // One cell of the ring: which block image shows there (slot 0 to 127 of `tileset`; -1 for
    // none), and the neighbour cell it is (none for the border block).
    struct Cell {
        QPoint at;
        int tileset = 0;
        int slot = -1;
        int neighbour = -1; // index into names()
        QPoint neighbourCell;
    };

    bool isEmpty() const { return cells_.empty(); }
    void clear();
    // Lays out the ring of a map of `size` blocks: the neighbours indexed by side (north, south,
    // west, east; an empty name for none), and the border block (a cell value; 0 for none) of
    // `tileset` elsewhere. A map without a neighbour gets no ring.
    void build(QSize size, int tileset, int border, const std::vector<Neighbour>& neighbours);

    const std::vector<Cell>& cells() const { return cells_; }
    const QStringList& names() const { return names_; }
    QSize mapSize() const { return size_; }
    // The ring's cell at `cell`, or nullptr for a cell of the map or outside the ring.
    const Cell* cellAt(QPoint cell) const;

private:
    QSize size_;
    std::vector<Cell> cells_;
    QStringList names_;
    QHash<QPoint, qsizetype> index_;
};

} // namespace tarnwick
