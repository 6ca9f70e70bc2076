#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarnwick::fuzzing {

// Takes values from the front of a fuzzer's input; past its end every value is 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <typename T> T take() {
        T value{};
        const size_t count = std::min(sizeof(T), remaining());
        if (count > 0)
            std::memcpy(&value, data_ + position_, count);
        position_ += count;
        return value;
    }
    // At most `count` bytes.
    QByteArray takeBytes(size_t count) {
        count = std::min(count, remaining());
        QByteArray bytes(reinterpret_cast<const char*>(data_ + position_),
                         static_cast<qsizetype>(count));
        position_ += count;
        return bytes;
    }
    QByteArray rest() { return takeBytes(remaining()); }
    size_t remaining() const { return size_ - position_; }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A folder for the files a target writes on every run: in memory where the system offers it,
// because every save is flushed to disk before it is renamed.
inline std::unique_ptr<QTemporaryDir> makeScratchFolder() {
    const QString shared = QStringLiteral("/dev/shm");
    if (QFileInfo(shared).isDir() && QFileInfo(shared).isWritable())
        return std::make_unique<QTemporaryDir>(shared + QStringLiteral("/tarnwick-fuzz-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// Ends the run with a message; the fuzzer records the input that broke the rule.
[[noreturn]] inline void broken(const char* rule, const QString& detail = {}) {
    std::fprintf(stderr, "Broken rule: %s %s\n", rule, qPrintable(detail));
    std::abort();
}

// Replaces a file of a target's scratch folder; a failure ends the run.
inline void writeScratchFile(const QTemporaryDir& folder, const QString& name,
                             const QByteArray& bytes) {
    QFile file(QDir(folder.path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("the fuzzer can write its files", name);
}

// The bytes of a file of a target's scratch folder; empty when it cannot be read.
inline QByteArray readScratchFile(const QTemporaryDir& folder, const QString& name) {
    QFile file(QDir(folder.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::tarnwick::fuzzing::broken(#condition, detail);                                       \
    } while (false)

} // namespace tarnwick::fuzzing
