#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

// Writes `content` to a temporary file in the target's folder, checks every step (write, sync to
// the disk, close) and only then renames it over the target, so that the target is either the
// old file, untouched, or the complete new one. A symbolic link is followed: the file it names
// is replaced. Returns an error text that names the path and the system's reason ("No space left
// on device") when the write fails.
std::optional<QString> writeFileSafely(const QString& path, const QByteArray& content);

// Reads a whole regular file of at most `maximumBytes` bytes into `content`. Anything that is
// not a regular file (a folder, a FIFO, a device such as /dev/zero) is refused before it is
// opened, so that a read can neither block nor run without end. `what` names the kind of file in
// the messages ("the ROM file", "the tile sheet"). On failure `content` is left alone and the
// returned text names the path.
std::optional<QString> readRegularFile(const QString& path, std::int64_t maximumBytes,
                                       const QString& what, QByteArray& content);

// Removes a file, or renames one within its file system, by the name as the system gives it;
// false when the system refuses.
bool removeFile(const QString& path);
bool renameFile(const QString& from, const QString& to);

// Removes what a safe write of `path` killed between naming its new file and putting it in place
// left beside it ("<name>.tarnwick-new-<random>"); returns how many.
int removeLeftoverTemporaries(const QString& path);

// The steps of a safe write, for tests that make one of them fail as a full or broken disk
// would.
enum class WriteStep { Create, Write, Sync, Close, Rename };
// While set, each step of each write asks the hook; a non-zero answer fails that step with that
// error number. Pass an empty function to end it.
void setWriteFaultForTesting(std::function<int(WriteStep, const QString& path)> hook);

} // namespace tarnwick
