#include "core/config/ini_file.h"

#include "core/config/windows1252.h"
#include "core/rom/safe_file.h"
#include "core/untraced.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

// How the files are read and written:
// - A line ends at LF; a CR just before it belongs to the line end. A lone CR is an ordinary
//   character, as is NUL: nothing cuts a line short, so a file with stray NUL bytes reads like
//   any other and is written back byte for byte.
// - A line whose first non-blank character is "[" is a section header; the name runs to the
//   first "]" (or the end of the line) and is trimmed of blanks. In a section, a line holding
//   "=" is an entry; other lines are kept as they are but are neither keys nor values.
// - Edits work on the file's own bytes: only the lines a write adds or replaces are encoded, so
//   every other line is written back exactly as it was read, whatever its bytes.
// - A file starting with the UTF-8 byte-order mark is UTF-8 (and stays so); any other file is
//   Windows-1252.

namespace tarnwick {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kLineEnd("\r\n");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QByteArrayView trimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Names are read back without their blanks, so they are stored that way too. A name without
// blanks around it is the name itself, not a copy.
QString trimBlanks(const QString& text) {
    const QStringView trimmed = trimBlanks(QStringView(text));
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Calls use(folded) with `key` trimmed of blanks and case-folded, as the section index holds its
// keys. The keys the program reads are plain ASCII: they are folded on the stack rather than
// into a new string. The keys are the program's own, so a fuzzing build does not trace them.
template <typename Use> TARNWICK_UNTRACED auto withFoldedKey(const QString& key, Use use) {
    // Read through plain pointers: the string classes' element access is a call of its own in
    // a fuzzing build, traced there.
    const auto* begin = reinterpret_cast<const char16_t*>(key.constData());
    const char16_t* end = begin + key.size();
    while (begin < end && (*begin == u' ' || *begin == u'\t'))
        ++begin;
    while (end > begin && (end[-1] == u' ' || end[-1] == u'\t'))
        --end;
    constexpr std::ptrdiff_t kOnStack = 64;
    std::array<QChar, kOnStack> folded;
    bool plain = end - begin <= kOnStack;
    for (const char16_t* c = begin; plain && c < end; ++c) {
        plain = *c < 0x80;
        folded[static_cast<size_t>(c - begin)] =
            QChar(*c >= u'A' && *c <= u'Z' ? *c + (u'a' - u'A') : *c);
    }
    if (plain)
        return use(QString::fromRawData(folded.data(), end - begin));
    return use(QStringView(begin, end).toString().toCaseFolded());
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

struct Line {
    QByteArray text;   // without its line end
    QByteArray ending; // "\r\n" or "\n"; empty for a last line without one
};

enum class LineKind { Other, Header, Entry };

struct LineParts {
    LineKind kind = LineKind::Other;
    QByteArrayView name;  // section name of a header, key of an entry; trimmed
    QByteArrayView value; // value of an entry, trimmed
};

LineParts splitLine(QByteArrayView text) {
    const QByteArrayView line = trimBlanks(text);
    if (line.startsWith('[')) {
        const QByteArrayView inside = line.sliced(1);
        const qsizetype close = inside.indexOf(']');
        return {LineKind::Header, trimBlanks(close < 0 ? inside : inside.first(close)), {}};
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    return {LineKind::Entry, trimBlanks(line.first(equals)), trimBlanks(line.sliced(equals + 1))};
}

// Calls visit(text, ending) for every line of `bytes`, the text without its line end; stops
// early when visit returns false.
template <typename Visit> void forEachLineOf(QByteArrayView bytes, Visit visit) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        if (lineFeed < 0) {
            visit(bytes.sliced(start), QByteArrayView());
            return;
        }
        const qsizetype textEnd =
            lineFeed > start && bytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        if (!visit(bytes.sliced(start, textEnd - start),
                   bytes.sliced(textEnd, lineFeed + 1 - textEnd)))
            return;
        start = lineFeed + 1;
    }
}

using FileState = IniStorage::State;

// A file's bytes as read, with its encoding; reads scan these lines in place.
class IniText {
public:
    static IniText read(const QString& path, const IniStorage* storage) {
        IniText text;
        if (storage) {
            text.state_ = storage->read(path, text.bytes_);
            if (text.state_ != FileState::Read)
                text.bytes_.clear();
            text.utf8_ = text.bytes_.startsWith(kUtf8Bom);
            return text;
        }
        if (!QFileInfo::exists(path)) {
            text.state_ = FileState::Missing;
            return text;
        }
        // A FIFO, a device or a huge file reads as unreadable, which reads give as empty and
        // writes refuse.
        if (readRegularFile(path, IniFile::kMaxFileBytes, QStringLiteral("the INI file"),
                            text.bytes_)) {
            text.state_ = FileState::Unreadable;
            return text;
        }
        text.state_ = FileState::Read;
        text.utf8_ = text.bytes_.startsWith(kUtf8Bom);
        return text;
    }

    FileState state() const { return state_; }
    bool utf8() const { return utf8_; }
    QString decode(QByteArrayView bytes) const {
        return utf8_ ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
    }

    const QByteArray& bytes() const { return bytes_; }
    // The bytes after the byte-order mark of a UTF-8 file.
    QByteArrayView lines() const {
        return QByteArrayView(bytes_).sliced(utf8_ ? kUtf8Bom.size() : 0);
    }

    // Calls visit(text, ending) for every line, the text without its line end; stops early when
    // visit returns false.
    template <typename Visit> void forEachLine(Visit visit) const { forEachLineOf(lines(), visit); }

private:
    QByteArray bytes_;
    FileState state_ = FileState::Missing;
    bool utf8_ = false;
};

// A file as lines that can be replaced, inserted and erased, for writes.
class IniDocument {
public:
    static IniDocument load(const QString& path, const IniStorage* storage, FileState& state) {
        IniDocument document;
        const IniText text = IniText::read(path, storage);
        state = text.state();
        document.utf8_ = text.utf8();
        text.forEachLine([&document](QByteArrayView line, QByteArrayView ending) {
            document.lines_.push_back({line.toByteArray(), ending.toByteArray()});
            return true;
        });
        return document;
    }

    QString decode(QByteArrayView bytes) const {
        return utf8_ ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
    }
    QByteArray encode(const QString& text) const {
        return utf8_ ? text.toUtf8() : encodeWindows1252(text);
    }

    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }
    LineParts parts(qsizetype index) const { return splitLine(lines_[index].text); }

    // Index of the first header of `section`, or -1.
    qsizetype findSection(const QString& section) const {
        for (qsizetype i = 0; i < lineCount(); ++i) {
            const LineParts line = parts(i);
            if (line.kind == LineKind::Header && sameName(decode(line.name), section))
                return i;
        }
        return -1;
    }

    // Index of the next header after `header`, or the line count.
    qsizetype sectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < lineCount() && parts(i).kind != LineKind::Header)
            ++i;
        return i;
    }

    // Index of the first entry of `key` in the section at `header`, or -1.
    qsizetype findKey(qsizetype header, const QString& key) const {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const LineParts line = parts(i);
            if (line.kind == LineKind::Entry && sameName(decode(line.name), key))
                return i;
        }
        return -1;
    }

    void replaceText(qsizetype index, QByteArray text) {
        lines_[index] = {std::move(text), kLineEnd};
    }

    // Inserts a line before `index` (at the end when `index` is the line count).
    void insertLine(qsizetype index, QByteArray text) {
        // The line before would otherwise run into the new one.
        if (index > 0 && lines_[index - 1].ending.isEmpty())
            lines_[index - 1].ending = kLineEnd;
        lines_.insert(lines_.begin() + index, Line{std::move(text), kLineEnd});
    }

    // Removes every section named `section` with all its lines; returns whether any was found.
    bool eraseSection(const QString& section) {
        std::vector<Line> kept;
        bool erasing = false;
        bool found = false;
        for (qsizetype i = 0; i < lineCount(); ++i) {
            const LineParts line = parts(i);
            if (line.kind == LineKind::Header)
                erasing = sameName(decode(line.name), section);
            found = found || erasing;
            if (!erasing)
                kept.push_back(lines_[i]);
        }
        lines_ = std::move(kept);
        return found;
    }

    QByteArray bytes() const {
        QByteArray result = utf8_ ? kUtf8Bom : QByteArray();
        for (const Line& line : lines_)
            result.append(line.text).append(line.ending);
        return result;
    }

private:
    std::vector<Line> lines_;
    bool utf8_ = false;
};

// Collects names in order, each once (ignoring case), while they fit the name-list limit.
class NameList {
public:
    // Returns false once a name no longer fits; later names are not seen.
    bool add(const QString& name) {
        const QString folded = name.toCaseFolded();
        if (seen_.contains(folded))
            return true;
        // Measured as the code page's bytes: one per character whatever the file's encoding.
        const qsizetype size = windows1252Length(name) + 1;
        if (used_ + size > IniFile::kMaxNameListBytes)
            return false;
        used_ += size;
        seen_.insert(folded);
        names_.append(name);
        return true;
    }
    const QStringList& names() const { return names_; }

private:
    QStringList names_;
    QSet<QString> seen_;
    qsizetype used_ = 0;
};

QString quoted(const QString& text) {
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + shown + u'"';
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// Why a name or value cannot be stored so that it reads back as itself, or empty when it can.
QString refusal(const QString& section, const QString& key, const QString& value,
                const QString& path) {
    if (section.contains(u']'))
        return QStringLiteral("Cannot store the section name %1 in %2: it contains \"]\".")
            .arg(quoted(section), path);
    if (hasLineBreak(section))
        return QStringLiteral("Cannot store the section name %1 in %2: it contains a line break.")
            .arg(quoted(section), path);
    if (key.contains(u'='))
        return QStringLiteral("Cannot store the key name %1 in %2: it contains \"=\".")
            .arg(quoted(key), path);
    if (hasLineBreak(key))
        return QStringLiteral("Cannot store the key name %1 in %2: it contains a line break.")
            .arg(quoted(key), path);
    if (key.startsWith(u'['))
        return QStringLiteral("Cannot store the key name %1 in %2: it starts with \"[\".")
            .arg(quoted(key), path);
    if (hasLineBreak(value))
        return QStringLiteral(
                   "Cannot store the value of %1 in section %2 of %3: it contains a line break.")
            .arg(quoted(key), quoted(section), path);
    return {};
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexDigitValue(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// One or more decimal digits and nothing else, with a value up to `limit`.
std::optional<std::int64_t> parseDecimal(QStringView digits, std::int64_t limit) {
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> parseIniInteger(const QString& input) {
    QString text = input;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text.replace(0, 2, u'$');

    QStringView rest(text);
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);
    if (rest.isEmpty())
        return std::nullopt;

    const QChar first = rest.front();
    if (first == u'-' || first == u'+') {
        const bool negative = first == u'-';
        const auto value = parseDecimal(rest.sliced(1), negative ? 2147483648LL : 2147483647LL);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(negative ? -*value : *value);
    }

    QStringView hexDigits;
    if (first == u'$' || first == u'x' || first == u'X')
        hexDigits = rest.sliced(1);
    else if (rest.size() >= 2 && first == u'0' && (rest[1] == u'x' || rest[1] == u'X'))
        hexDigits = rest.sliced(2);
    else {
        const auto value = parseDecimal(rest, 2147483647LL);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }
    if (hexDigits.isEmpty() || hexDigits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : hexDigits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Eight digits from 8 up are negative numbers, as the 32 bits say.
    return static_cast<std::int32_t>(value);
}

// The sections of one reading of a file: their names found at once, their entries when first
// read.
struct IniFile::Index {
    struct Section {
        QString name;         // trimmed
        QByteArrayView lines; // the lines after its header, up to the next header
    };

    QByteArray bytes; // as read; the views point into it
    bool utf8 = false;
    std::vector<Section> sections;

    mutable std::mutex mutex;
    mutable std::vector<std::optional<IniSection>> entries; // by section
    mutable std::optional<QStringList> names;

    explicit Index(const IniText& text) : bytes(text.bytes()), utf8(text.utf8()) {
        const QByteArrayView all = QByteArrayView(bytes).sliced(utf8 ? kUtf8Bom.size() : 0);
        // Each section's lines run from the end of its header to the start of the next one.
        qsizetype begin = 0;
        const auto close = [&](qsizetype end) {
            if (!sections.empty())
                sections.back().lines = all.sliced(begin, end - begin);
        };
        forEachLineOf(all, [&](QByteArrayView line, QByteArrayView ending) {
            const LineParts parts = splitLine(line);
            if (parts.kind == LineKind::Header) {
                const qsizetype start = line.data() - all.data();
                close(start);
                sections.push_back({decode(parts.name), {}});
                begin = start + line.size() + ending.size();
            }
            return true;
        });
        close(all.size());
        entries.resize(sections.size());
    }

    QString decode(QByteArrayView text) const {
        return utf8 ? QString::fromUtf8(text) : decodeWindows1252(text);
    }

    // The entries of the first section named `name`.
    IniSection section(const QString& name) const {
        for (size_t i = 0; i < sections.size(); ++i) {
            if (!sameName(sections[i].name, name))
                continue;
            const std::lock_guard lock(mutex);
            if (!entries[i]) {
                IniSection read;
                forEachLineOf(sections[i].lines, [&](QByteArrayView line, QByteArrayView) {
                    const LineParts parts = splitLine(line);
                    if (parts.kind == LineKind::Entry)
                        read.add(decode(parts.name),
                                 decode(parts.value).left(IniFile::kMaxValueLength));
                    return true;
                });
                entries[i] = std::move(read);
            }
            return *entries[i];
        }
        return {};
    }

    QStringList sectionNames() const {
        const std::lock_guard lock(mutex);
        if (!names) {
            NameList list;
            for (const Section& section : sections)
                if (!list.add(section.name))
                    break;
            names = list.names();
        }
        return *names;
    }
};

struct IniFile::IndexCache {
    std::mutex mutex;
    std::shared_ptr<const Index> index;
};

IniFile::IniFile(QString path, std::shared_ptr<IniStorage> storage)
    : path_(std::move(path)), storage_(std::move(storage)), cache_(std::make_shared<IndexCache>()) {
}

std::shared_ptr<const IniFile::Index> IniFile::index() const {
    const IniText text = IniText::read(path_, storage_.get());
    {
        const std::lock_guard lock(cache_->mutex);
        // Bytes shared with the last reading (a storage in memory hands out its own) are the same
        // without comparing them.
        if (cache_->index && (cache_->index->bytes.isSharedWith(text.bytes()) ||
                              cache_->index->bytes == text.bytes()))
            return cache_->index;
    }
    auto found = std::make_shared<const Index>(text);
    const std::lock_guard lock(cache_->mutex);
    cache_->index = found;
    return found;
}

void IniSection::add(const QString& key, QString value) {
    const QString folded = key.toCaseFolded();
    if (index_.contains(folded))
        return;
    index_.insert(folded, entries_.size());
    entries_.append({key, std::move(value)});
}

QString IniSection::readString(const QString& key, const QString& defaultValue) const {
    return withFoldedKey(key, [&](const QString& folded) {
        const auto found = index_.constFind(folded);
        return found == index_.constEnd() ? defaultValue : entries_[*found].second;
    });
}

std::int32_t IniSection::readInteger(const QString& key, std::int32_t defaultValue) const {
    return parseIniInteger(readString(key)).value_or(defaultValue);
}

bool IniSection::readBool(const QString& key, bool defaultValue) const {
    return readInteger(key, defaultValue ? 1 : 0) != 0;
}

qsizetype IniSection::keyNameCount() const {
    // The keys are already one of each (ignoring case): only the list's size limit counts, as
    // the code page's bytes of each name and its terminator.
    qsizetype used = 0;
    qsizetype count = 0;
    for (const auto& entry : entries_) {
        used += windows1252Length(entry.first) + 1;
        if (used > IniFile::kMaxNameListBytes)
            break;
        ++count;
    }
    return count;
}

QStringList IniSection::keyNames() const {
    const qsizetype count = keyNameCount();
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        names.append(entries_[i].first);
    return names;
}

IniSection IniFile::readSection(const QString& section) const {
    return index()->section(trimBlanks(section));
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return readSection(section).readString(key, defaultValue);
}

std::int32_t IniFile::readInteger(const QString& section, const QString& key,
                                  std::int32_t defaultValue) const {
    return readSection(section).readInteger(key, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readSection(section).readBool(key, defaultValue);
}

QStringList IniFile::sectionNames() const {
    return index()->sectionNames();
}

QStringList IniFile::keyNames(const QString& section) const {
    return readSection(section).keyNames();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return writeStrings(section, {{key, value}});
}

namespace {

// Waits a little for another copy's write to end; a write takes milliseconds.
std::optional<QString> takeLock(QLockFile& lock) {
    constexpr int kPatienceMs = 3000;
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        // No lock file can be made where the file itself cannot be written (a read-only
        // folder, a full disk), so no other copy can write there either: the write goes on and
        // says why it fails.
        if (lock.error() != QLockFile::LockFailedError)
            return std::nullopt;
        if (waited.elapsed() >= kPatienceMs) {
            qint64 pid = 0;
            QString host, application;
            lock.getLockInfo(&pid, &host, &application);
            return QStringLiteral("Another program (%1, process %2) has been changing this file "
                                  "for more than %3 seconds. Try again when it is done; if no "
                                  "such program runs, delete \"%4\".")
                .arg(application.isEmpty() ? QStringLiteral("unknown") : application)
                .arg(pid)
                .arg(kPatienceMs / 1000)
                .arg(lock.fileName());
        }
        QThread::msleep(2);
    }
    return std::nullopt;
}

// Sets each key of `section` in the document, adding the section or the key where missing.
void putEntries(IniDocument& document, const QString& sectionName,
                const QList<std::pair<QString, QString>>& entries) {
    for (const auto& [key, value] : entries) {
        const QString keyName = trimBlanks(key);
        const qsizetype header = document.findSection(sectionName);
        if (header < 0) {
            document.insertLine(document.lineCount(), '[' + document.encode(sectionName) + ']');
            document.insertLine(document.lineCount(),
                                document.encode(keyName) + '=' + document.encode(value));
        } else if (const qsizetype entry = document.findKey(header, keyName); entry >= 0) {
            // The key keeps the spelling the file gave it.
            document.replaceText(entry, document.parts(entry).name.toByteArray() + '=' +
                                            document.encode(value));
        } else {
            qsizetype lastEntry = header;
            const qsizetype end = document.sectionEnd(header);
            for (qsizetype i = header + 1; i < end; ++i) {
                if (document.parts(i).kind == LineKind::Entry)
                    lastEntry = i;
            }
            document.insertLine(lastEntry + 1,
                                document.encode(keyName) + '=' + document.encode(value));
        }
    }
}

} // namespace

bool IniFile::writeStrings(const QString& section,
                           const QList<std::pair<QString, QString>>& entries) {
    return replaceSection(std::nullopt, section, entries);
}

bool IniFile::replaceSection(const std::optional<QString>& erased, const QString& section,
                             const QList<std::pair<QString, QString>>& entries) {
    const QString sectionName = trimBlanks(section);
    // A name with "]", "=" or a line break would come back as other sections or keys.
    error_.clear();
    for (const auto& [key, value] : entries) {
        error_ = refusal(sectionName, trimBlanks(key), value, path_);
        if (!error_.isEmpty())
            return false;
    }

    // Another running copy may change the file between this read and the write: the lock
    // keeps the whole read-change-write of each copy apart, so neither loses the other's.
    // (A storage of the program's own has no other writer.)
    std::optional<QLockFile> lock;
    if (!storage_) {
        lock.emplace(lockFileName(path_));
        if (const auto problem = takeLock(*lock)) {
            error_ = QStringLiteral("Unable to write to %1\n%2").arg(path_, *problem);
            return false;
        }
    }
    FileState state;
    IniDocument document = IniDocument::load(path_, storage_.get(), state);
    if (state == FileState::Unreadable) {
        error_ = QStringLiteral("Unable to write to %1").arg(path_);
        return false;
    }
    bool changed = !entries.isEmpty();
    if (erased)
        changed = document.eraseSection(trimBlanks(*erased)) || changed;
    // Nothing to erase and nothing to write: leave the file (or its absence) alone.
    if (!changed)
        return true;
    putEntries(document, sectionName, entries);

    const QByteArray bytes = document.bytes();
    // A file the reader would refuse reads as empty: every record in it would be lost.
    if (bytes.size() > kMaxFileBytes) {
        error_ = QStringLiteral("Unable to write to %1\nThe file would be %2 bytes long, and an "
                                "INI file can be at most %3 bytes long.")
                     .arg(path_)
                     .arg(bytes.size())
                     .arg(kMaxFileBytes);
        return false;
    }
    if (const auto problem =
            storage_ ? storage_->write(path_, bytes) : writeFileSafely(path_, bytes)) {
        error_ = QStringLiteral("Unable to write to %1\n%2").arg(path_, *problem);
        return false;
    }
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, std::int32_t value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section) {
    return replaceSection(section, section, {});
}

} // namespace tarnwick
