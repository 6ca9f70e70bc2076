#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarnwick {

// The SHA-1 of a file's bytes as 40 lower-case hexadecimal digits.
QByteArray sha1Hex(QByteArrayView bytes);

// The unchanged game a ROM's bytes are, known by their SHA-1 ("Gold (English)", "Crystal 1.1
// (English)"), or an empty text for any other ROM.
QString cleanRomName(QByteArrayView bytes);
QString cleanRomNameOfSha1(const QByteArray& sha1);

} // namespace tarnwick
