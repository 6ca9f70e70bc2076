/*
 * Writes and reads the crash journal as a fixed magic line followed by a QDataStream body in the
 * Qt 6.0 format. The fields go in a fixed order: version, ROM size and hash, map name, the
 * tried-map fields, the time written, the step count and steps, then the ROM changes when there
 * are any. Decoding reads them back in that same order. It checks each length and count against a
 * limit before it uses it.
 */
#include "core/session/journal.h"

#include "core/edits/bounded_stream.h"

#include <QDataStream>
#include <QIODevice>

namespace tarnwick {
namespace {

const QByteArray kMagic = QByteArrayLiteral("Tarnwick journal\n");
constexpr quint32 kVersion = 1;
constexpr qsizetype kMaxText = 4096;
// A step may hold up to 2 MiB plus 1 KiB of encoded edit; the bytes of each ROM change share this
// limit.
constexpr qsizetype kMaxStep = 2 * 1024 * 1024 + 1024;
constexpr quint32 kMaxRomChanges = 4096;

} // namespace

QByteArray encodeJournal(const Journal& journal) {
    QByteArray bytes = kMagic;
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << kVersion << static_cast<qint64>(journal.romSize) << journal.romSha256;
    writeText(out, journal.mapName);
    out << journal.tried;
    writeText(out, journal.tryAddress);
    out << static_cast<qint32>(journal.tryWidth) << static_cast<qint32>(journal.tryHeight)
        << static_cast<qint32>(journal.tryTileset)
        << static_cast<qint64>(journal.written.toMSecsSinceEpoch())
        << static_cast<quint32>(journal.steps.size());
    for (const QByteArray& step : journal.steps)
        out << step;
    // With no ROM changes nothing follows the steps, not even a zero count; the decoder reads a
    // count only when bytes remain, and it refuses a count of zero.
    if (!journal.romChanges.isEmpty()) {
        out << static_cast<quint32>(journal.romChanges.size());
        for (const auto& [offset, changed] : journal.romChanges)
            out << offset << changed;
    }
    return bytes;
}

std::variant<Journal, QString> decodeJournal(QByteArrayView bytes) {
    if (bytes.size() > Journal::kMaxBytes)
        return QStringLiteral("it is larger than a journal can be");
    if (!bytes.startsWith(kMagic))
        return QStringLiteral("it is not a Tarnwick journal");
    const QByteArray body = bytes.sliced(kMagic.size()).toByteArray();
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    const auto broken = [] { return QStringLiteral("it is damaged"); };

    Journal journal;
    quint32 version = 0;
    qint64 romSize = 0, written = 0;
    qint32 width = 0, height = 0, tileset = 0;
    quint32 steps = 0;
    in >> version;
    // A stream too short to hold a version, or any version other than 1, is reported as written by
    // another version.
    if (in.status() != QDataStream::Ok || version != kVersion)
        return QStringLiteral("it was written by another version of Tarnwick");
    in >> romSize;
    // The hash must be exactly 32 bytes, the length of a SHA-256 digest.
    if (!readBoundedBytes(in, journal.romSha256, 32) || journal.romSha256.size() != 32 ||
        !readBoundedText(in, journal.mapName, kMaxText))
        return broken();
    in >> journal.tried;
    if (!readBoundedText(in, journal.tryAddress, kMaxText))
        return broken();
    in >> width >> height >> tileset >> written >> steps;
    // The step count is bounded before the loop, so a count in the file cannot ask for more than
    // 100000 reads; a negative ROM size is refused too.
    if (in.status() != QDataStream::Ok || romSize < 0 || steps > Journal::kMaxSteps)
        return broken();
    journal.romSize = romSize;
    journal.tryWidth = width;
    journal.tryHeight = height;
    journal.tryTileset = tileset;
    journal.written = QDateTime::fromMSecsSinceEpoch(written);
    for (quint32 i = 0; i < steps; ++i) {
        QByteArray step;
        if (!readBoundedBytes(in, step, kMaxStep))
            return broken();
        journal.steps.append(std::move(step));
    }
    if (!in.atEnd()) {
        quint32 changes = 0;
        in >> changes;
        if (in.status() != QDataStream::Ok || changes == 0 || changes > kMaxRomChanges)
            return broken();
        for (quint32 i = 0; i < changes; ++i) {
            qint32 offset = 0;
            QByteArray changed;
            in >> offset;
            if (in.status() != QDataStream::Ok || offset < 0 ||
                !readBoundedBytes(in, changed, kMaxStep) || changed.isEmpty())
                return broken();
            journal.romChanges.append({offset, std::move(changed)});
        }
    }
    // Any byte left after the last field makes the whole journal refused.
    if (!in.atEnd())
        return broken();
    return journal;
}

} // namespace tarnwick
