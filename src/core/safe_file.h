#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tarnwick {

// Writes `content` to a temporary file in the target's folder and renames it over the target,
// so that the target is either the old file or the complete new one. Returns an error text that
// names the path when the write fails; the old file is then left as it was.
std::optional<QString> writeFileSafely(const QString& path, const QByteArray& content);

// Reads a whole regular file of at most `maximumBytes` bytes into `content`. Anything that is
// not a regular file (a folder, a FIFO, a device such as /dev/zero) is refused before it is
// opened, so that a read can neither block nor run without end. `what` names the kind of file in
// the messages ("the ROM file", "the tile sheet"). On failure `content` is left alone and the
// returned text names the path.
std::optional<QString> readRegularFile(const QString& path, std::int64_t maximumBytes,
                                       const QString& what, QByteArray& content);

} // namespace tarnwick
