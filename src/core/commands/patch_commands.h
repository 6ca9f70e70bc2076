#pragma once

#include "core/commands/headless_commands.h"

#include <QDir>
#include <QString>

namespace tarnwick {

// The patch commands without a window; each writes nothing but its named output and returns
// the exit status: 0 done, 1 refused (the reason on `error`), 2 bad input.

// --diff CLEAN ROM: a line for each thing ROM changes against CLEAN (the data folder's maps,
// tilesets, the two patches, other bytes), then a summary.
int diffCommand(const QDir& dataFolder, const QString& cleanPath, const QString& romPath,
                const Lines& out, const Lines& error);
// --make-patch CLEAN ROM OUT: a BPS or IPS patch (by OUT's name) of what ROM changes.
int makePatchCommand(const QString& cleanPath, const QString& romPath, const QString& outPath,
                     const Lines& out, const Lines& error);
// --apply-patch CLEAN PATCH OUT: the ROM a patch makes of CLEAN, written whole or not at all.
int applyPatchCommand(const QString& cleanPath, const QString& patchPath, const QString& outPath,
                      const Lines& out, const Lines& error);

} // namespace tarnwick
