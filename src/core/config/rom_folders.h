#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

namespace tarnwick {

// Which data folder belongs to which ROM file, and the ROMs for which a configuration was
// already offered, kept in the user's settings between runs. Without settings (in tests) it
// remembers for the life of the object only.
class RomFolders {
public:
    explicit RomFolders(QSettings* settings = nullptr) : settings_(settings) {}

    // The folder remembered for the ROM file, when it still exists; empty otherwise.
    QString folderFor(const QString& romPath) const;
    void remember(const QString& romPath, const QString& folder);
    // Whether a configuration was offered for this ROM before; the offer is made once.
    bool offered(const QString& romPath) const;
    void rememberOffered(const QString& romPath);

    // The ROM files loaded last, newest first, at most kRecentRoms of them.
    static constexpr int kRecentRoms = 8;
    QStringList recentRoms() const;
    void addRecentRom(const QString& romPath);
    void removeRecentRom(const QString& romPath);
    void clearRecentRoms();

    // The map that was current when the ROM was last closed; empty when none is remembered.
    QString lastMap(const QString& romPath) const;
    void rememberLastMap(const QString& romPath, const QString& map);

    // The unchanged ROM a ROM's patches are made against, as the user named it, with the SHA-1
    // its bytes had then (so that a file since changed or moved is noticed); empty when none was
    // named. The clean ROM named last, for any ROM, is offered where a ROM has none.
    struct CleanRom {
        QString path;
        QByteArray sha1;
    };
    CleanRom cleanRomFor(const QString& romPath) const;
    void rememberCleanRom(const QString& romPath, const CleanRom& clean);
    CleanRom lastCleanRom() const;

    // Any other setting of the program (window places, the zoom); an invalid value when unset.
    QVariant setting(const QString& key) const;
    void setSetting(const QString& key, const QVariant& value);

private:
    void setRecentRoms(const QStringList& roms);

    QString value(const QString& group, const QString& romPath) const;
    void setValue(const QString& group, const QString& romPath, const QString& value);

    QSettings* settings_;
    QHash<QString, QString> memory_;
    QStringList recentMemory_;
    QHash<QString, QVariant> settingMemory_;
};

} // namespace tarnwick
