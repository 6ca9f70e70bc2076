/*
 * Keeps per-ROM facts (data folder, last map, clean ROM, whether a configuration was offered) and
 * the list of recent ROMs. They live either in a QSettings store or, when none is given, in hash
 * tables and a list that last as long as the object. Per-ROM values go through value and setValue,
 * which build the key from a group name and the ROM's path. Other settings and the recent list use
 * fixed keys. Each write to QSettings is followed by sync, so the store follows every change at
 * once.
 */
#include "core/config/rom_folders.h"

#include "core/rom/native_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace tarnwick {

namespace {

// A ROM is known by its absolute path, "/" and all, made one settings key.
QString keyOf(const QString& group, const QString& romPath) {
    // An existing file is canonicalised, so two spellings of one file (a link, "..") give one key;
    // a file that is gone keeps its absolute path.
    const QFileInfo rom(romPath);
    // Qt's file classes cannot resolve a name with bytes that are not UTF-8; its bytes are the
    // key then.
    const QString path = !hasForeignBytes(romPath) && rom.exists() ? rom.canonicalFilePath()
                                                                   : rom.absoluteFilePath();
    // The bytes are percent-encoded, leaving only letters, digits and -._~ as they are, so "/"
    // becomes %2F and the whole path stays one key under the group; bytes "/a b" become
    // "%2Fa%20b".
    return group + QLatin1Char('/') + QString::fromLatin1(nativeFileName(path).toPercentEncoding());
}

const QString kFolders = QStringLiteral("DataFolders");
const QString kOffers = QStringLiteral("ConfigurationOffered");
const QString kLastMaps = QStringLiteral("LastMap");
const QString kCleanRoms = QStringLiteral("CleanRom");
const QString kCleanRomSha1s = QStringLiteral("CleanRomSha1");
const QString kLastCleanRom = QStringLiteral("LastCleanRom");
const QString kLastCleanRomSha1 = QStringLiteral("LastCleanRomSha1");

} // namespace

QString RomFolders::value(const QString& group, const QString& romPath) const {
    const QString key = keyOf(group, romPath);
    // Without settings the in-memory table answers; a key never set gives an empty string either
    // way.
    return settings_ ? settings_->value(key).toString() : memory_.value(key);
}

void RomFolders::setValue(const QString& group, const QString& romPath, const QString& value) {
    const QString key = keyOf(group, romPath);
    if (settings_) {
        settings_->setValue(key, value);
        settings_->sync();
    } else {
        memory_.insert(key, value);
    }
}

QString RomFolders::folderFor(const QString& romPath) const {
    const QString folder = value(kFolders, romPath);
    // A remembered folder that was since deleted, or is now a file, counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RomFolders::remember(const QString& romPath, const QString& folder) {
    // Stored absolute, so a relative folder keeps its meaning after the working directory changes.
    setValue(kFolders, romPath, QDir(folder).absolutePath());
}

QString RomFolders::lastMap(const QString& romPath) const {
    return value(kLastMaps, romPath);
}

void RomFolders::rememberLastMap(const QString& romPath, const QString& map) {
    // Writing only on a change spares a rewrite and sync of the settings when the same map is
    // closed again.
    if (lastMap(romPath) != map)
        setValue(kLastMaps, romPath, map);
}

RomFolders::CleanRom RomFolders::cleanRomFor(const QString& romPath) const {
    // The SHA-1 is stored as a Latin-1 string and turned back into bytes here; both parts are
    // empty when nothing was stored.
    return {value(kCleanRoms, romPath), value(kCleanRomSha1s, romPath).toLatin1()};
}

void RomFolders::rememberCleanRom(const QString& romPath, const CleanRom& clean) {
    const QString path = QFileInfo(clean.path).absoluteFilePath();
    setValue(kCleanRoms, romPath, path);
    setValue(kCleanRomSha1s, romPath, QString::fromLatin1(clean.sha1));
    // Also kept as the clean ROM named last, which lastCleanRom offers to ROMs that have none of
    // their own.
    setSetting(kLastCleanRom, path);
    setSetting(kLastCleanRomSha1, QString::fromLatin1(clean.sha1));
}

RomFolders::CleanRom RomFolders::lastCleanRom() const {
    return {setting(kLastCleanRom).toString(), setting(kLastCleanRomSha1).toString().toLatin1()};
}

QVariant RomFolders::setting(const QString& key) const {
    return settings_ ? settings_->value(key) : settingMemory_.value(key);
}

void RomFolders::setSetting(const QString& key, const QVariant& value) {
    if (settings_) {
        settings_->setValue(key, value);
        settings_->sync();
    } else {
        settingMemory_.insert(key, value);
    }
}

bool RomFolders::offered(const QString& romPath) const {
    // Any nonempty stored value counts as offered; rememberOffered stores "1".
    return !value(kOffers, romPath).isEmpty();
}

void RomFolders::rememberOffered(const QString& romPath) {
    setValue(kOffers, romPath, QStringLiteral("1"));
}

namespace {

const QString kRecent = QStringLiteral("RecentRoms");

} // namespace

QStringList RomFolders::recentRoms() const {
    QStringList roms = settings_ ? settings_->value(kRecent).toStringList() : recentMemory_;
    // Settings edited by hand may hold anything.
    roms.removeAll(QString());
    // After blanks and repeats are dropped the list is cut to kRecentRoms, so a long hand-edited
    // list yields its first eight.
    roms.removeDuplicates();
    return roms.mid(0, kRecentRoms);
}

void RomFolders::setRecentRoms(const QStringList& roms) {
    if (settings_) {
        settings_->setValue(kRecent, roms);
        settings_->sync();
    } else {
        recentMemory_ = roms;
    }
}

void RomFolders::addRecentRom(const QString& romPath) {
    const QString path = QFileInfo(romPath).absoluteFilePath();
    // Starting from the cleaned list means any write below also drops blanks and repeats from the
    // store.
    QStringList roms = recentRoms();
    // The ROM opened last, opened again as at most starts: the settings file is not written.
    if (!roms.isEmpty() && roms.first() == path)
        return;
    // An existing entry moves to the front instead of appearing twice: [B, A, C] with A opened
    // gives [A, B, C].
    roms.removeAll(path);
    roms.prepend(path);
    setRecentRoms(roms.mid(0, kRecentRoms));
}

void RomFolders::removeRecentRom(const QString& romPath) {
    QStringList roms = recentRoms();
    // Matched exactly as given, not made absolute, so the caller passes a path as recentRoms lists
    // it.
    roms.removeAll(romPath);
    setRecentRoms(roms);
}

void RomFolders::clearRecentRoms() {
    setRecentRoms({});
}

} // namespace tarnwick
