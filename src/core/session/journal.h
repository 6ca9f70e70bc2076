#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>
#include <variant>

namespace tarnwick {

// The crash journal: the unsaved steps of the current map and the unsaved patches, kept beside the
// ROM file as
// "<rom>.tarnwick-journal", so that the next start with that ROM can bring them back. It names
// the ROM file it belongs to by size and SHA-256, so that it is never replayed onto another
// file, and the map the steps were made on.
struct Journal {
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    static constexpr int kMaxSteps = 100000;

    qint64 romSize = 0;
    QByteArray romSha256; // 32 bytes
    QString mapName;
    // A tried map: its address text, size and tileset (the map name is then "Testing map").
    bool tried = false;
    QString tryAddress;
    int tryWidth = 0;
    int tryHeight = 0;
    int tryTileset = 0;
    QDateTime written;
    QList<QByteArray> steps; // each an encoded edit, in the order they were made
    // Bytes of the ROM image changed by commands that are no step (the patches, a rebuild):
    // offset and the bytes as they are now. Written after the steps only when there are any, so
    // a journal without them reads as before.
    QList<std::pair<qint32, QByteArray>> romChanges;

    static QString pathFor(const QString& romPath) {
        return romPath + QStringLiteral(".tarnwick-journal");
    }
};

QByteArray encodeJournal(const Journal& journal);
// Reads a journal; the text says why one cannot be read. Every value is checked: a journal is
// outside data.
std::variant<Journal, QString> decodeJournal(QByteArrayView bytes);

} // namespace tarnwick
