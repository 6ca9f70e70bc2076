/*
 * Exports the saved ROM as a patch against a clean ROM, and applies a patch to a clean ROM to
 * write and open a new ROM. Both paths get the clean ROM through chooseCleanRom, which reads the
 * file and asks before using one that is neither a known clean game nor taken before. RomFolders
 * keeps, for each ROM path, the clean ROM's path and SHA-1. Export reuses that entry while the
 * file still matches, and both export and apply record the pairing, so later exports need not ask.
 */
#include "core/session/patch_sharing.h"

#include "core/patch/clean_roms.h"
#include "core/patch/rom_changes.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"
#include "core/session/rom_session.h"

#include <QFileInfo>

namespace tarnwick {

const QString PatchSharing::kExportTitle = QStringLiteral("Export Patch");
const QString PatchSharing::kApplyTitle = QStringLiteral("Apply Patch");
const QString PatchSharing::kCleanRomTitle = QStringLiteral("Select the clean rom");
const QString PatchSharing::kPatchFilter =
    QStringLiteral("BPS patches (*.bps)|*.bps|IPS patches (*.ips)|*.ips|All files (*.*)|*.*");

namespace {

// Only the apply dialog uses this filter; its first entry lists both extensions so either kind of
// patch shows at once.
const QString kApplyFilter =
    QStringLiteral("Patches (*.bps),(*.ips)|*.bps;*.ips|All files (*.*)|*.*");

QString quoted(const QString& path) {
    return QLatin1Char('"') + displayFileName(path) + QLatin1Char('"');
}

// "Gold (English)" or "not a clean game the program knows".
QString describedCleanRom(const QByteArray& bytes) {
    const QString name = cleanRomName(bytes);
    return name.isEmpty() ? QStringLiteral("a file Tarnwick does not know as a clean game")
                          : QStringLiteral("clean %1").arg(name);
}

} // namespace

// Two paths are the same file when both exist and resolve, links followed, to one canonical path;
// if either is missing, the absolute paths are compared, so an output not yet written is still
// caught.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

std::optional<PatchSharing::CleanRom> PatchSharing::chooseCleanRom(const QString& title,
                                                                   const QString& offered) {
    Prompter& prompter = session_.prompter();
    const auto path = prompter.openFileName({title, RomSession::kRomFilter, QString(), offered});
    if (!path)
        return std::nullopt;
    CleanRom clean{*path, {}};
    // A file that cannot be read as a regular file within kMaxPatchRomBytes is reported and ends
    // the choice.
    if (auto problem = readRegularFile(*path, kMaxPatchRomBytes, QStringLiteral("the ROM file"),
                                       clean.bytes)) {
        prompter.error(*problem);
        return std::nullopt;
    }
    // A file the user already took as a clean ROM is not questioned again.
    const QByteArray sha1 = sha1Hex(clean.bytes);
    const RomFolders& folders = session_.romFolders();
    // A file counts as taken when its SHA-1 matches the last clean ROM used anywhere, or the one
    // remembered for the loaded ROM; only an unknown file that was not taken reaches the question.
    const bool taken =
        sha1 == folders.lastCleanRom().sha1 ||
        (session_.hasRom() && sha1 == folders.cleanRomFor(session_.romFileName()).sha1);
    if (cleanRomName(clean.bytes).isEmpty() && !taken &&
        !prompter.confirm(
            title,
            QStringLiteral("%1 is not a clean Gold, Silver or Crystal ROM that Tarnwick knows "
                           "(its SHA-1 is %2). A patch made against it works only on this same "
                           "file. Use it as the clean ROM?")
                .arg(quoted(*path), QString::fromLatin1(sha1)),
            Prompter::Icon::Warning))
        return std::nullopt;
    return clean;
}

// Reuses the remembered clean ROM while it is a regular file with the remembered SHA-1; otherwise
// it says why, asks for one and remembers the new choice.
std::optional<PatchSharing::CleanRom> PatchSharing::cleanRomOfLoadedRom() {
    RomFolders& folders = session_.romFolders();
    const QString rom = session_.romFileName();
    const RomFolders::CleanRom remembered = folders.cleanRomFor(rom);
    if (!remembered.path.isEmpty()) {
        CleanRom clean{remembered.path, {}};
        if (fileKind(remembered.path) != FileKind::RegularFile) {
            session_.prompter().information(
                QStringLiteral("The clean ROM named for this ROM, %1, is no longer there; "
                               "choose it again.")
                    .arg(quoted(remembered.path)));
        } else if (readRegularFile(remembered.path, kMaxPatchRomBytes, QString(), clean.bytes) ||
                   sha1Hex(clean.bytes) != remembered.sha1) {
            session_.prompter().information(
                QStringLiteral("The clean ROM named for this ROM, %1, has changed since; choose "
                               "the clean ROM again.")
                    .arg(quoted(remembered.path)));
        } else {
            return clean;
        }
    }
    const QString offered =
        !remembered.path.isEmpty() ? remembered.path : folders.lastCleanRom().path;
    auto clean = chooseCleanRom(QStringLiteral("%1: the clean rom %2 was made from")
                                    .arg(kCleanRomTitle, QFileInfo(rom).fileName()),
                                offered);
    if (!clean)
        return std::nullopt;
    // The edited ROM itself is refused as its own clean ROM and is not remembered.
    if (sameFile(clean->path, rom)) {
        session_.prompter().error(
            QStringLiteral("%1 is the ROM being edited; its clean ROM is another file, the game "
                           "as it was before any change.")
                .arg(quoted(rom)));
        return std::nullopt;
    }
    // It is stored with its SHA-1 so that the next export can tell whether the file has changed.
    folders.rememberCleanRom(rom, {clean->path, sha1Hex(clean->bytes)});
    return clean;
}

// Returns true only after the patch file is written; declining any question or dialog on the way
// returns false with nothing written.
bool PatchSharing::exportPatch() {
    Prompter& prompter = session_.prompter();
    if (!session_.hasRom()) {
        prompter.error(QStringLiteral("Load a ROM before exporting a patch of it."));
        return false;
    }
    // The patch holds the ROM file as saved.
    if (session_.hasUnsavedWork()) {
        // Any answer but Save, or a save that fails, ends the export.
        if (prompter.message(kExportTitle, QStringLiteral("Save changes to the ROM?"),
                             Prompter::Icon::Question,
                             Prompter::Buttons::SaveCancel) != Prompter::Answer::Save ||
            !session_.saveRom())
            return false;
    }
    const auto clean = cleanRomOfLoadedRom();
    if (!clean)
        return false;
    const QByteArray& rom = session_.savedBytes();
    const QString romName = quoted(session_.romFileName());
    // Identical bytes would give an empty patch, so the user is told and no file dialog opens.
    if (rom == clean->bytes) {
        prompter.information(
            QStringLiteral("%1 is the same as its clean ROM %2: there is no change to export.")
                .arg(romName, quoted(clean->path)));
        return false;
    }
    // The review lists each described change and ends with the summary line; declining it stops
    // before any file is chosen.
    const RomChanges changes = describeRomChanges(session_.config(), clean->bytes, rom);
    if (!prompter.reviewList(kExportTitle,
                             QStringLiteral("What the patch changes in %1 (%2):")
                                 .arg(quoted(clean->path), describedCleanRom(clean->bytes)),
                             changes.lines + QStringList{changes.summary},
                             QStringLiteral("Export...")))
        return false;

    const QFileInfo romFile(session_.romFileName());
    // The offered name is the ROM's base name with .bps, in the ROM's folder; for example,
    // /games/hack.gbc offers /games/hack.bps.
    const auto path = prompter.saveFileName(
        {QStringLiteral("Export patch"), kPatchFilter, QStringLiteral("bps"),
         romFile.dir().filePath(romFile.completeBaseName() + QStringLiteral(".bps"))});
    if (!path)
        return false;
    // Writing over either input would destroy what the patch is computed from, so both are
    // refused.
    if (sameFile(*path, session_.romFileName()) || sameFile(*path, clean->path)) {
        prompter.error(QStringLiteral("The patch cannot be written over %1: it is one of the two "
                                      "ROMs it is made of.")
                           .arg(quoted(*path)));
        return false;
    }
    // The format follows the chosen file name; makePatch returns either the patch bytes or a
    // reason it cannot make one.
    auto made = makePatch(patchFormatOfName(*path), clean->bytes, rom);
    if (auto* refusal = std::get_if<QString>(&made)) {
        prompter.error(QStringLiteral("No patch was written: %1").arg(*refusal));
        return false;
    }
    const QByteArray& patch = std::get<QByteArray>(made);
    if (auto problem = writeFileSafely(*path, patch)) {
        prompter.error(*problem);
        return false;
    }
    session_.status().set(QStringLiteral("Patch %1 written (%2 bytes).")
                              .arg(QFileInfo(*path).fileName())
                              .arg(patch.size()));
    return true;
}

// Returns whether the patched ROM was written and then opened; every earlier refusal writes
// nothing.
bool PatchSharing::applyPatch() {
    Prompter& prompter = session_.prompter();
    // The ROM made is loaded in place of this one.
    if (!session_.confirmDropWork())
        return false;
    const auto patchPath = prompter.openFileName(
        {QStringLiteral("Select the patch to apply"), kApplyFilter, QString(), QString()});
    if (!patchPath)
        return false;
    QByteArray patch;
    if (auto problem =
            readRegularFile(*patchPath, kMaxPatchFileBytes, QStringLiteral("the patch"), patch)) {
        prompter.error(*problem);
        return false;
    }
    const std::optional<PatchFormat> format = patchFormatOf(patch);
    if (!format) {
        prompter.error(QStringLiteral("%1 is neither a BPS nor an IPS patch: it starts with "
                                      "neither \"BPS1\" nor \"PATCH\". Nothing was written.")
                           .arg(quoted(*patchPath)));
        return false;
    }

    RomFolders& folders = session_.romFolders();
    // The clean ROM offered first is the one remembered for the loaded ROM, else the last one used
    // anywhere.
    QString offered =
        session_.hasRom() ? folders.cleanRomFor(session_.romFileName()).path : QString();
    if (offered.isEmpty())
        offered = folders.lastCleanRom().path;
    const auto clean = chooseCleanRom(
        QStringLiteral("%1 to apply %2 to").arg(kCleanRomTitle, QFileInfo(*patchPath).fileName()),
        offered);
    if (!clean)
        return false;

    // The namespace-qualified call reaches the free applyPatch, not this member of the same name.
    auto applied = tarnwick::applyPatch(clean->bytes, patch);
    if (auto* refusal = std::get_if<QString>(&applied)) {
        prompter.error(QStringLiteral("The patch %1 cannot be applied to %2: %3 Nothing was "
                                      "written.")
                           .arg(quoted(*patchPath), quoted(clean->path), *refusal));
        return false;
    }
    // The IPS question comes only after a successful apply, so a patch that fails never asks it;
    // BPS patches skip it.
    if (*format == PatchFormat::Ips &&
        !prompter.confirm(
            kApplyTitle,
            QStringLiteral("An IPS patch carries no check: nothing tells whether %1 "
                           "was made for %2 (%3). Applied to another ROM it makes "
                           "a broken game. Apply it all the same?")
                .arg(quoted(*patchPath), quoted(clean->path), describedCleanRom(clean->bytes)),
            Prompter::Icon::Warning))
        return false;

    const QFileInfo patchFile(*patchPath);
    const auto output = prompter.saveFileName(
        {QStringLiteral("Save patched rom"), RomSession::kRomFilter, QStringLiteral("gb"),
         patchFile.dir().filePath(patchFile.completeBaseName() + QStringLiteral(".gb"))});
    if (!output)
        return false;
    // The output may not be the clean ROM or the patch itself, since both were read to make it.
    if (sameFile(*output, clean->path) || sameFile(*output, *patchPath)) {
        prompter.error(QStringLiteral("The patched ROM cannot be written over %1: it is what the "
                                      "patch is applied with. Nothing was written.")
                           .arg(quoted(*output)));
        return false;
    }
    if (auto problem = writeFileSafely(*output, std::get<QByteArray>(applied))) {
        prompter.error(*problem);
        return false;
    }
    // The new ROM is paired with the clean ROM it came from, so a later export from it finds that
    // clean ROM without asking.
    folders.rememberCleanRom(*output, {clean->path, sha1Hex(clean->bytes)});
    // The file is already written when this runs, so a false result here means only that opening
    // it failed.
    return session_.openRomFile(*output);
}

} // namespace tarnwick
