/*
 * Recovers unsaved work for a ROM without a window: it loads the ROM, offers the crash journal
 * that lies beside it for restoring, and saves the result back into the ROM file. The console
 * prompter answers every question Yes, so the restore is accepted; an error or warning it shows
 * marks a refusal and stops the command with 1.
 */
#include "core/commands/recover_command.h"

#include "core/commands/console_prompter.h"
#include "core/rom/native_file_name.h"
#include "core/session/journal.h"
#include "core/session/rom_session.h"

namespace tarnwick {

int recoverCommand(const QDir& dataFolder, const QString& romPath,
                   const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& error) {
    Config config(dataFolder);
    ConsolePrompter prompter(out, error);
    RomSession session(config, prompter);
    if (!session.loadRomFile(romPath))
        return 1;
    // No journal beside the ROM is no failure: the command returns 0 and changes nothing.
    if (fileKind(Journal::pathFor(romPath)) == FileKind::Missing) {
        out(QStringLiteral("No crash journal lies beside %1: nothing to recover.")
                .arg(displayFileName(romPath)));
        return 0;
    }
    session.journal().offerRestore();
    if (prompter.refused)
        return 1;
    // Steps are counted before saving.
    const int steps = session.document().history().count();
    if (!session.saveRom())
        return 1;
    out(QStringLiteral("Restored %1 steps of %2 and saved %3.")
            .arg(steps)
            .arg(session.document().map().name, displayFileName(romPath)));
    return 0;
}

} // namespace tarnwick
