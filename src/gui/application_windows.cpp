#include "gui/application_windows.h"

#include "gui/secondary_windows.h"

namespace tarnwick {

ApplicationWindows::ApplicationWindows(const QDir& dataFolder, Prompter* prompter)
    : config_(dataFolder) {
    editor_ = std::make_unique<Editor>(config_, prompter ? *prompter : desktopPrompter_);
    mainWindow_ = std::make_unique<MainWindow>(*editor_);
    desktopPrompter_.setOwner(mainWindow_.get());

    struct Shell {
        const char* objectName;
        const char* caption;
        QSize clientSize;
    };
    static const Shell shells[] = {
        {"BlockEditorForm", "Block Editor", {367, 194}},
        {"WarpForm", "Warp", {120, 102}},
        {"SingpostForm", "Singpost", {216, 69}},
        {"PeopleForm", "People", {193, 383}},
        {"EventBuilder", "Build Events", {188, 216}},
        {"IniForm", "Ini Editor", {713, 399}},
        {"TryForm", "Try Map", {172, 132}},
    };
    for (const Shell& shell : shells)
        secondary_.push_back(new SecondaryWindow(QString::fromLatin1(shell.objectName),
                                                 QString::fromLatin1(shell.caption),
                                                 shell.clientSize, mainWindow_.get()));
    mainWindow_->setIniEditorWindow(secondary_[5]);
    mainWindow_->setTryMapWindow(secondary_[6]);
}

ApplicationWindows::~ApplicationWindows() = default;

} // namespace tarnwick
