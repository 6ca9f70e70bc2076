#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace tarnwick {

// Byte arrays and texts in a QDataStream with their stated length checked before anything is
// allocated, so that a damaged length in a file cannot make the reader ask for gigabytes.
// Texts are written as UTF-16 (big endian) after their length in bytes, as QDataStream writes a
// QString, but never as the null-string mark.

inline bool readBoundedBytes(QDataStream& in, QByteArray& into, qsizetype limit) {
    quint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length == 0xFFFFFFFF || length > limit)
        return false;
    into.resize(static_cast<qsizetype>(length));
    return in.readRawData(into.data(), static_cast<int>(length)) == static_cast<int>(length);
}

inline void writeText(QDataStream& out, const QString& text) {
    out << static_cast<quint32>(2 * text.size());
    for (const QChar c : text)
        out << static_cast<quint16>(c.unicode());
}

inline bool readBoundedText(QDataStream& in, QString& into, qsizetype limit) {
    QByteArray utf16;
    if (!readBoundedBytes(in, utf16, 2 * limit) || utf16.size() % 2 != 0)
        return false;
    into.resize(utf16.size() / 2);
    for (qsizetype i = 0; i < into.size(); ++i)
        into[i] = QChar(static_cast<char16_t>((static_cast<unsigned char>(utf16[2 * i]) << 8) |
                                              static_cast<unsigned char>(utf16[2 * i + 1])));
    return true;
}

} // namespace tarnwick
