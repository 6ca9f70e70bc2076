#include "core/rom/safe_file.h"

#include "core/rom/native_file_name.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// A new file's name while it waits to replace its target: "<target>.tarnwick-new-<random>".
const QByteArray kTemporaryMark = QByteArrayLiteral(".tarnwick-new-");

std::function<int(WriteStep, const QString&)>& writeFault() {
    static std::function<int(WriteStep, const QString&)> hook;
    return hook;
}

// The injected error of a step, or 0.
int injected(WriteStep step, const QString& path) {
    const auto& hook = writeFault();
    return hook ? hook(step, path) : 0;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a name stands for: the target of a symbolic link, so that the link is kept.
QByteArray resolvedTarget(const QByteArray& name) {
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return name;
    char resolved[PATH_MAX];
    if (::realpath(name.constData(), resolved))
        return QByteArray(resolved);
    return name; // a dangling link: the rename replaces the link itself
}

QByteArray folderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.first(slash);
}

// Creates a new file beside the target, readable and writable as the umask allows.
int createTemporary(const QByteArray& target, QByteArray& temporaryName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = target + kTemporaryMark +
                        QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int descriptor =
            ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// An unnamed file in the target's folder: a program killed while it writes leaves nothing
// behind. -1 where the file system has none.
int createUnnamed(const QByteArray& target) {
    return ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives an unnamed file a temporary name beside the target, just before it replaces it.
bool nameUnnamed(int descriptor, const QByteArray& target, QByteArray& temporaryName) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = target + kTemporaryMark +
                        QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporaryName.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporaryName.clear();
    return false;
}

bool writeAll(int descriptor, const QByteArray& content) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool removeFile(const QString& path) {
    return ::unlink(nativeFileName(path).constData()) == 0;
}

bool renameFile(const QString& from, const QString& to) {
    return ::rename(nativeFileName(from).constData(), nativeFileName(to).constData()) == 0;
}

int removeLeftoverTemporaries(const QString& path) {
    const QByteArray target = nativeFileName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray prefix = target.sliced(slash + 1) + kTemporaryMark;
    DIR* folder = ::opendir(folderOf(target).constData());
    if (!folder)
        return 0;
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        // The random part: one to seven base-36 digits.
        const QByteArray rest = name.sliced(prefix.size());
        const bool random = !rest.isEmpty() && rest.size() <= 7 &&
                            std::all_of(rest.begin(), rest.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
                            });
        if (random)
            leftovers.append(folderOf(target) + '/' + name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const QByteArray& leftover : leftovers)
        removed += ::unlink(leftover.constData()) == 0;
    return removed;
}

void setWriteFaultForTesting(std::function<int(WriteStep, const QString&)> hook) {
    writeFault() = std::move(hook);
}

namespace {

// One attempt at a safe write, through an unnamed file where `unnamed` and the system has them.
// Sets `retryNamed` when the unnamed file could not be given a name (no /proc), so that the
// caller tries again with a named one.
std::optional<QString> writeThrough(const QString& path, const QByteArray& content, bool unnamed,
                                    bool& retryNamed) {
    const QString shown = displayFileName(path);
    const auto failure = [&shown](const char* what, int error) {
        return QStringLiteral("Cannot %1 file \"%2\": %3.")
            .arg(QLatin1String(what), shown, reason(error));
    };
    const QByteArray target = resolvedTarget(nativeFileName(path));

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return QStringLiteral("Cannot write file \"%1\": it is a folder.").arg(shown);
    if (exists && !S_ISREG(old.st_mode))
        return QStringLiteral("Cannot write file \"%1\": it is not a regular file.").arg(shown);
    // A read-only file stays as it is, although its folder would let it be replaced.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return failure("write", errno);

    QByteArray temporaryName;
    int error = injected(WriteStep::Create, path);
    int descriptor = -1;
    if (!error && unnamed)
        descriptor = createUnnamed(target);
    const bool named = descriptor < 0;
    if (!error && named)
        descriptor = createTemporary(target, temporaryName);
    if (descriptor < 0)
        return failure("create", error ? error : errno);

    // Every step is checked: a full disk may refuse the data only when it is flushed or synced,
    // and a network disk only when the file is closed.
    bool open = true;
    const auto abandon = [&](const char* what, int stepError) {
        if (open)
            ::close(descriptor);
        if (!temporaryName.isEmpty())
            ::unlink(temporaryName.constData());
        return failure(what, stepError);
    };
    if (exists) {
        // The new file keeps the old one's permissions and, where allowed, its owner.
        ::fchmod(descriptor, old.st_mode & 07777);
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
            // Not allowed for other users' files; the file is then ours.
        }
    }
    if ((error = injected(WriteStep::Write, path)) != 0 || !writeAll(descriptor, content))
        return abandon("write", error ? error : errno);
    if ((error = injected(WriteStep::Sync, path)) != 0 ||
        (::fsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP))
        return abandon("write", error ? error : errno);
    if (!named) {
        // Named and put in place in two calls straight after each other, so that a program
        // killed in between is all that can leave the name behind.
        if ((error = injected(WriteStep::Close, path)) != 0)
            return abandon("write", error);
        if ((error = injected(WriteStep::Rename, path)) != 0)
            return abandon("replace", error);
        if (!nameUnnamed(descriptor, target, temporaryName)) {
            ::close(descriptor);
            retryNamed = true;
            return failure("write", errno);
        }
        if (::rename(temporaryName.constData(), target.constData()) != 0)
            return abandon("replace", errno);
        // The data was synced before it was named: closing it can no longer lose any.
        ::close(descriptor);
    } else {
        error = injected(WriteStep::Close, path);
        open = false;
        if (::close(descriptor) != 0 || error)
            return abandon("write", error ? error : errno);
        if ((error = injected(WriteStep::Rename, path)) != 0 ||
            ::rename(temporaryName.constData(), target.constData()) != 0)
            return abandon("replace", error ? error : errno);
    }

    // Makes the rename itself last through a power cut; a folder that cannot be synced is no
    // reason to report the written file as unwritten.
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeFileSafely(const QString& path, const QByteArray& content) {
    bool retryNamed = false;
    auto problem = writeThrough(path, content, true, retryNamed);
    if (retryNamed)
        problem = writeThrough(path, content, false, retryNamed);
    return problem;
}

std::optional<QString> readRegularFile(const QString& path, std::int64_t maximumBytes,
                                       const QString& what, QByteArray& content) {
    const QString shown = displayFileName(path);
    const QByteArray name = nativeFileName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return QStringLiteral("Cannot open %1 \"%2\": it is a folder, not a file.")
                .arg(what, shown);
        // Checked before opening: opening a FIFO for reading waits for a writer.
        if (!S_ISREG(status.st_mode))
            return QStringLiteral("Cannot open %1 \"%2\": it is not a regular file.")
                .arg(what, shown);
    }
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return QStringLiteral("Cannot open %1 \"%2\": %3.").arg(what, shown, reason(errno));
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    // The name may have been replaced by something else since it was looked at.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("Cannot open %1 \"%2\": it is not a regular file.").arg(what, shown);
    const std::int64_t size = status.st_size;
    if (size > maximumBytes)
        return QStringLiteral("Cannot read %1 \"%2\": it is %3 bytes long, and %1 can be at most "
                              "%4 bytes long.")
            .arg(what, shown)
            .arg(size)
            .arg(maximumBytes);
    // Exactly the size looked at, so that a file growing meanwhile cannot make the read endless.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(descriptor, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QStringLiteral("Cannot read %1 \"%2\": %3.").arg(what, shown, reason(errno));
        if (got == 0)
            return QStringLiteral("Cannot read %1 \"%2\": it became shorter while it was read.")
                .arg(what, shown);
        done += got;
    }
    content = std::move(bytes);
    return std::nullopt;
}

} // namespace tarnwick
