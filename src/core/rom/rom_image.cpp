/*
 * Moves bytes between a file and an in-memory ROM buffer and lets callers read and write it at a
 * movable position. Loading and saving go through the safe-file helpers. read stops at the end of
 * the content, and write checks the whole span with holds first, so the buffer never changes size
 * once loaded.
 */
#include "core/rom/rom_image.h"

#include "core/rom/safe_file.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {

std::optional<QString> RomImage::loadFromFile(const QString& path) {
    QByteArray content;
    if (auto problem = readRegularFile(path, kMaxBytes, QStringLiteral("the ROM file"), content))
        return problem;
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

bool RomImage::write(const std::uint8_t* source, int count) {
    // A zero count succeeds and a negative one fails; neither moves the position.
    if (count <= 0)
        return count == 0;
    if (!holds(position_, count))
        return false;
    std::memcpy(bytes_.data() + position_, source, static_cast<size_t>(count));
    position_ += count;
    return true;
}

std::optional<std::uint8_t> RomImage::byteAt(std::int32_t offset) const {
    if (offset < 0 || offset >= size())
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[offset]);
}

} // namespace tarnwick
