#pragma once

#include "core/config/config.h"
#include "core/workbench/workbench.h"
#include "gui/main_window.h"
#include "gui/qt_prompter.h"

#include <QDir>
#include <memory>
#include <vector>

namespace tarnwick {

// The program's name and version. No display name is set: Qt would add " — Tarnwick" to every
// window's caption, which names the program already ("Tarnwick - NEW BARK TOWN").
void setApplicationIdentity();

// Everything the running program owns: the configuration, the workbench and the eight windows,
// created once in a fixed order (main window first) and kept until the program ends.
class ApplicationWindows {
public:
    // When the seven secondary windows are made and the main window's hidden pages filled: with
    // the main window, or later, by createSecondaryWindows() (the program does it once the main
    // window is on screen, so that it shows sooner).
    enum class Secondary { Now, Later };

    // Message boxes and dialogs go to `prompter`, or to the desktop's when it is null.
    explicit ApplicationWindows(const QDir& dataFolder, Prompter* prompter = nullptr,
                                Secondary secondary = Secondary::Now);
    ~ApplicationWindows();

    MainWindow& mainWindow() { return *mainWindow_; }
    Workbench& workbench() { return *workbench_; }
    // The seven secondary windows in creation order.
    const std::vector<QWidget*>& secondaryWindows() const { return secondary_; }
    // Makes them and fills the hidden pages, the first time it is called.
    void createSecondaryWindows();

private:
    Config config_;
    QtPrompter desktopPrompter_;
    std::unique_ptr<Workbench> workbench_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::vector<QWidget*> secondary_;
};

} // namespace tarnwick
