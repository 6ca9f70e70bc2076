/*
 * Implements the Prompter interface with modal Qt dialogs parented to the owner widget. Message
 * boxes translate the interface's icons, buttons and answers to and from Qt's. Open and save share
 * one file dialog helper, which turns the program's filter text into Qt name filters. A folder
 * picker, a text prompt, a list review dialog with a confirming button, and opening a path with
 * the desktop's handler complete it. The file, folder and text prompts return nullopt when
 * cancelled.
 */
#include "gui/qt_prompter.h"

#include "core/session/file_filter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Icon::None, and any value outside the listed cases, falls through to NoIcon.
QMessageBox::Icon toQtIcon(Prompter::Icon icon) {
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt reads the patterns of a name filter from its last parentheses, and the program's own
// descriptions carry parentheses of their own ("GameBoy roms (*.GB),(*.GBC)"): append the real
// patterns, in both letter cases, and hide them again in the dialog.
QStringList toQtNameFilters(const QList<NameFilter>& filters) {
    // For patterns {"*.Gb", "*.*"} the appended list is "*.gb *.GB *".
    QStringList result;
    for (const NameFilter& filter : filters) {
        QStringList patterns;
        for (const QString& pattern : filter.patterns) {
            // A catch-all pattern is given to Qt as a single "*".
            if (pattern == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << pattern.toLower() << pattern.toUpper();
        }
        // Duplicates arise when a pattern has no letters, so both cases are equal, or when two
        // patterns differ only in case.
        patterns.removeDuplicates();
        result << filter.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

} // namespace

Prompter::Answer QtPrompter::message(const QString& title, const QString& text, Icon icon,
                                     Buttons buttons) {
    // Any other Buttons value, Ok included, shows only Ok.
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == Buttons::YesNo)
        shown = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == Buttons::SaveDiscardCancel)
        shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    else if (buttons == Buttons::SaveCancel)
        shown = QMessageBox::Save | QMessageBox::Cancel;
    // An empty title falls back to the application's display name.
    QMessageBox box(toQtIcon(icon),
                    title.isEmpty() ? QApplication::applicationDisplayName() : title, text, shown,
                    owner_);
    // A warning's question defaults to No, so that Enter never does the risky thing.
    const bool cautious = buttons == Buttons::YesNo && icon == Icon::Warning;
    // Both save prompts make Save the default and map Escape to Cancel.
    if (buttons == Buttons::SaveDiscardCancel || buttons == Buttons::SaveCancel) {
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setDefaultButton(buttons == Buttons::Ok ? QMessageBox::Ok
                             : cautious             ? QMessageBox::No
                                                    : QMessageBox::Yes);
    }
    // Any result code not listed is reported as Answer::Closed.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Closed;
    }
}

// Save mode accepts a new file name, open mode only an existing file. HideNameFilterDetails keeps
// the patterns appended by toQtNameFilters out of sight.
std::optional<QString> QtPrompter::runFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(owner_, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(toQtNameFilters(parseNameFilters(request.filter)));
    // The dialog adds the default suffix when the chosen name has none.
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A rejected dialog, or an accepted one with no selection, yields nullopt. Otherwise only the
    // first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompter::openFileName(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<QString> QtPrompter::saveFileName(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

// getExistingDirectory returns an empty string when cancelled, which becomes nullopt.
std::optional<QString> QtPrompter::folderName(const QString& title, const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(owner_, title, startFolder);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> QtPrompter::text(const QString& title, const QString& label,
                                        const QString& initial) {
    // ok tells Cancel apart from an accepted empty answer, so an empty string can still be
    // returned.
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner_, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

// Returns true only when the dialog is accepted through the goOn button. Cancel or closing the
// window gives false.
bool QtPrompter::reviewList(const QString& title, const QString& text, const QStringList& lines,
                            const QString& goOn) {
    QDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("ReviewDialog"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("ReviewList"));
    list->addItems(lines);
    list->setAccessibleName(text);
    // Long lines are read whole by scrolling sideways, or in the tooltip.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(lines[i]);
    // The buddy lets a mnemonic in the label text move the focus to the list.
    label->setBuddy(list);
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* accept = buttons->addButton(goOn, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    // As the default button, goOn is what Enter presses.
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog opens at least 640 × 420, or larger if its contents ask for more.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(640, 420)));
    return dialog.exec() == QDialog::Accepted;
}

// Whether openUrl succeeds is not reported to the caller.
void QtPrompter::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarnwick
