#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarnwick {

// Writes `content` to a temporary file in the target's folder and renames it over the target,
// so that the target is either the old file or the complete new one. Returns an error text that
// names the path when the write fails; the old file is then left as it was.
std::optional<QString> writeFileSafely(const QString& path, const QByteArray& content);

} // namespace tarnwick
