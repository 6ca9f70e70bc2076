/*
 * Recovers a crash journal from the command line. A new editor is built on the data folder with a
 * console prompter, the ROM is loaded, and the journal beside it is restored and saved. Returns 0
 * when no journal exists or the restore is saved. Returns 1 if loading fails, the prompt is
 * refused, or saving fails. The step count reported is the history's size after the restore.
 */
#include "core/editor/recover_command.h"

#include "core/editor/console_prompter.h"
#include "core/editor/editor.h"
#include "core/editor/journal.h"
#include "core/rom/native_file_name.h"

namespace tarnwick {

int recoverCommand(const QDir& dataFolder, const QString& romPath,
                   const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& error) {
    Config config(dataFolder);
    ConsolePrompter prompter(out, error);
    Editor editor(config, prompter);
    if (!editor.loadRomFile(romPath))
        return 1;
    if (fileKind(Journal::pathFor(romPath)) == FileKind::Missing) {
        out(QStringLiteral("No crash journal lies beside %1: nothing to recover.")
                .arg(displayFileName(romPath)));
        return 0;
    }
    editor.offerJournalRestore();
    if (prompter.refused)
        return 1;
    const int steps = editor.history().count();
    if (!editor.saveRom())
        return 1;
    out(QStringLiteral("Restored %1 steps of %2 and saved %3.")
            .arg(steps)
            .arg(editor.currentMap().name, displayFileName(romPath)));
    return 0;
}

} // namespace tarnwick
