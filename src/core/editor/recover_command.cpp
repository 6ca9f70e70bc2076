#include "core/editor/recover_command.h"

#include "core/editor/editor.h"
#include "core/editor/journal.h"
#include "core/rom/native_file_name.h"

namespace tarnwick {
namespace {

// Without a window: questions are answered Yes, messages are printed, dialogs cancelled.
class ConsolePrompter : public Prompter {
public:
    ConsolePrompter(const std::function<void(const QString&)>& out,
                    const std::function<void(const QString&)>& error)
        : out_(out), error_(error) {}

    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) override {
        if (icon == Icon::Error || icon == Icon::Warning) {
            error_(text);
            refused = true;
        } else if (buttons == Buttons::Ok) {
            out_(text);
        }
        Q_UNUSED(title);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    std::optional<QString> openFileName(const FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFileName(const FileDialogRequest&) override { return {}; }
    std::optional<QString> folderName(const QString&, const QString&) override { return {}; }
    void openDocument(const QString&) override {}

    bool refused = false;

private:
    const std::function<void(const QString&)>& out_;
    const std::function<void(const QString&)>& error_;
};

} // namespace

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
