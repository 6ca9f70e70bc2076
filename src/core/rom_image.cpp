/*
 * Holds a ROM file in memory as a byte buffer with a movable position, loaded through QFile and
 * saved through writeFileSafely. read copies at most what remains after the position. write
 * accepts any positive count and pads the buffer with zero bytes when the span runs past its end,
 * so writing past the end extends the image.
 */
#include "core/rom_image.h"

#include "core/safe_file.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace tarnwick {

std::optional<QString> RomImage::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
    if (file.size() > std::int64_t{0x7FFFFFFF})
        return QStringLiteral("Cannot read file \"%1\". The file is larger than 2 GB.").arg(path);
    QByteArray content = file.readAll();
    // A read that stops short of the size the file reported is a failure, and the image stays as
    // it was.
    if (file.error() != QFileDevice::NoError || content.size() != file.size())
        return QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
    bytes_ = std::move(content);
    position_ = 0;
    return std::nullopt;
}

std::optional<QString> RomImage::saveToFile(const QString& path) const {
    return writeFileSafely(path, bytes_);
}

int RomImage::read(std::uint8_t* destination, int count) {
    if (count <= 0 || position_ < 0 || position_ >= size())
        return 0;
    const int available = std::min(count, size() - position_);
    std::memcpy(destination, bytes_.constData() + position_, static_cast<size_t>(available));
    position_ += available;
    return available;
}

void RomImage::write(const std::uint8_t* source, int count) {
    if (count <= 0)
        return;
    Q_ASSERT(position_ >= 0);
    // Example: position 10, count 4 and size 12 give end 14, so the buffer grows by two zero bytes
    // before the copy.
    const qsizetype end = qsizetype{position_} + count;
    if (end > bytes_.size())
        bytes_.resize(end, '\0');
    std::memcpy(bytes_.data() + position_, source, static_cast<size_t>(count));
    position_ += count;
}

std::optional<std::uint8_t> RomImage::byteAt(std::int32_t offset) const {
    if (offset < 0 || offset >= size())
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[offset]);
}

} // namespace tarnwick
