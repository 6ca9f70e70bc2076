#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarnwick {

// File names as the system gives them are bytes, not always UTF-8 ("gold\xE9.gbc" written on a
// Latin-1 system). Such a byte is carried in a QString as the lone surrogate U+DC00 + byte, so
// that the name opens, saves and shows again as the same file; Qt's own conversion would turn it
// into U+FFFD and lose it.
QString fileNameFromNative(const QByteArray& bytes);
QByteArray nativeFileName(const QString& name);
// The program's arguments, decoded as above.
QStringList argumentsFromNative(int argc, const char* const* argv);
// Whether the name holds such a byte; Qt's file classes cannot open it.
bool hasForeignBytes(const QString& name);
// The name as shown and as a part of new names: such bytes become U+FFFD.
QString displayFileName(const QString& name);

enum class FileKind { Missing, RegularFile, Folder, Other };
// What the name is on disk, following symbolic links.
FileKind fileKind(const QString& name);

} // namespace tarnwick
