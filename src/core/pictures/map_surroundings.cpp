/*
 * Lays out the ring of cells kDepth deep around the current map. Every ring cell first gets the
 * map's border block. Each named neighbour, placed by neighbourPlace, then overwrites the ring
 * cells its own grid covers with its tileset, its slot and its index into names_. index_ maps a
 * ring position to its place in cells_, which lets build find the cells to overwrite and lets
 * cellAt answer lookups. build clears first, so calling it again replaces the old ring.
 */
#include "core/pictures/map_surroundings.h"

#include "core/config/config.h"
#include "core/world/world_layout.h"

#include <cstdlib>

namespace tarnwick {

void MapSurroundings::clear() {
    size_ = QSize();
    cells_.clear();
    names_.clear();
    index_.clear();
}

void MapSurroundings::build(QSize size, int tileset, int border,
                            const std::vector<Neighbour>& neighbours) {
    clear();
    const bool any =
        std::any_of(neighbours.begin(), neighbours.end(),
                    [](const Neighbour& neighbour) { return !neighbour.name.isEmpty(); });
    // A border block alone makes no ring; at least one named neighbour is needed.
    if (!any || size.isEmpty())
        return;
    size_ = size;
    // Every cell of the ring, the border block first; each neighbour then covers its part.
    for (int y = -kDepth; y < size.height() + kDepth; ++y)
        for (int x = -kDepth; x < size.width() + kDepth; ++x) {
            if (x >= 0 && y >= 0 && x < size.width() && y < size.height())
                continue;
            index_.insert(QPoint(x, y), static_cast<qsizetype>(cells_.size()));
            // The border value is one-based: border 5 shows slot 4, and 0 gives −1, no block.
            cells_.push_back({QPoint(x, y), tileset, border > 0 ? border - 1 : -1, -1, {}});
        }
    for (size_t side = 0; side < neighbours.size() && side < kSides.size(); ++side) {
        const Neighbour& neighbour = neighbours[side];
        // An offset far past any map (the record may say anything) touches nothing.
        constexpr int kFarthest = 4096;
        // A neighbour with fewer cells than width × height is skipped, so the reads below stay
        // inside its cells.
        if (neighbour.name.isEmpty() || neighbour.size.isEmpty() ||
            std::abs(std::int64_t{neighbour.offset}) > kFarthest ||
            neighbour.cells.size() < size_t(neighbour.size.width() * neighbour.size.height()))
            continue;
        const QPoint corner = neighbourPlace(size, neighbour.size, kSides[side], neighbour.offset);
        // Only neighbours that pass the checks get a name index.
        const int index = int(names_.size());
        names_ << neighbour.name;
        for (int y = 0; y < neighbour.size.height(); ++y)
            for (int x = 0; x < neighbour.size.width(); ++x) {
                const auto found = index_.constFind(corner + QPoint(x, y));
                // Neighbour cells that fall outside the ring are skipped, so only the strip beside
                // the edge lands.
                if (found == index_.constEnd())
                    continue;
                Cell& cell = cells_[static_cast<size_t>(*found)];
                const int value =
                    neighbour.cells[static_cast<size_t>(y * neighbour.size.width() + x)];
                cell.tileset = neighbour.tileset;
                // Cell value 0 gives slot −1, no block image.
                cell.slot = value - 1;
                cell.neighbour = index;
                cell.neighbourCell = QPoint(x, y);
            }
    }
}

const MapSurroundings::Cell* MapSurroundings::cellAt(QPoint cell) const {
    const auto found = index_.constFind(cell);
    return found == index_.constEnd() ? nullptr : &cells_[static_cast<size_t>(*found)];
}

} // namespace tarnwick
