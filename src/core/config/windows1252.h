#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tarnwick {

// Windows-1252, the text of the configuration files. Our own table, because Qt knows this code
// page only when it is built with ICU.
//
// Every byte decodes to one character: the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number, so any file survives a
// decode and encode unchanged.
QString decodeWindows1252(QByteArrayView bytes);

// One byte per character; a character outside the code page (a surrogate pair counts as one
// character) is written as "?".
QByteArray encodeWindows1252(QStringView text);
// The number of bytes encodeWindows1252 makes of `text`, without making them.
qsizetype windows1252Length(QStringView text);

} // namespace tarnwick
