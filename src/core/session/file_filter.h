#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

struct NameFilter {
    QString description;  // shown to the user as written
    QStringList patterns; // e.g. "*.GB", "*.GBC"
};

// Splits "Description|*.a;*.b|Other|*.*" into its entries. A trailing description without
// patterns is dropped.
QList<NameFilter> parseNameFilters(const QString& filter);

} // namespace tarnwick
