#include "core/commands/patch_commands.h"

#include "core/patch/clean_roms.h"
#include "core/patch/patch_formats.h"
#include "core/patch/rom_changes.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"

#include <QFileInfo>

namespace tarnwick {

namespace {

QString quoted(const QString& path) {
    return QLatin1Char('"') + displayFileName(path) + QLatin1Char('"');
}

bool readInput(const QString& path, std::int64_t limit, const QString& what, QByteArray& bytes,
               const Lines& error) {
    if (auto problem = readRegularFile(path, limit, what, bytes)) {
        error(*problem);
        return false;
    }
    return true;
}

} // namespace

int diffCommand(const QDir& dataFolder, const QString& cleanPath, const QString& romPath,
                const Lines& out, const Lines& error) {
    QByteArray clean;
    QByteArray rom;
    if (!readInput(cleanPath, kMaxPatchRomBytes, QStringLiteral("the clean ROM"), clean, error) ||
        !readInput(romPath, kMaxPatchRomBytes, QStringLiteral("the ROM file"), rom, error))
        return 1;
    const Config config(dataFolder);
    const RomChanges changes = describeRomChanges(config, clean, rom);
    for (const QString& line : changes.lines)
        out(line);
    out(changes.summary);
    return 0;
}

int makePatchCommand(const QString& cleanPath, const QString& romPath, const QString& outPath,
                     const Lines& out, const Lines& error) {
    QByteArray clean;
    QByteArray rom;
    if (!readInput(cleanPath, kMaxPatchRomBytes, QStringLiteral("the clean ROM"), clean, error) ||
        !readInput(romPath, kMaxPatchRomBytes, QStringLiteral("the ROM file"), rom, error))
        return 1;
    if (clean == rom) {
        error(QStringLiteral("%1 is the same as the clean ROM %2: there is no change to put in a "
                             "patch. Nothing was written.")
                  .arg(quoted(romPath), quoted(cleanPath)));
        return 1;
    }
    QByteArray patch;
    if (QFileInfo(outPath).suffix().compare(QLatin1String("ips"), Qt::CaseInsensitive) == 0) {
        auto made = makeIps(clean, rom);
        if (auto* refusal = std::get_if<QString>(&made)) {
            error(*refusal + QStringLiteral(" Nothing was written."));
            return 1;
        }
        patch = std::get<QByteArray>(std::move(made));
    } else {
        patch = makeBps(clean, rom);
    }
    if (auto problem = writeFileSafely(outPath, patch)) {
        error(*problem);
        return 1;
    }
    out(QStringLiteral("Wrote %1: %2 bytes.").arg(displayFileName(outPath)).arg(patch.size()));
    return 0;
}

int applyPatchCommand(const QString& cleanPath, const QString& patchPath, const QString& outPath,
                      const Lines& out, const Lines& error) {
    QByteArray clean;
    QByteArray patch;
    if (!readInput(cleanPath, kMaxPatchRomBytes, QStringLiteral("the clean ROM"), clean, error) ||
        !readInput(patchPath, kMaxPatchFileBytes, QStringLiteral("the patch"), patch, error))
        return 1;
    const std::optional<PatchFormat> format = patchFormatOf(patch);
    if (!format) {
        error(QStringLiteral("%1 is neither a BPS nor an IPS patch: it starts with neither "
                             "\"BPS1\" nor \"PATCH\". Nothing was written.")
                  .arg(quoted(patchPath)));
        return 1;
    }
    auto applied = *format == PatchFormat::Bps ? applyBps(clean, patch) : applyIps(clean, patch);
    if (auto* refusal = std::get_if<QString>(&applied)) {
        error(QStringLiteral("The patch %1 cannot be applied to %2: %3 Nothing was written.")
                  .arg(quoted(patchPath), quoted(cleanPath), *refusal));
        return 1;
    }
    if (*format == PatchFormat::Ips)
        error(QStringLiteral("Warning: an IPS patch carries no check; nothing tells whether %1 was "
                             "made for %2.")
                  .arg(quoted(patchPath), quoted(cleanPath)));
    const QByteArray& target = std::get<QByteArray>(applied);
    if (auto problem = writeFileSafely(outPath, target)) {
        error(*problem);
        return 1;
    }
    const QString known = cleanRomName(clean);
    out(QStringLiteral("Wrote %1: %2 bytes, from %3%4.")
            .arg(displayFileName(outPath))
            .arg(target.size())
            .arg(quoted(cleanPath),
                 known.isEmpty() ? QString() : QStringLiteral(" (clean %1)").arg(known)));
    return 0;
}

} // namespace tarnwick
