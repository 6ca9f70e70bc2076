/*
 * Runs the patch commands without a window: listing what a ROM changes against a clean one, making
 * a patch from the two, and applying a patch to a clean ROM. Each reads its inputs whole through
 * readInput, under a size limit, and passes them to the patch functions. The one output file is
 * written with writeFileSafely only once every earlier step has succeeded. Problems go to `error`
 * and give status 1.
 */
#include "core/commands/patch_commands.h"

#include "core/patch/clean_roms.h"
#include "core/patch/patch_formats.h"
#include "core/patch/rom_changes.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"

#include <QFileInfo>

namespace tarnwick {

namespace {

// The file name as shown to the user, in double quotes.
QString quoted(const QString& path) {
    return QLatin1Char('"') + displayFileName(path) + QLatin1Char('"');
}

// Reads the whole file, up to `limit` bytes. A problem goes to `error` and gives false, so callers
// need only return 1.
bool readInput(const QString& path, std::int64_t limit, const QString& what, QByteArray& bytes,
               const Lines& error) {
    if (auto problem = readRegularFile(path, limit, what, bytes)) {
        error(*problem);
        return false;
    }
    return true;
}

// The clean ROM and the changed one.
bool readRoms(const QString& cleanPath, const QString& romPath, QByteArray& clean, QByteArray& rom,
              const Lines& error) {
    // With &&, the changed ROM is not read when the clean one fails, so only one problem is shown.
    return readInput(cleanPath, kMaxPatchRomBytes, QStringLiteral("the clean ROM"), clean, error) &&
           readInput(romPath, kMaxPatchRomBytes, QStringLiteral("the ROM file"), rom, error);
}

} // namespace

int diffCommand(const QDir& dataFolder, const QString& cleanPath, const QString& romPath,
                const Lines& out, const Lines& error) {
    QByteArray clean;
    QByteArray rom;
    if (!readRoms(cleanPath, romPath, clean, rom, error))
        return 1;
    // Once both files are read, the diff always returns 0.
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
    if (!readRoms(cleanPath, romPath, clean, rom, error))
        return 1;
    // Identical ROMs are refused before makePatch is asked, so no patch without changes is ever
    // written.
    if (clean == rom) {
        error(QStringLiteral("%1 is the same as the clean ROM %2: there is no change to put in a "
                             "patch. Nothing was written.")
                  .arg(quoted(romPath), quoted(cleanPath)));
        return 1;
    }
    // The patch format is chosen from the output file's name.
    auto made = makePatch(patchFormatOfName(outPath), clean, rom);
    if (auto* refusal = std::get_if<QString>(&made)) {
        error(*refusal + QStringLiteral(" Nothing was written."));
        return 1;
    }
    const QByteArray& patch = std::get<QByteArray>(made);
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
    auto applied = applyPatch(clean, patch);
    if (auto* refusal = std::get_if<QString>(&applied)) {
        error(QStringLiteral("The patch %1 cannot be applied to %2: %3 Nothing was written.")
                  .arg(quoted(patchPath), quoted(cleanPath), *refusal));
        return 1;
    }
    // The IPS warning goes to `error`, yet the status stays 0 and the file is still written.
    if (patchFormatOf(patch) == PatchFormat::Ips)
        error(QStringLiteral("Warning: an IPS patch carries no check; nothing tells whether %1 was "
                             "made for %2.")
                  .arg(quoted(patchPath), quoted(cleanPath)));
    const QByteArray& target = std::get<QByteArray>(applied);
    if (auto problem = writeFileSafely(outPath, target)) {
        error(*problem);
        return 1;
    }
    // When cleanRomName gives an empty name, the bracketed note is left out of the line.
    const QString known = cleanRomName(clean);
    out(QStringLiteral("Wrote %1: %2 bytes, from %3%4.")
            .arg(displayFileName(outPath))
            .arg(target.size())
            .arg(quoted(cleanPath),
                 known.isEmpty() ? QString() : QStringLiteral(" (clean %1)").arg(known)));
    return 0;
}

} // namespace tarnwick
