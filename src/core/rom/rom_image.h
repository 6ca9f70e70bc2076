#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tarnwick {

// The whole ROM file in memory: a byte buffer with a current position. Reads stop at the end of
// the content and leave the rest of the destination untouched. The image keeps the size it was
// loaded with: a write that does not lie wholly inside it writes nothing, so that no value read
// from a configuration or map file can grow or scatter the ROM.
class RomImage {
public:
    // Larger than any Game Boy cartridge (8 MiB), far below what 32-bit offsets reach.
    static constexpr std::int64_t kMaxBytes = std::int64_t{64} * 1024 * 1024;

    RomImage() = default;
    explicit RomImage(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // Replaces the content with the bytes of a regular file of at most kMaxBytes. On failure the
    // image is unchanged and the returned text says why.
    std::optional<QString> loadFromFile(const QString& path);
    // Writes the whole content through a temporary file renamed over the target.
    std::optional<QString> saveToFile(const QString& path) const;

    void setPosition(std::int32_t offset) { position_ = offset; }
    std::int32_t position() const { return position_; }

    // Copies up to `count` bytes into `destination` and advances; returns how many were copied.
    int read(std::uint8_t* destination, int count);
    // Reads one byte; returns false (and leaves `value`) at the end of the content.
    bool readByte(std::uint8_t& value) { return read(&value, 1) == 1; }
    // Copies `count` bytes to the position and advances, when they lie wholly inside the image;
    // otherwise writes nothing and returns false.
    bool write(const std::uint8_t* source, int count);
    bool writeByte(std::uint8_t value) { return write(&value, 1); }
    // Whether the `length` bytes from `offset` lie wholly inside the image (any 32-bit values).
    bool holds(std::int64_t offset, std::int64_t length) const {
        return offset >= 0 && length >= 0 && offset + length <= size();
    }

    // Byte at `offset`, or nullopt outside the content. Does not move the position.
    std::optional<std::uint8_t> byteAt(std::int32_t offset) const;

    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    std::int32_t position_ = 0;
};

} // namespace tarnwick
