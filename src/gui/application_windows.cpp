#include "gui/application_windows.h"

#include "gui/accessibility.h"
#include "gui/block_editor_window.h"
#include "gui/event_dialogs.h"
#include "gui/ini_editor_window.h"
#include "gui/secondary_windows.h"
#include "gui/try_map_window.h"

#include <QAction>
#include <array>

namespace tarnwick {

ApplicationWindows::ApplicationWindows(const QDir& dataFolder, Prompter* prompter,
                                       Secondary secondary)
    : config_(dataFolder) {
    installViewAccessibility();
    editor_ = std::make_unique<Editor>(config_, prompter ? *prompter : desktopPrompter_);
    mainWindow_ = std::make_unique<MainWindow>(*editor_);
    desktopPrompter_.setOwner(mainWindow_.get());
    if (secondary == Secondary::Now)
        createSecondaryWindows();
}

void ApplicationWindows::createSecondaryWindows() {
    if (!secondary_.empty())
        return;
    mainWindow_->buildHiddenPages();
    QWidget* owner = mainWindow_.get();
    auto* warps = new WarpDialog(*editor_, owner);
    auto* signposts = new SignpostDialog(*editor_, owner);
    auto* people = new PersonDialog(*editor_, owner);
    auto* builder = new EventBuilderWindow(*editor_, owner);
    auto* blockEditor = new BlockEditorWindow(*editor_, owner);
    secondary_ = {blockEditor,
                  warps,
                  signposts,
                  people,
                  builder,
                  new IniEditorWindow(
                      editor_->catalogue(), [people] { return people->flagDescriptions(); }, owner),
                  new TryMapWindow(*editor_, owner)};
    mainWindow_->setEventBuilderWindow(builder);
    QObject::connect(mainWindow_->menuAction(QStringLiteral("BlockEditor1")), &QAction::triggered,
                     blockEditor, &BlockEditorWindow::open);
    mainWindow_->setIniEditorWindow(secondary_[5]);
    QObject::connect(static_cast<IniEditorWindow*>(secondary_[5]), &IniEditorWindow::deactivated,
                     mainWindow_.get(), &MainWindow::showCategories);
    QObject::connect(&editor_->catalogue(), &CatalogueEditor::flagsChanged, people,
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
    QObject::connect(editor_.get(), &Editor::eventSelected, owner,
                     [dialogs](const EventRef& event) {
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
                     });
}

ApplicationWindows::~ApplicationWindows() = default;

} // namespace tarnwick
