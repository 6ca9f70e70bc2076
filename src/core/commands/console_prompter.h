#pragma once

#include "core/session/prompter.h"

#include <functional>

namespace tarnwick {

// Without a window: questions are answered Yes, messages are printed (errors and warnings to
// `error`, and noted as a refusal), dialogs are cancelled.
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

} // namespace tarnwick
