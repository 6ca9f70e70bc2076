#pragma once

#include "core/config/config.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tarnwick {

// A map of the catalogue with its record, as the world is laid out from.
struct WorldMap {
    QString name;
    MapRecord record;
    QSize size() const { return {record.width, record.height}; }
};

// Where a neighbour lies, in blocks, relative to the top-left corner of the map it is joined to
// at `side`, with `offset` along that edge.
QPoint neighbourPlace(QSize map, QSize neighbour, Side side, int offset);

// A group of maps joined by their connections, each at its place in blocks (the group's
// top-left corner at 0, 0), in the order they were reached from the group's first map.
struct WorldGroup {
    struct Placed {
        QString name;
        QRect blocks; // position and size in blocks
    };
    QList<Placed> maps;
    QSize size; // in blocks
};

struct WorldLayout {
    QList<WorldGroup> groups;
    QStringList warnings; // maps left out of a group because they would overlap another
};

// Every map of the catalogue that has a connection, laid out by its connections into groups:
// each group starts at the first map in catalogue order not yet placed. A neighbour that would
// overlap a map already placed in the group is left out of it, with a warning.
WorldLayout layOutWorld(const QList<WorldMap>& maps);

// The catalogue's maps, once each in catalogue order, with their records.
QList<WorldMap> worldMaps(const Config& config);

// What is wrong with the connections: one naming a map the catalogue does not list, an offset
// at which the neighbour does not touch the edge at all, and two maps whose connections to each
// other disagree. A line each.
QStringList connectionProblems(const QList<WorldMap>& maps);

} // namespace tarnwick
