#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tarnwick {

// A file dialog as the program describes it. `filter` uses the "Description|patterns|..." form,
// patterns separated by ";" (for example "GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files
// (*.*)|*.*"); `defaultExtension` has no dot and is added to a typed name that has none.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString defaultExtension;
    QString fileName; // offered in the dialog; empty for none
};

// Every message box, question and file dialog of the program goes through this interface, so
// that the command flows live in the core and tests can answer them.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    // SaveDiscardCancel: the question before unsaved work is dropped, Save the default;
    // SaveCancel: the same where the work cannot be dropped, only saved first.
    enum class Buttons { Ok, YesNo, SaveDiscardCancel, SaveCancel };
    enum class Answer { Ok, Yes, No, Closed, Save, Discard, Cancel };

    virtual ~Prompter() = default;

    // Shows a message box with exactly this title, icon and buttons. An empty title gives a box
    // with the application's own title.
    virtual Answer message(const QString& title, const QString& text, Icon icon,
                           Buttons buttons) = 0;
    // Returns the chosen file name, or nullopt when the user cancels.
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    // A folder dialog starting in `startFolder`; returns the chosen folder, or nullopt when the
    // user cancels.
    virtual std::optional<QString> folderName(const QString& title, const QString& startFolder) = 0;
    // Asks the desktop to open a document with its default application.
    virtual void openDocument(const QString& path) = 0;
    // A line of text, offered as `initial`; nullopt when the user cancels. Without a window
    // nobody answers.
    virtual std::optional<QString> text(const QString& title, const QString& label,
                                        const QString& initial) {
        Q_UNUSED(title);
        Q_UNUSED(label);
        Q_UNUSED(initial);
        return std::nullopt;
    }

    // A list to read before going on (what a patch changes): `text` above the lines, and two
    // buttons, `goOn` (the default) and Cancel. True when the user goes on; without a window
    // nobody does.
    virtual bool reviewList(const QString& title, const QString& text, const QStringList& lines,
                            const QString& goOn) {
        Q_UNUSED(title);
        Q_UNUSED(text);
        Q_UNUSED(lines);
        Q_UNUSED(goOn);
        return false;
    }

    // Convenience forms of message().
    void error(const QString& text) {
        message(QStringLiteral("Error"), text, Icon::Error, Buttons::Ok);
    }
    void information(const QString& text) {
        message(QStringLiteral("Information"), text, Icon::Information, Buttons::Ok);
    }
    void warning(const QString& text) {
        message(QStringLiteral("Warning"), text, Icon::Warning, Buttons::Ok);
    }
    // A Yes/No question; true only for Yes (closing the box counts as No).
    bool confirm(const QString& title, const QString& text, Icon icon) {
        return message(title, text, icon, Buttons::YesNo) == Answer::Yes;
    }
};

} // namespace tarnwick
