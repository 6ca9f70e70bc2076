/*
 * Recognises an unchanged game by hashing all of a ROM's bytes with SHA-1 and comparing the
 * lower-case hex digest with a table of four known releases.
 */
#include "core/patch/clean_roms.h"

#include <QCryptographicHash>
#include <array>

namespace tarnwick {

namespace {

struct CleanRom {
    const char* name;
    const char* sha1;
};

// The values the public disassemblies check their builds against.
constexpr std::array<CleanRom, 4> kCleanRoms = {{
    {"Gold (English)", "d8b8a3600a465308c9953dfa04f0081c05bdcb94"},
    {"Silver (English)", "49b163f7e57702bc939d642a18f591de55d92dae"},
    {"Crystal 1.0 (English)", "f4cd194bdee0d04ca4eac29e09b8e4e9d818c133"},
    {"Crystal 1.1 (English)", "f2f52230b536214ef7c9924f483392993e226cfb"},
}};

} // namespace

QByteArray sha1Hex(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Compares exact text, so only a lower-case digest like the one sha1Hex gives can match; an
// unknown digest yields an empty name.
QString cleanRomNameOfSha1(const QByteArray& sha1) {
    for (const CleanRom& rom : kCleanRoms)
        if (sha1 == rom.sha1)
            return QString::fromLatin1(rom.name);
    return {};
}

QString cleanRomName(QByteArrayView bytes) {
    return cleanRomNameOfSha1(sha1Hex(bytes));
}

} // namespace tarnwick
