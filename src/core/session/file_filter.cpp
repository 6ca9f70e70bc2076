/*
 * Turns a pipe-separated filter string into description and pattern-list pairs, taking its parts
 * two at a time.
 */
#include "core/session/file_filter.h"

namespace tarnwick {

QList<NameFilter> parseNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<NameFilter> result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result.append({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return result;
}

} // namespace tarnwick
