/*
 * Declares the Qt implementation of Prompter. Every dialog is parented to the widget set through
 * setOwner. It is held in a QPointer, so it reads as null once that widget is destroyed. Open and
 * save file names share one private dialog routine.
 */
#pragma once

#include "core/session/prompter.h"

#include <QPointer>
#include <QWidget>

namespace tarnwick {

// Message boxes and file dialogs of the desktop, owned by the main window.
class QtPrompter : public Prompter {
public:
    // Until this is called, owner_ is null and the dialogs have no parent.
    void setOwner(QWidget* owner) { owner_ = owner; }

    Answer message(const QString& title, const QString& text, Icon icon, Buttons buttons) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<QString> folderName(const QString& title, const QString& startFolder) override;
    std::optional<QString> text(const QString& title, const QString& label,
                                const QString& initial) override;
    bool reviewList(const QString& title, const QString& text, const QStringList& lines,
                    const QString& goOn) override;
    void openDocument(const QString& path) override;

private:
    std::optional<QString> runFileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> owner_;
};

} // namespace tarnwick
