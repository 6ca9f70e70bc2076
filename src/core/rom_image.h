#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tarnwick {

// The whole ROM file in memory: a growable byte buffer with a current position.
// Reads stop at the end of the content and leave the rest of the destination untouched;
// writes past the end grow the content up to the end of the write (the gap is filled with 0).
class RomImage {
public:
    RomImage() = default;
    explicit RomImage(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // Replaces the content with the file's bytes. On failure the image is unchanged and the
    // returned text says why.
    std::optional<QString> loadFromFile(const QString& path);
    // Writes the whole content through a temporary file renamed over the target.
    std::optional<QString> saveToFile(const QString& path) const;

    void setPosition(std::int32_t offset) { position_ = offset; }
    std::int32_t position() const { return position_; }

    // Copies up to `count` bytes into `destination` and advances; returns how many were copied.
    int read(std::uint8_t* destination, int count);
    // Reads one byte; returns false (and leaves `value`) at the end of the content.
    bool readByte(std::uint8_t& value) { return read(&value, 1) == 1; }
    void write(const std::uint8_t* source, int count);
    void writeByte(std::uint8_t value) { write(&value, 1); }

    // Byte at `offset`, or nullopt outside the content. Does not move the position.
    std::optional<std::uint8_t> byteAt(std::int32_t offset) const;

    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    std::int32_t position_ = 0;
};

} // namespace tarnwick
