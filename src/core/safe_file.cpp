#include "core/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarnwick {

std::optional<QString> writeFileSafely(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString());
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
    }
    if (!file.commit())
        return QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> readRegularFile(const QString& path, std::int64_t maximumBytes,
                                       const QString& what, QByteArray& content) {
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return QStringLiteral("Cannot open %1 \"%2\": it is a folder, not a file.").arg(what, path);
    // Checked before opening: opening a FIFO for reading waits for a writer.
    if (info.exists() && !info.isFile())
        return QStringLiteral("Cannot open %1 \"%2\": it is not a regular file.").arg(what, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open %1 \"%2\". %3").arg(what, path, file.errorString());
    // The name may have been replaced by something else since it was looked at.
    if (file.isSequential())
        return QStringLiteral("Cannot open %1 \"%2\": it is not a regular file.").arg(what, path);
    const std::int64_t size = file.size();
    if (size > maximumBytes)
        return QStringLiteral("Cannot read %1 \"%2\": it is %3 bytes long, and %1 can be at most "
                              "%4 bytes long.")
            .arg(what, path)
            .arg(size)
            .arg(maximumBytes);
    // Exactly the size looked at, so that a file growing meanwhile cannot make the read endless.
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError || bytes.size() != size)
        return QStringLiteral("Cannot read %1 \"%2\". %3").arg(what, path, file.errorString());
    content = std::move(bytes);
    return std::nullopt;
}

} // namespace tarnwick
