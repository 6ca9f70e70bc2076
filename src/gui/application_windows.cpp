/*
 * Sets the Qt application identity, and owns the configuration, the workbench and the main window.
 * createSecondaryWindows builds the dialogs and tool windows once, all owned by the main window.
 * It hands some of them to the main window and connects menus and catalogue signals. It then fills
 * accessible descriptions and prepares the keyboard for every window. Event selection and Enter on
 * the event view show the matching event dialog.
 */
#include "gui/application_windows.h"

#include "gui/accessibility.h"
#include "gui/block_editor_window.h"
#include "gui/event_dialogs.h"
#include "gui/ini_editor_window.h"
#include "gui/secondary_windows.h"
#include "gui/try_map_window.h"

#include <QAction>
#include <QCoreApplication>
#include <array>

namespace tarnwick {

void setApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
}

ApplicationWindows::ApplicationWindows(const QDir& dataFolder, Prompter* prompter,
                                       Secondary secondary)
    : config_(dataFolder) {
    // Installed before any window is made, so the views get their interface.
    installViewAccessibility();
    // With no prompter passed, the workbench uses desktopPrompter_, whose owner is set once the
    // main window exists.
    workbench_ = std::make_unique<Workbench>(config_, prompter ? *prompter : desktopPrompter_);
    mainWindow_ = std::make_unique<MainWindow>(*workbench_);
    desktopPrompter_.setOwner(mainWindow_.get());
    if (secondary == Secondary::Now)
        createSecondaryWindows();
}

void ApplicationWindows::createSecondaryWindows() {
    // A non-empty list means the windows exist already, so a second call does nothing.
    if (!secondary_.empty())
        return;
    // Built first so that the hint and keyboard passes below also reach the controls on those
    // pages.
    mainWindow_->buildHiddenPages();
    QWidget* owner = mainWindow_.get();
    auto* warps = new WarpDialog(*workbench_, owner);
    auto* signposts = new SignpostDialog(*workbench_, owner);
    auto* people = new PersonDialog(*workbench_, owner);
    auto* builder = new EventBuilderWindow(*workbench_, owner);
    auto* blockEditor = new BlockEditorWindow(*workbench_, owner);
    // Positions matter: index 5 must stay the IniEditorWindow, because the static_cast below
    // relies on it, and index 6 must stay the TryMapWindow.
    secondary_ = {
        blockEditor,
        warps,
        signposts,
        people,
        builder,
        new IniEditorWindow(
            workbench_->catalogue(), [people] { return people->flagDescriptions(); }, owner),
        new TryMapWindow(*workbench_, owner)};
    mainWindow_->setEventBuilderWindow(builder);
    QObject::connect(mainWindow_->menuAction(QStringLiteral("BlockEditor1")), &QAction::triggered,
                     blockEditor, &BlockEditorWindow::open);
    mainWindow_->setIniEditorWindow(secondary_[5]);
    QObject::connect(static_cast<IniEditorWindow*>(secondary_[5]), &IniEditorWindow::deactivated,
                     mainWindow_.get(), &MainWindow::showCategories);
    QObject::connect(&workbench_->catalogue(), &CatalogueEditor::flagsChanged, people,
                     &PersonDialog::setFlagDescriptions);
    mainWindow_->setTryMapWindow(secondary_[6]);
    describeByHints(mainWindow_.get());
    for (QWidget* window : secondary_)
        describeByHints(window);
    // Alt+letters and the Tab order, once every page of every window is built.
    prepareKeyboard(mainWindow_.get(), mainWindow_->menuLetters());
    for (QWidget* window : secondary_)
        prepareKeyboard(window);

    // A press on an event shows its dialog and hides the other two; an empty cell changes
    // neither. The dialog is shown without taking the focus, so that the drag goes on.
    const std::array<EventDialog*, 3> dialogs = {warps, signposts, people};
    // The lambda copies the three dialog pointers, so it stays usable after this function returns.
    // Because owner is the connection context, the connection ends when the main window is
    // destroyed.
    const auto showDialog = [dialogs](const EventRef& event) {
        if (event.kind == EventKind::None)
            return;
        for (EventDialog* dialog : dialogs) {
            if (dialog->kind() != event.kind) {
                dialog->hide();
                continue;
            }
            dialog->load();
            dialog->show();
            dialog->raise();
        }
    };
    QObject::connect(&workbench_->view(), &MapViewState::eventSelected, owner, showDialog);
    // Enter on the event view shows the selected event's dialog again.
    QObject::connect(&workbench_->eventInput(), &EventInput::openEventRequested, owner, showDialog);
}

ApplicationWindows::~ApplicationWindows() = default;

} // namespace tarnwick
