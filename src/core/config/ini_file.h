#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

// The entries of one section as read in one pass over the file: for each key (ignoring case)
// the first entry in the file, keys in file order. Reading a record or a list through this
// costs one read of the file, however many keys it has.
class IniSection {
public:
    QString readString(const QString& key, const QString& defaultValue = {}) const;
    std::int32_t readInteger(const QString& key, std::int32_t defaultValue = 0) const;
    bool readBool(const QString& key, bool defaultValue = false) const;
    // Key names in file order, as far as they fit the name-list limit.
    QStringList keyNames() const;
    // How many names keyNames() gives.
    qsizetype keyNameCount() const;
    // Every key with its value: the first entry of each key (ignoring case), in file order.
    const QList<std::pair<QString, QString>>& entries() const { return entries_; }

private:
    friend class IniFile;
    void add(const QString& key, QString value);

    QList<std::pair<QString, QString>> entries_; // key as written, value
    QHash<QString, qsizetype> index_;            // case-folded key → entry
};

// Where INI files are kept: the disk unless another storage is given (the fuzz targets keep a
// data folder in memory).
class IniStorage {
public:
    enum class State { Missing, Read, Unreadable };

    virtual ~IniStorage() = default;
    // The whole file into `bytes`.
    virtual State read(const QString& path, QByteArray& bytes) const = 0;
    // Replaces the whole file; returns why it could not.
    virtual std::optional<QString> write(const QString& path, const QByteArray& bytes) = 0;
};

// One INI file with the semantics of the Windows profile functions: case-insensitive sections
// and keys, values trimmed of blanks, CR LF line ends, Windows-1252 text. Nothing is cached:
// every read reads the file (what is found in bytes read before is not searched for again) and
// every write or erase has reached the file when it returns
// (through a temporary file renamed over it). A missing file reads as empty and is created by
// the first write.
class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;
    static constexpr int kMaxNameListBytes = 16384;
    // Far more than a configuration of every map of a game needs.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{16} * 1024 * 1024;

    // On the disk, or in `storage` when one is given.
    explicit IniFile(QString path, std::shared_ptr<IniStorage> storage = nullptr);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    std::int32_t readInteger(const QString& section, const QString& key,
                             std::int32_t defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    // The whole section (empty when there is none) in one read of the file.
    IniSection readSection(const QString& section) const;
    // Section names in file order, each once, as far as they fit the name-list limit.
    QStringList sectionNames() const;
    // Key names of a section in file order, as far as they fit the name-list limit.
    QStringList keyNames(const QString& section) const;

    // Writes return false when the write was refused; errorString() then tells why
    // ("Unable to write to <path>" and the reason on a line of its own, or why a name cannot be
    // stored). Each write holds the file's lock file for its read, change and write, so that
    // two running copies writing one file lose none of each other's changes. A write whose
    // result would exceed kMaxFileBytes is refused and changes nothing.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Several keys of one section, in order, as one write of the file: all or none are stored.
    bool writeStrings(const QString& section, const QList<std::pair<QString, QString>>& entries);
    // Erases every section named `erased` (when given), then writes the keys of `section`, in
    // one write of the file. Writes nothing when there is nothing to erase or write.
    bool replaceSection(const std::optional<QString>& erased, const QString& section,
                        const QList<std::pair<QString, QString>>& entries);
    bool writeInteger(const QString& section, const QString& key, std::int32_t value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);

    const QString& errorString() const { return error_; }

    // What one reading of the file found, kept for the next read of the same bytes.
    struct Index;
    // The same token as long as the file's bytes are the same (it reads the file): what is
    // worked out from the whole file can be kept until the token changes.
    std::shared_ptr<const void> contentsToken() const { return index(); }

private:
    std::shared_ptr<const Index> index() const;

    QString path_;
    std::shared_ptr<IniStorage> storage_;
    QString error_;
    // The file is read again at every read; only when its bytes are the ones last read is what
    // was found in them taken again rather than found anew. Shared by copies of this object.
    struct IndexCache;
    std::shared_ptr<IndexCache> cache_;
};

// The lock file that keeps the writes of two running copies to one INI file apart.
inline QString lockFileName(const QString& iniPath) {
    return iniPath + QStringLiteral(".lock");
}

// The lenient integer reader of the configuration files; nullopt when the text is no integer.
std::optional<std::int32_t> parseIniInteger(const QString& text);

} // namespace tarnwick
