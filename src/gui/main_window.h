#pragma once

#include "core/workbench/workbench.h"

#include <QMainWindow>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QGroupBox;

namespace tarnwick {

class EncounterPage;
class PictureView;

// The main window: the two map lists, the "Map", "Events" and "Wild Pokémons" pages, the menu,
// the progress bar and the status bar. It turns clicks into calls of the workbench's pieces and
// shows what they hold.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Workbench& bench, QWidget* parent = nullptr);

    // The windows that menu commands show; set once they exist.
    void setTryMapWindow(QWidget* window) { tryMapWindow_ = window; }
    void setIniEditorWindow(QWidget* window) { iniEditorWindow_ = window; }
    void setEventBuilderWindow(QWidget* window) { eventBuilderWindow_ = window; }
    // Tools → "Room in Rom...", once it was asked for.
    QWidget* roomWindow() const { return roomWindow_; }

    QAction* menuAction(const QString& objectName) const;
    // Replaces the category box's items (the Ini editor's list); nothing is selected.
    void showCategories(const QStringList& categories);
    QString statusPanelText(int panel) const;
    // Fills the pages that are hidden at start (the Wild Pokémons page), if not done yet.
    void buildHiddenPages();
    // Chooses the category that lists the map, then the map, as a user would in the two boxes.
    // Returns false when no category lists it or the map is refused.
    bool openMap(const QString& name);
    // The window's size, place and splitter and the zoom as the last run left them (kept in
    // the editor's settings); nothing changes where none are kept.
    void restoreSettings();
    void saveSettings();
    // The Alt+letters of the menu bar's titles, which the window's controls leave free.
    const QString& menuLetters() const { return menuLetters_; }

Q_SIGNALS:
    // The window was closed: the program ends, whatever other windows are open.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildPages();
    void buildStatusBar();
    void fillCategories();
    void onRomLoaded();
    void showStartMenuOptions();
    void showWindow(QWidget* window);
    void categoryChosen();
    void showCurrentMapInLists();
    void fillRecentRoms();
    void mapChosen();
    void freeMemory();
    void showEventTables();
    void buildViewMenu();
    void fitMapToView();
    // Zooms the view on the shown page about its centre.
    void zoomShownView(void (ViewZoom::*step)());

    QAction* addItem(QMenu* menu, const QString& caption, const QString& objectName);
    QAction* historyAction(QMenu* menu, const QString& prefix, bool undo);

    Workbench& bench_;
    QComboBox* mainBox_ = nullptr;
    QComboBox* subBox_ = nullptr;
    QTabWidget* pages_ = nullptr;
    PictureView* mapView_ = nullptr;
    PictureView* eventView_ = nullptr;
    QScrollArea* paletteScroll_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QLabel* zoomPanel_ = nullptr;
    QSplitter* mapSplitter_ = nullptr;
    class ZoomScrollArea* mapScroll_ = nullptr;
    class BlockPaletteView* palette_ = nullptr;
    QMenu* startMenuOptions_ = nullptr;
    QMenu* recentRoms_ = nullptr;
    std::array<QAction*, 8> startMenuItems_{};
    QWidget* tryMapWindow_ = nullptr;
    QWidget* iniEditorWindow_ = nullptr;
    QWidget* eventBuilderWindow_ = nullptr;
    QWidget* roomWindow_ = nullptr;
    QLabel* sorryLabel_ = nullptr;
    EncounterPage* encounterPage_ = nullptr;
    class ZoomScrollArea* eventScroll_ = nullptr;
    QString menuLetters_;
};

} // namespace tarnwick
