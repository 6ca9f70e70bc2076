/*
 * Lays out catalogue maps into groups by a breadth-first walk over their connections, and lists
 * what is wrong with those connections. Both passes resolve connection names through one
 * case-folded name index. Each group starts at an unplaced, connected, sane map at 0,0. Each
 * neighbour is put at its parent's place plus neighbourPlace, unless it would overlap a map
 * already in the group. At the end, every group's rectangles are shifted so that its bounds start
 * at 0,0.
 */
#include "core/world/world_layout.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <deque>

namespace tarnwick {
namespace {

// East falls out of the switch to the final West; that return also covers any value outside the
// four.
Side opposite(Side side) {
    switch (side) {
    case Side::North:
        return Side::South;
    case Side::South:
        return Side::North;
    case Side::West:
        return Side::East;
    case Side::East:
        break;
    }
    return Side::West;
}

// Sizes and offsets beyond these are no map of a game; a record that has them is not laid out
// (the values come from configuration files and may be anything).
constexpr int kLargestSide = 4096;

bool sane(const MapRecord& record) {
    return record.width > 0 && record.height > 0 && record.width <= kLargestSide &&
           record.height <= kLargestSide;
}

bool hasConnection(const MapRecord& record) {
    return std::any_of(record.connections.begin(), record.connections.end(),
                       [](const MapConnection& connection) { return connection.exists(); });
}

// Where each map lies in the list, by its name in any letter case.
QHash<QString, qsizetype> indexByName(const QList<WorldMap>& maps) {
    // QHash::insert replaces an existing key, so when two maps fold to the same name the later
    // index wins.
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < maps.size(); ++i)
        byName.insert(maps[i].name.toCaseFolded(), i);
    return byName;
}

} // namespace

// Example with a 20x18 map and a 10x9 neighbour at offset 3: North gives (3,-9), South (3,18),
// West (-10,3) and East (20,3).
QPoint neighbourPlace(QSize map, QSize neighbour, Side side, int offset) {
    switch (side) {
    case Side::North:
        return {offset, -neighbour.height()};
    case Side::South:
        return {offset, map.height()};
    case Side::West:
        return {-neighbour.width(), offset};
    case Side::East:
        break;
    }
    return {map.width(), offset};
}

// One entry per catalogue place, in catalogue order, with the record the config gives for that
// name.
QList<WorldMap> worldMaps(const Config& config) {
    QList<WorldMap> maps;
    for (const Config::MapPlace& place : config.catalogueMaps())
        maps.append({place.map, config.mapRecord(place.map)});
    return maps;
}

WorldLayout layOutWorld(const QList<WorldMap>& maps) {
    const QHash<QString, qsizetype> byName = indexByName(maps);
    WorldLayout layout;
    // placed lasts across groups, so a map that has been placed joins no later group.
    std::vector<bool> placed(static_cast<size_t>(maps.size()), false);
    for (qsizetype first = 0; first < maps.size(); ++first) {
        if (placed[static_cast<size_t>(first)] || !hasConnection(maps[first].record) ||
            !sane(maps[first].record))
            continue;
        WorldGroup group;
        QHash<qsizetype, QPoint> at; // of the maps in this group
        QSet<qsizetype> leftOut;
        std::deque<qsizetype> queue = {first};
        at.insert(first, QPoint(0, 0));
        placed[static_cast<size_t>(first)] = true;
        QRect bounds(QPoint(0, 0), maps[first].size());
        group.maps.append({maps[first].name, bounds});
        while (!queue.empty()) {
            const qsizetype index = queue.front();
            queue.pop_front();
            const WorldMap& map = maps[index];
            for (Side side : kSides) {
                const MapConnection& connection = map.record.connection(side);
                // The lookup runs before the exists() check; a name that is not in the index is
                // skipped silently here, and connectionProblems is what reports it.
                const auto found = byName.constFind(connection.map.toCaseFolded());
                if (!connection.exists() || found == byName.constEnd())
                    continue;
                const qsizetype next = *found;
                const WorldMap& neighbour = maps[next];
                // Skips a neighbour already in this group, already left out of this group, placed
                // in an earlier group, or insane. It also skips one whose offset is beyond 4096 or
                // whose parent lies more than 64*4096 blocks from the origin. This bounds each new
                // corner to about 262144 + 4096 + 4096 in either axis, well inside int.
                if (at.contains(next) || leftOut.contains(next) ||
                    placed[static_cast<size_t>(next)] || !sane(neighbour.record) ||
                    std::abs(std::int64_t{connection.offset}) > kLargestSide ||
                    std::abs(at.value(index).x()) > 64 * kLargestSide ||
                    std::abs(at.value(index).y()) > 64 * kLargestSide)
                    continue;
                const QRect blocks(at.value(index) + neighbourPlace(map.size(), neighbour.size(),
                                                                    side, connection.offset),
                                   neighbour.size());
                // QRect::intersects needs a shared area, so maps that only touch along an edge, as
                // connected maps do, do not count as overlapping.
                const bool overlaps = std::any_of(group.maps.begin(), group.maps.end(),
                                                  [&blocks](const WorldGroup::Placed& other) {
                                                      return other.blocks.intersects(blocks);
                                                  });
                if (overlaps) {
                    // leftOut lasts only for this group, so the map is warned about once here, yet
                    // can still start or join a later group because it stays unplaced.
                    leftOut.insert(next);
                    layout.warnings << QStringLiteral("%1 is left out of the picture of %2: "
                                                      "placed %3 of %4 it would overlap a map "
                                                      "already there.")
                                           .arg(neighbour.name, maps[first].name,
                                                sideName(side).toLower(), map.name);
                    continue;
                }
                at.insert(next, blocks.topLeft());
                placed[static_cast<size_t>(next)] = true;
                group.maps.append({neighbour.name, blocks});
                bounds = bounds.united(blocks);
                queue.push_back(next);
            }
        }
        // Example: bounds starting at (-10,-9) move every map by (10,9), so the group's top-left
        // corner becomes 0,0.
        for (WorldGroup::Placed& map : group.maps)
            map.blocks.translate(-bounds.topLeft());
        group.size = bounds.size();
        layout.groups.append(group);
    }
    return layout;
}

// Checks every map, including ones layOutWorld would skip as insane or unconnected.
QStringList connectionProblems(const QList<WorldMap>& maps) {
    const QHash<QString, qsizetype> byName = indexByName(maps);
    QStringList problems;
    for (const WorldMap& map : maps) {
        for (Side side : kSides) {
            const MapConnection& connection = map.record.connection(side);
            if (!connection.exists())
                continue;
            const QString where =
                QStringLiteral("%1: its %2 connection").arg(map.name, sideName(side).toLower());
            const auto found = byName.constFind(connection.map.toCaseFolded());
            if (found == byName.constEnd()) {
                problems << QStringLiteral("%1 names \"%2\", which no category lists.")
                                .arg(where, connection.map);
                continue;
            }
            const WorldMap& neighbour = maps[*found];
            // Along the edge, the neighbour must share at least one block with the map.
            const bool across = side == Side::North || side == Side::South;
            // For North/South the widths are compared, for West/East the heights. With an edge of
            // 20 and a neighbour 10 long: offset 20 misses the edge, offset -10 gives -10+10=0 and
            // misses, and offset -9 shares one block.
            const std::int64_t edge = across ? map.record.width : map.record.height;
            const std::int64_t length = across ? neighbour.record.width : neighbour.record.height;
            if (connection.offset >= edge || connection.offset + length <= 0)
                problems << QStringLiteral("%1 to %2 at offset %3 does not touch the edge: %2 is "
                                           "%4 blocks long there, the edge %5.")
                                .arg(where, neighbour.name)
                                .arg(connection.offset)
                                .arg(length)
                                .arg(edge);
            // The neighbour's connection back, if it has one, must put the two at the same
            // places: its offset is this one's, negated.
            const MapConnection& back = neighbour.record.connection(opposite(side));
            // Widening to int64 keeps the negation from overflowing. The name ordering reports a
            // disagreeing pair only once, from the map whose folded name sorts first. Example: A
            // says B is north at 3, and B says A is south at -2; since -3 is not -2, this is
            // reported while visiting A.
            if (back.exists() && back.map.compare(map.name, Qt::CaseInsensitive) == 0 &&
                std::int64_t{back.offset} != -std::int64_t{connection.offset} &&
                map.name.toCaseFolded() < neighbour.name.toCaseFolded())
                problems << QStringLiteral("%1 and %2 disagree: %1 says %2 is %3 at %4, %2 says "
                                           "%1 is %5 at %6.")
                                .arg(map.name, neighbour.name, sideName(side).toLower())
                                .arg(connection.offset)
                                .arg(sideName(opposite(side)).toLower())
                                .arg(back.offset);
        }
    }
    return problems;
}

} // namespace tarnwick
