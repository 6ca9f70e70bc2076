#pragma once

#include "core/patch/patch_formats.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarnwick {

class RomSession;

// Sharing the changed game as a patch against the clean ROM: File → "Export Patch..." shows what
// the saved ROM changes and writes a BPS or IPS file; File → "Apply Patch..." makes a ROM of a
// clean one and a patch, and loads it. The clean ROM named for each ROM is remembered.
class PatchSharing {
public:
    static const QString kExportTitle;
    static const QString kApplyTitle;
    static const QString kCleanRomTitle;
    static const QString kPatchFilter;

    explicit PatchSharing(RomSession& session) : session_(session) {}

    bool exportPatch();
    bool applyPatch();

private:
    struct CleanRom {
        QString path;
        QByteArray bytes;
    };
    // The clean ROM of the loaded ROM: the one remembered when it is still there unchanged,
    // otherwise the one the user names now (then remembered).
    std::optional<CleanRom> cleanRomOfLoadedRom();
    // Asks for a clean ROM, offering `offered`, and reads it; a file that is no clean game the
    // program knows is used only when the user says so. nullopt when cancelled or refused.
    std::optional<CleanRom> chooseCleanRom(const QString& title, const QString& offered);

    RomSession& session_;
};

// Whether two names are one file on disk.
bool sameFile(const QString& a, const QString& b);

} // namespace tarnwick
