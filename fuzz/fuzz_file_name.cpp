// File names as the system gives them: any bytes come back as the same bytes, and what is shown
// of them is valid text.
//
// Input: the bytes of a file name.
#include "core/rom/native_file_name.h"

#include <cstdint>
#include <cstdlib>

using namespace tarnwick;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = fileNameFromNative(bytes);
    if (nativeFileName(name) != bytes)
        std::abort();
    const QString shown = displayFileName(name);
    if (hasForeignBytes(shown) || shown.toUtf8().isEmpty() != bytes.isEmpty())
        std::abort();
    // A name that is valid UTF-8 is what Qt itself makes of it, but for a byte order mark at its
    // start, which Qt's decoder drops and a name keeps.
    const QString qt = bytes.startsWith("\xEF\xBB\xBF") ? QChar(0xFEFF) + QString::fromUtf8(bytes)
                                                        : QString::fromUtf8(bytes);
    if (!hasForeignBytes(name) && name != qt)
        std::abort();
    return 0;
}
