#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace tarnwick {

// The two formats a changed game is shared in: a patch holds what turns the unchanged ROM (the
// source) into the changed one (the target).
enum class PatchFormat { Bps, Ips };

// The format a patch file's first bytes name ("BPS1", "PATCH"), or nullopt.
std::optional<PatchFormat> patchFormatOf(QByteArrayView patch);

// The CRC-32 of zlib and PNG.
std::uint32_t crc32Of(QByteArrayView bytes);
// "1A2B3C4D": eight upper-case hexadecimal digits, as messages show a CRC.
QString crcText(std::uint32_t crc);

// Limits on what a patch may make the program read or allocate: no source or target larger than
// a ROM image can be (64 MiB), no patch file larger than that either.
inline constexpr std::int64_t kMaxPatchRomBytes = std::int64_t{64} * 1024 * 1024;
inline constexpr std::int64_t kMaxPatchFileBytes = std::int64_t{64} * 1024 * 1024;

// A patch that turns `source` into `target`. Both at most kMaxPatchRomBytes.
QByteArray makeBps(QByteArrayView source, QByteArrayView target);
// The same as IPS, or the reason IPS cannot hold the change (a changed byte at or past 16 MiB).
std::variant<QByteArray, QString> makeIps(QByteArrayView source, QByteArrayView target);

// The target a patch makes of `source`, or why it cannot be applied: a sentence that starts with
// a lower-case letter and ends with a full stop, to follow "The patch … cannot be applied: ".
// Nothing is allocated beyond the target size the patch states, itself at most
// kMaxPatchRomBytes.
std::variant<QByteArray, QString> applyBps(QByteArrayView source, QByteArrayView patch);
std::variant<QByteArray, QString> applyIps(QByteArrayView source, QByteArrayView patch);

// The format a patch file's name asks for: IPS for a name ending in ".ips" (any letter case),
// BPS for any other.
PatchFormat patchFormatOfName(const QString& fileName);
// makeBps or makeIps.
std::variant<QByteArray, QString> makePatch(PatchFormat format, QByteArrayView source,
                                            QByteArrayView target);
// applyBps or applyIps, by the patch's first bytes; refused as the two are when it starts as
// neither.
std::variant<QByteArray, QString> applyPatch(QByteArrayView source, QByteArrayView patch);

// What a BPS file's header and footer state, read without applying it; nullopt for a file too
// short or without "BPS1".
struct BpsHeader {
    std::int64_t sourceSize = 0;
    std::int64_t targetSize = 0;
    QByteArray metadata;
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
    std::uint32_t patchCrc = 0;
};
std::optional<BpsHeader> readBpsHeader(QByteArrayView patch);

} // namespace tarnwick
