#include "core/rom/native_file_name.h"

#include <sys/stat.h>

namespace tarnwick {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// Whether the character at `i` stands for a byte: an escape that is not the low half of a pair.
bool isByteAt(const QString& name, qsizetype i) {
    return isEscapedByte(name[i].unicode()) &&
           !(i > 0 && QChar::isHighSurrogate(name[i - 1].unicode()));
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one.
int sequenceLength(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

QString fileNameFromNative(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = sequenceLength(bytes, at);
        if (length == 0) {
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
        } else {
            // Decoded here: Qt's decoder drops a byte order mark at the start of what it is given,
            // and a name keeps every character it has.
            const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[at + i]); };
            char32_t point = length == 1   ? byte(0)
                             : length == 2 ? byte(0) & 0x1F
                             : length == 3 ? byte(0) & 0x0F
                                           : byte(0) & 0x07;
            for (int i = 1; i < length; ++i)
                point = point << 6 | (byte(i) & 0x3F);
            if (QChar::requiresSurrogates(point)) {
                name.append(QChar(QChar::highSurrogate(point)));
                name.append(QChar(QChar::lowSurrogate(point)));
            } else {
                name.append(QChar(char16_t(point)));
            }
            at += length;
        }
    }
    return name;
}

QByteArray nativeFileName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0; // the start of the run of ordinary characters not yet converted
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isByteAt(name, i)) {
            bytes.append(QStringView(name).sliced(start, i - start).toUtf8());
            bytes.append(static_cast<char>(name[i].unicode() - kEscapeBase));
            start = i + 1;
        }
    }
    bytes.append(QStringView(name).sliced(start).toUtf8());
    return bytes;
}

QStringList argumentsFromNative(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fileNameFromNative(QByteArray(argv[i]));
    return arguments;
}

bool hasForeignBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isByteAt(name, i))
            return true;
    return false;
}

QString displayFileName(const QString& name) {
    if (!hasForeignBytes(name))
        return name;
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isByteAt(name, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

FileKind fileKind(const QString& name) {
    struct stat status {};
    if (name.isEmpty() || ::stat(nativeFileName(name).constData(), &status) != 0)
        return FileKind::Missing;
    if (S_ISREG(status.st_mode))
        return FileKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return FileKind::Folder;
    return FileKind::Other;
}

} // namespace tarnwick
