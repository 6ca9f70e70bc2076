/*
 * The main editor window: it builds the menu bar, the category and map lists, the Map, Events and
 * wild-encounter tabs, a progress bar and a three-panel status bar. It then wires them to the
 * workbench's session, document, pictures, view state and input objects. A user pick flows from
 * the category list to categoryChosen, which fills the map list, and then to mapChosen, which asks
 * the session to choose the map. The session's signals then update the title, the lists and the
 * hints. Most menu items call straight into workbench objects, using bench_ as the connection
 * context. The constructor's build calls must run before its connections, because those
 * connections use the widgets and menu items that the build calls create.
 */
#include "gui/main_window.h"

#include "gui/room_window.h"

#include "gui/accessibility.h"

#include "core/config/hints.h"
#include "core/pictures/picture_export.h"
#include "core/rom/native_file_name.h"
#include "core/rom/patches.h"
#include "core/session/help_commands.h"
#include "core/view/view_drawing.h"
#include "core/world/world_export.h"
#include "gui/encounter_page.h"
#include "gui/event_view.h"
#include "gui/gradient_list.h"
#include "gui/map_view.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <type_traits>

namespace tarnwick {
namespace {

// Fixed pixel width shared by the category and map combo boxes.
constexpr int kListWidth = 169;
// Minimum width of the palette's scroll area, and also the palette's starting share of the
// splitter.
constexpr int kPaletteBoxWidth = 85;
// Minimum widths of status panel 0, which shows the status line, and panel 1, which shows hover
// hints.
constexpr int kStatusPanel0Width = 200;
constexpr int kStatusPanel1Width = 50;

} // namespace

// bench_ is held by reference, so the workbench must outlive this window and every lambda below
// that captures this.
MainWindow::MainWindow(Workbench& bench, QWidget* parent) : QMainWindow(parent), bench_(bench) {
    setObjectName(QStringLiteral("MainForm"));
    // "[*]": Qt's modified marker, shown as "*" while there is unsaved work.
    setWindowTitle(QStringLiteral("Tarnwick[*]"));
    // Starting geometry; restoreSettings replaces it when saved geometry exists.
    move(211, 138);
    resize(508, 396);

    // Order matters: menuAction("Grid1") below needs the menu, and the connections use mainBox_,
    // subBox_, mapView_, eventView_, progress_, palette_ and statusPanel0_, which the next two
    // calls create.
    buildMenu();
    buildPages();
    buildStatusBar();
    fillCategories();

    // Using the label as context drops the connection if the label is destroyed first.
    connect(&bench_.status(), &StatusLine::changed, statusPanel0_, [this](const QString& text) {
        statusPanel0_->setText(text);
        // A text longer than the panel can show is read whole in the tip.
        statusPanel0_->setToolTip(text);
    });
    // setWindowModified drives the "[*]" marker in the title.
    connect(&bench_.session(), &RomSession::unsavedWorkChanged, this, &QWidget::setWindowModified);
    connect(&bench_.session(), &RomSession::romLoaded, this, &MainWindow::onRomLoaded);
    connect(&bench_.session(), &RomSession::startMenuOptionsChanged, this,
            &MainWindow::showStartMenuOptions);
    // The Grid check mark is set from the session's signal; see the Grid item in buildMenu.
    connect(&bench_.session(), &RomSession::gridChanged, menuAction(QStringLiteral("Grid1")),
            &QAction::setChecked);
    connect(&bench_.session(), &RomSession::mapChosen, this,
            [this](const QString& caption, const QString& hint, bool eventViewHint) {
                // The marker is appended again so the modified star keeps working after the
                // caption changes.
                setWindowTitle(caption + QStringLiteral("[*]"));
                showCurrentMapInLists();
                mapView_->setStatusTip(hint);
                // The event view's hint is replaced only when the session asks; otherwise it keeps
                // its earlier tip.
                if (eventViewHint)
                    eventView_->setStatusTip(hint);
            });
    connect(&bench_.session(), &RomSession::mapTried, this, [this](const QString& name) {
        // A tried map is shown by name as placeholder text with no item selected; the blocker
        // keeps the index change from reaching listeners.
        const QSignalBlocker blocker(subBox_);
        subBox_->setCurrentIndex(-1);
        subBox_->setPlaceholderText(name);
    });
    // The progress bar: a tileset being built, a configuration being generated.
    const auto followProgress = [this](auto* source) {
        using Sender = std::remove_pointer_t<decltype(source)>;
        // Sender is deduced from the pointer, so the member pointers resolve to the class of
        // whichever source is passed; each source must declare all three progress signals.
        connect(source, &Sender::progressStarted, this, [this](int maximum) {
            // For example, maximum 300 gives a bar from 0 to 300, reset to empty before the first
            // step.
            progress_->setRange(0, maximum);
            progress_->setValue(0);
            progress_->show();
            // The build runs inside this event; paint the message and the bar now.
            statusPanel0_->repaint();
            progress_->repaint();
        });
        // Each step repaints at once, since the build holds the event loop and a queued paint
        // would show only at the end.
        connect(source, &Sender::progressAdvanced, this, [this](int value) {
            progress_->setValue(value);
            progress_->repaint();
        });
        // The bar is hidden on finish, and progressStarted sets its range again next time.
        connect(source, &Sender::progressFinished, progress_, &QWidget::hide);
    };
    // Both tileset builds in the pictures and configuration generation in the session drive the
    // same bar.
    followProgress(&bench_.pictures());
    followProgress(&bench_.session());
    // Once a palette exists there is a picture to save; dataFolderChanged disables these two items
    // again.
    connect(&bench_.pictures(), &MapPictures::paletteChanged, this, [this] {
        menuAction(QStringLiteral("SaveMapPic1"))->setEnabled(true);
        menuAction(QStringLiteral("SaveTilesetPic1"))->setEnabled(true);
    });
    connect(&bench_.view(), &MapViewState::paletteScrollRequested, this, [this](int y) {
        // The requested y is turned into the scroll bar's value by PaletteLayout::rowOf, using the
        // palette's current column count.
        paletteScroll_->verticalScrollBar()->setValue(PaletteLayout::rowOf(y, palette_->columns()));
    });
    // "Fit Map" follows the size of the map.
    connect(&bench_.pictures(), &MapPictures::mapPictureChanged, this, [this](const QRect& area) {
        // Only a change that covers the whole picture, from the origin at full size, refits; a
        // partial repaint leaves the zoom as it is.
        if (area == QRect(QPoint(), bench_.pictures().mapPictureSize()))
            fitMapToView();
    });
    // Toggles between the event view and the sorry label, and enables the rebuild item.
    connect(&bench_.document(), &MapDocument::eventTablesLoaded, this,
            &MainWindow::showEventTables);
    // QComboBox::activated fires only on user picks, never on setCurrentIndex, so the code's own
    // changes to the boxes do not re-enter these slots.
    connect(mainBox_, &QComboBox::activated, this, &MainWindow::categoryChosen);
    connect(subBox_, &QComboBox::activated, this, &MainWindow::mapChosen);
    connect(&bench_.session(), &RomSession::dataFolderChanged, this, [this] {
        // Another catalogue: nothing is chosen and no map is shown.
        fillCategories();
        // The map list is emptied and disabled until a category is picked again.
        const QSignalBlocker blocker(subBox_);
        subBox_->clear();
        subBox_->setPlaceholderText(QString());
        subBox_->setEnabled(false);
        menuAction(QStringLiteral("SaveMapPic1"))->setEnabled(false);
        menuAction(QStringLiteral("SaveTilesetPic1"))->setEnabled(false);
    });
}

// Called on a user pick, and also by showCurrentMapInLists and openMap after they set mainBox_
// themselves.
void MainWindow::categoryChosen() {
    subBox_->setEnabled(true);
    const QSignalBlocker blocker(subBox_);
    subBox_->clear();
    // The map list comes from the session for the category's visible text, and no map is selected
    // yet.
    subBox_->addItems(bench_.session().categoryMaps(mainBox_->currentText()));
    subBox_->setCurrentIndex(-1);
    subBox_->setPlaceholderText(QString());
}

// chooseMap's result tells whether the map was taken; only a refusal needs the list restored here.
void MainWindow::mapChosen() {
    if (bench_.session().chooseMap(subBox_->currentText()))
        return;
    // A refused map stays unchosen: the list goes back to the map that is still current.
    const QSignalBlocker blocker(subBox_);
    // If the current map is not in this category's list, findText gives -1 and its name appears as
    // placeholder instead. For example, refusing a map in category B while a map of category A is
    // open leaves B's list unselected, showing A's map name.
    subBox_->setCurrentIndex(
        bench_.document().hasMap() ? subBox_->findText(bench_.document().map().name) : -1);
    subBox_->setPlaceholderText(bench_.document().hasMap() && subBox_->currentIndex() < 0
                                    ? bench_.document().map().name
                                    : QString());
}

// The menu is rebuilt from scratch on every aboutToShow and on each recentRomsChanged; clear()
// also removes the earlier items and their connections.
void MainWindow::fillRecentRoms() {
    recentRoms_->clear();
    const QStringList roms = bench_.session().romFolders().recentRoms();
    for (qsizetype i = 0; i < roms.size(); ++i) {
        // Numbered captions such as "&1 name" give the first entries digit mnemonics.
        QAction* item = recentRoms_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(displayFileName(roms[i])));
        // The path is copied into the lambda so each item opens its own file after the loop ends.
        const QString path = roms[i];
        connect(item, &QAction::triggered, &bench_,
                [this, path] { bench_.session().openRecentRom(path); });
    }
    recentRoms_->addSeparator();
    QAction* clear = recentRoms_->addAction(QStringLiteral("Clear Recent"));
    clear->setObjectName(QStringLiteral("ClearRecent1"));
    // Clear Recent is greyed out while the list is empty.
    clear->setEnabled(!roms.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        bench_.session().romFolders().clearRecentRoms();
        fillRecentRoms();
    });
    // Mnemonics are given again after each rebuild, because the items are new each time.
    giveMnemonics(recentRoms_);
}

// The work is skipped when no map is open, or when the map list already shows it, so repeated
// signals cost nothing.
void MainWindow::showCurrentMapInLists() {
    // A map the editor made current itself (a restored journal) shows in the two lists too.
    if (!bench_.document().hasMap() || subBox_->currentText() == bench_.document().map().name)
        return;
    const std::optional<Config::MapPlace> place =
        bench_.session().config().findMap(bench_.document().map().name);
    // A map not found in the catalogue leaves both lists as they are.
    if (!place)
        return;
    {
        // The braces end this blocker before categoryChosen, which refills the map list under its
        // own blocker.
        const QSignalBlocker blocker(mainBox_);
        mainBox_->setCurrentIndex(mainBox_->findText(place->category, Qt::MatchExactly));
    }
    categoryChosen();
    const QSignalBlocker blocker(subBox_);
    subBox_->setCurrentIndex(subBox_->findText(place->map, Qt::MatchExactly));
}

// Builds the encounter tab's contents, which buildPages creates empty.
void MainWindow::buildHiddenPages() {
    encounterPage_->build();
}

// Drives both lists and the same slots a user pick runs, and succeeds only if the document now
// holds exactly that map; a refused or unknown map returns false.
bool MainWindow::openMap(const QString& name) {
    const std::optional<Config::MapPlace> place = bench_.session().config().findMap(name);
    if (!place)
        return false;
    mainBox_->setCurrentIndex(mainBox_->findText(place->category, Qt::MatchExactly));
    categoryChosen();
    subBox_->setCurrentIndex(subBox_->findText(place->map, Qt::MatchExactly));
    mapChosen();
    return bench_.document().hasMap() && bench_.document().map().name == place->map;
}

// The event view and the sorry label are shown one at a time, decided by whether the map has event
// tables.
void MainWindow::showEventTables() {
    eventScroll_->setVisible(bench_.document().eventTables().hasTables());
    sorryLabel_->setVisible(!bench_.document().eventTables().hasTables());
    menuAction(QStringLiteral("ReBuildEvents1"))
        ->setEnabled(bench_.document().eventTables().canRebuild());
}

// The window is hidden while the block images are released, then shown again before the freed byte
// count is reported.
void MainWindow::freeMemory() {
    hide();
    const int bytes = bench_.pictures().releaseBlockImages();
    show();
    reportFreedMemory(bench_.session().prompter(), bytes);
}

// One method builds both items; the undo flag picks the text, the state and the signals to follow.
QAction* MainWindow::historyAction(QMenu* menu, const QString& prefix, bool undo) {
    // As QUndoStack's own actions show the step ("Undo Paint"), but through the workbench, which
    // ends an open stroke or drag first.
    auto* action = new QAction(prefix, menu);
    const QUndoStack& history = bench_.document().history();
    // history is captured by reference, so the document's undo stack must outlive the action.
    const auto show = [action, prefix, &history, undo] {
        const QString step = undo ? history.undoText() : history.redoText();
        // An empty step gives the bare prefix: "&Undo". A step "Paint" gives "&Undo Paint".
        action->setText(step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step);
        action->setEnabled(undo ? history.canUndo() : history.canRedo());
    };
    show();
    // The caption and enabled state are refreshed on index, text and can-do changes, so any stack
    // change updates them.
    connect(&history, &QUndoStack::indexChanged, action, show);
    connect(&history, undo ? &QUndoStack::undoTextChanged : &QUndoStack::redoTextChanged, action,
            show);
    connect(&history, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action,
            show);
    connect(action, &QAction::triggered, this, [this, undo] {
        if (undo)
            bench_.undo();
        else
            bench_.redo();
    });
    return action;
}

// The object name is how menuAction finds the item later, so names must not repeat within the
// window.
QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const QString& objectName) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* loadRom = addItem(file, QStringLiteral("Load Rom..."), QStringLiteral("LoadRom1"));
    loadRom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(loadRom, &QAction::triggered, &bench_, [this] { bench_.session().loadRom(); });
    QAction* saveRom = addItem(file, QStringLiteral("Save Rom"), QStringLiteral("SaveRom1"));
    saveRom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveRom, &QAction::triggered, &bench_, [this] { bench_.session().saveRom(); });
    QAction* saveRomAs =
        addItem(file, QStringLiteral("Save Rom As..."), QStringLiteral("SaveRomAs1"));
    saveRomAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveRomAs, &QAction::triggered, &bench_, [this] { bench_.session().saveRomAs(); });
    // Sharing the changed game as a patch against the clean ROM, and making a ROM of one.
    QAction* exportPatch =
        addItem(file, QStringLiteral("Export Patch..."), QStringLiteral("ExportPatch1"));
    // The patch export starts disabled, and onRomLoaded enables it.
    exportPatch->setEnabled(false);
    exportPatch->setStatusTip(
        QStringLiteral("Writes what the saved ROM changes against the clean game as a BPS or IPS "
                       "patch"));
    connect(exportPatch, &QAction::triggered, &bench_, [this] { bench_.patches().exportPatch(); });
    QAction* applyPatch =
        addItem(file, QStringLiteral("Apply Patch..."), QStringLiteral("ApplyPatch1"));
    applyPatch->setStatusTip(
        QStringLiteral("Makes a ROM of a clean game and a BPS or IPS patch, and loads it"));
    connect(applyPatch, &QAction::triggered, &bench_, [this] { bench_.patches().applyPatch(); });
    // The ROM files loaded last, newest first.
    recentRoms_ = file->addMenu(QStringLiteral("Recent Roms"));
    recentRoms_->setObjectName(QStringLiteral("RecentRoms1Menu"));
    recentRoms_->menuAction()->setObjectName(QStringLiteral("RecentRoms1"));
    connect(recentRoms_, &QMenu::aboutToShow, this, &MainWindow::fillRecentRoms);
    connect(&bench_.session(), &RomSession::recentRomsChanged, this, &MainWindow::fillRecentRoms);
    // Filled once now as well, so the submenu already has its Clear Recent item before it is first
    // opened.
    fillRecentRoms();
    file->addSeparator();
    connect(addItem(file, QStringLiteral("Load Map..."), QStringLiteral("LoadMap1")),
            &QAction::triggered, &bench_, [this] { bench_.document().loadMapFile(); });
    connect(addItem(file, QStringLiteral("Save Map..."), QStringLiteral("SaveMap1")),
            &QAction::triggered, &bench_, [this] { bench_.document().saveMapFile(); });
    file->addSeparator();
    QAction* exit = addItem(file, QStringLiteral("Exit"), QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // close() goes through closeEvent, so quitting asks about unsaved work first.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // The history of the current map; the captions name the step ("Undo Paint").
    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->setObjectName(QStringLiteral("Edit1"));
    QAction* undo = historyAction(editMenu, QStringLiteral("&Undo"), true);
    undo->setObjectName(QStringLiteral("Undo1"));
    undo->setShortcuts(QKeySequence::Undo);
    editMenu->addAction(undo);
    QAction* redo = historyAction(editMenu, QStringLiteral("&Redo"), false);
    redo->setObjectName(QStringLiteral("Redo1"));
    // Ctrl+Shift+Z and Ctrl+Y on every desktop.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    redo->setShortcuts(redoKeys);
    editMenu->addAction(redo);

    editMenu->addSeparator();
    QAction* copy = addItem(editMenu, QStringLiteral("Copy Cells"), QStringLiteral("CopyCells1"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setStatusTip(QStringLiteral("Copies the cells selected by Alt+drag"));
    connect(copy, &QAction::triggered, this, [this] {
        // copyCells gives no text when nothing is selected, and then the clipboard is left
        // untouched.
        if (const std::optional<QString> text = bench_.mapInput().copyCells())
            QGuiApplication::clipboard()->setText(*text);
    });
    QAction* paste =
        addItem(editMenu, QStringLiteral("Paste Cells"), QStringLiteral("PasteCells1"));
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this,
            [this] { bench_.mapInput().startPaste(QGuiApplication::clipboard()->text()); });
    // Escape puts away floating cells or the selection.
    QAction* cancel = new QAction(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelCellTool1"));
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QAction::triggered, &bench_, [this] { bench_.mapInput().cancel(); });
    addAction(cancel);

    // Called here so View sits between Edit and Settings on the menu bar.
    buildViewMenu();

    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("Settings1"));
    QAction* grid = addItem(settings, QStringLiteral("Grid"), QStringLiteral("Grid1"));
    grid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    grid->setCheckable(true);
    grid->setChecked(bench_.session().grid());
    // The check mark follows the editor's setting, not the click itself.
    connect(grid, &QAction::triggered, &bench_, [this, grid] {
        grid->setChecked(bench_.session().grid());
        bench_.session().toggleGrid();
    });
    QAction* neighbours =
        addItem(settings, QStringLiteral("Show Neighbours"), QStringLiteral("ShowNeighbours1"));
    neighbours->setCheckable(true);
    // The mark is set before the connection, so the starting value is not sent back to the
    // session.
    neighbours->setChecked(bench_.session().showsNeighbours());
    neighbours->setStatusTip(QStringLiteral("Draws the maps joined at the edges around the map"));
    // toggled, unlike triggered, also reports setChecked calls, so any change of the mark reaches
    // the session.
    connect(neighbours, &QAction::toggled, &bench_,
            [this](bool on) { bench_.session().setShowNeighbours(on); });

    settings->addSeparator();
    connect(addItem(settings, QStringLiteral("Emulator..."), QStringLiteral("Emulator1")),
            &QAction::triggered, &bench_, [this] { bench_.playTest().chooseEmulator(); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    // A patch that does not fit the loaded ROM says why in its hint.
    tools->setToolTipsVisible(true);
    tools->setObjectName(QStringLiteral("Tools1"));
    addItem(tools, QStringLiteral("Block Editor..."), QStringLiteral("BlockEditor1"))
        ->setEnabled(false);
    QAction* mapPicture =
        addItem(tools, QStringLiteral("Save Map Pic..."), QStringLiteral("SaveMapPic1"));
    // Both picture items wait for a palette; see the paletteChanged connection in the constructor.
    mapPicture->setEnabled(false);
    connect(mapPicture, &QAction::triggered, &bench_, [this] {
        saveMapPicture(bench_.session().prompter(), bench_.document(), bench_.pictures());
    });
    QAction* tilesetPicture =
        addItem(tools, QStringLiteral("Save Tileset Pic..."), QStringLiteral("SaveTilesetPic1"));
    tilesetPicture->setEnabled(false);
    connect(tilesetPicture, &QAction::triggered, &bench_,
            [this] { saveTilesetPicture(bench_.session().prompter(), bench_.pictures()); });
    QAction* worldPicture =
        addItem(tools, QStringLiteral("Save World Pic..."), QStringLiteral("SaveWorldPic1"));
    // onRomLoaded enables the world picture.
    worldPicture->setEnabled(false);
    worldPicture->setStatusTip(QStringLiteral("Draws each group of maps joined at their edges "
                                              "into a folder, with world.json"));
    connect(worldPicture, &QAction::triggered, &bench_, [this] {
        // The ROM as a save would write it now.
        RomImage image = bench_.session().rom();
        bench_.document().writeInto(image);
        saveWorldPictures(bench_.session(), image.bytes());
    });
    tools->addSeparator();
    QAction* marts = addItem(tools, QStringLiteral("Make All Marts Free..."),
                             QStringLiteral("MakeAllMartsFree1"));
    // showStartMenuOptions enables this item when a ROM is loaded and the patch fits.
    marts->setEnabled(false);
    connect(marts, &QAction::triggered, &bench_, [this] { bench_.session().makeAllMartsFree(); });
    QAction* rebuild =
        addItem(tools, QStringLiteral("Re-Build Events..."), QStringLiteral("ReBuildEvents1"));
    rebuild->setEnabled(false);
    // showWindow ignores a null pointer, so the item does nothing while no builder window is set.
    connect(rebuild, &QAction::triggered, this, [this] { showWindow(eventBuilderWindow_); });
    QAction* room = addItem(tools, QStringLiteral("Room in Rom..."), QStringLiteral("RoomInRom1"));
    connect(room, &QAction::triggered, this, [this] {
        // Made when first asked for: it is no window of the start.
        if (!roomWindow_) {
            // Parented to the main window, so it is deleted with it; later clicks reuse the same
            // window.
            roomWindow_ = new RoomWindow(bench_, this);
            describeByHints(roomWindow_);
            prepareKeyboard(roomWindow_);
        }
        showWindow(roomWindow_);
    });

    startMenuOptions_ = tools->addMenu(QStringLiteral("Shown Start Menu Options"));
    startMenuOptions_->setObjectName(QStringLiteral("ShownStartMenuOptions1Menu"));
    startMenuOptions_->menuAction()->setObjectName(QStringLiteral("ShownStartMenuOptions1"));
    // The submenu stays disabled until showStartMenuOptions offers it.
    startMenuOptions_->menuAction()->setEnabled(false);
    // itemNames is indexed by the loop over kStartMenuCaptions, and startMenuItems_ by the same
    // index, so all three must have the same length.
    static const std::array<const char*, 8> itemNames = {
        "POKDEX1", "POKEMON1", "POKGEAR1", "PACK1", "PLAYER1", "SAVE1", "OPTION1", "EXIT2"};
    for (size_t i = 0; i < kStartMenuCaptions.size(); ++i) {
        QAction* item = addItem(startMenuOptions_, QString::fromUtf8(kStartMenuCaptions[i]),
                                QString::fromLatin1(itemNames[i]));
        item->setCheckable(true);
        // The starting data is the layout's offset; showStartMenuOptions replaces it with the
        // session's offset for each entry.
        item->setData(goldSilverLayout().startMenu[i].offset);
        const int entry = static_cast<int>(i);
        connect(item, &QAction::triggered, &bench_,
                [this, entry] { bench_.session().toggleStartMenuOption(entry); });
        startMenuItems_[i] = item;
    }

    QAction* tryMap = addItem(tools, QStringLiteral("Try Map..."), QStringLiteral("TryMap1"));
    // onRomLoaded enables Try Map.
    tryMap->setEnabled(false);
    connect(tryMap, &QAction::triggered, this, [this] { showWindow(tryMapWindow_); });
    QAction* play = addItem(tools, QStringLiteral("Play Test"), QStringLiteral("PlayTest1"));
    play->setShortcut(QKeySequence(Qt::Key_F5));
    play->setStatusTip(QStringLiteral("Runs a copy of the ROM as saved now in the emulator, a new "
                                      "game starting on this map"));
    connect(play, &QAction::triggered, &bench_, [this] { bench_.playTest().run(); });
    tools->addSeparator();
    connect(addItem(tools, QStringLiteral("Free Memory"), QStringLiteral("FreeMemory1")),
            &QAction::triggered, this, &MainWindow::freeMemory);
    connect(addItem(tools, QStringLiteral("Ini editor..."), QStringLiteral("Inieditor1")),
            &QAction::triggered, this, [this] { showWindow(iniEditorWindow_); });
    QAction* generate = addItem(tools, QStringLiteral("Generate Configuration from Rom..."),
                                QStringLiteral("GenerateConfiguration1"));
    // onRomLoaded enables configuration generation.
    generate->setEnabled(false);
    connect(generate, &QAction::triggered, &bench_,
            [this] { bench_.session().generateConfiguration(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* readMe = addItem(help, QStringLiteral("Read Me..."), QStringLiteral("ReadMe1"));
    readMe->setShortcut(QKeySequence(Qt::Key_F1));
    connect(readMe, &QAction::triggered, &bench_, [this] {
        openReadMe(bench_.session().prompter(), bench_.session().config(), bench_.userGuide());
    });
    connect(addItem(help, QStringLiteral("About..."), QStringLiteral("About1")),
            &QAction::triggered, &bench_, [this] { showAbout(bench_.session().prompter()); });
    // Alt+letter on every menu and item; the window's controls keep clear of the titles' letters.
    menuLetters_ = giveMnemonics(menuBar());
}

void MainWindow::buildViewMenu() {
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    QAction* zoomIn = addItem(view, QStringLiteral("Zoom In"), QStringLiteral("ZoomIn1"));
    // Both Ctrl+Plus and Ctrl+Equal zoom in, since plus is a shifted key on many layouts.
    zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, [this] { zoomShownView(&ViewZoom::zoomIn); });
    QAction* zoomOut = addItem(view, QStringLiteral("Zoom Out"), QStringLiteral("ZoomOut1"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, this, [this] { zoomShownView(&ViewZoom::zoomOut); });
    QAction* actual = addItem(view, QStringLiteral("Actual Size"), QStringLiteral("ActualSize1"));
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, this, [this] { zoomShownView(&ViewZoom::actualSize); });
    QAction* fit = addItem(view, QStringLiteral("Fit Map"), QStringLiteral("FitMap1"));
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    fit->setCheckable(true);
    // Turns on fit mode, then fits to the current picture at once rather than waiting for a
    // resize.
    connect(fit, &QAction::triggered, this, [this] {
        bench_.view().zoom().fitMap();
        fitMapToView();
    });
    view->addSeparator();
    // The steps, the one shown checked.
    auto* steps = new QActionGroup(view);
    // One checkable item per zoom step, grouped; the "Zoom%1" object name is what showZoom matches
    // against.
    for (const int percent : ViewZoom::kSteps) {
        QAction* step = addItem(view, QStringLiteral("%1%").arg(percent),
                                QStringLiteral("Zoom%1").arg(percent));
        step->setCheckable(true);
        step->setActionGroup(steps);
        connect(step, &QAction::triggered, this, [this, percent] {
            zoomShownView(nullptr);
            bench_.view().zoom().setPercent(percent);
        });
    }
    // Every mark is recomputed from ViewZoom on each change. In fit mode only Fit Map is checked;
    // otherwise, at 200 percent, only "Zoom200" is checked.
    const auto showZoom = [this, fit, steps] {
        const ViewZoom& zoom = bench_.view().zoom();
        fit->setChecked(zoom.fitsMap());
        for (QAction* step : steps->actions())
            step->setChecked(!zoom.fitsMap() &&
                             step->objectName() == QStringLiteral("Zoom%1").arg(zoom.percent()));
    };
    connect(&bench_.view().zoom(), &ViewZoom::changed, this, showZoom);
    showZoom();
}

// The area follows the tab: page 1, Events, uses the event view's scroll area, and every other
// page uses the map's.
void MainWindow::zoomShownView(void (ViewZoom::*step)()) {
    ZoomScrollArea* area = pages_->currentIndex() == 1 ? eventScroll_ : mapScroll_;
    if (!step)
        return;
    // The viewport's centre is the zoom's fixed point; a 400 by 300 viewport gives (200, 150).
    const QPoint centre(area->viewport()->width() / 2, area->viewport()->height() / 2);
    area->zoomAbout(centre, [this, step] { (bench_.view().zoom().*step)(); });
}

// The picture is fitted to maximumViewportSize, the room the scroll area has without scroll bars.
void MainWindow::fitMapToView() {
    bench_.view().zoom().fitTo(bench_.pictures().mapPictureSize(),
                               mapScroll_->maximumViewportSize());
}

// Installed on both viewports in buildPages; a resize refits the map or gives the palette its new
// width, and the event always goes on to the base filter.
bool MainWindow::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (object == mapScroll_->viewport())
            fitMapToView();
        else if (object == paletteScroll_->viewport())
            palette_->setRoomWidth(paletteScroll_->viewport()->width());
    }
    return QMainWindow::eventFilter(object, event);
}

namespace {

// Keys under which RomFolders stores the layout and the zoom.
const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");
const QString kSplitterKey = QStringLiteral("MainWindow/Splitter");
const QString kZoomKey = QStringLiteral("View/Zoom");

} // namespace

// An empty value, meaning nothing was saved yet, leaves the starting geometry and splitter sizes
// in place.
void MainWindow::restoreSettings() {
    RomFolders& settings = bench_.session().romFolders();
    const QByteArray geometry = settings.setting(kGeometryKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray splitter = settings.setting(kSplitterKey).toByteArray();
    if (!splitter.isEmpty())
        mapSplitter_->restoreState(splitter);
    bench_.view().zoom().restore(settings.setting(kZoomKey).toString());
}

// Called from closeEvent, after the close has been confirmed.
void MainWindow::saveSettings() {
    RomFolders& settings = bench_.session().romFolders();
    settings.setSetting(kGeometryKey, saveGeometry());
    settings.setSetting(kSplitterKey, mapSplitter_->saveState());
    settings.setSetting(kZoomKey, bench_.view().zoom().settingText());
}

void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* panel = new QWidget(central);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* lists = new QHBoxLayout(panel);
    lists->setContentsMargins(8, 0, 0, 0);
    lists->setSpacing(7);
    // Categories fade from red, maps from blue.
    mainBox_ = new GradientComboBox(QColor(255, 0, 0), panel);
    mainBox_->setObjectName(QStringLiteral("MainBox"));
    mainBox_->setAccessibleName(QStringLiteral("Category"));
    subBox_ = new GradientComboBox(QColor(0, 0, 255), panel);
    subBox_->setObjectName(QStringLiteral("SubBox"));
    subBox_->setAccessibleName(QStringLiteral("Map"));
    // Both lists start disabled: onRomLoaded enables the categories, and categoryChosen enables
    // the maps.
    for (QComboBox* box : {mainBox_, subBox_}) {
        box->setFixedWidth(kListWidth);
        box->setEnabled(false);
        lists->addWidget(box);
    }
    // The stretch keeps the two lists at the left edge.
    lists->addStretch();
    column->addWidget(panel);

    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("TabbedNotebook1"));

    // Created without a parent; addTab takes it into the tab widget.
    auto* mapPage = new QWidget;
    auto* mapRow = new QHBoxLayout(mapPage);
    mapRow->setContentsMargins(0, 0, 0, 0);
    mapRow->setSpacing(0);
    // The map and the palette share the page's width; the splitter between them has no width of
    // its own, and the palette keeps its width when the window grows.
    mapSplitter_ = new QSplitter(Qt::Horizontal, mapPage);
    mapSplitter_->setObjectName(QStringLiteral("MapSplitter"));
    // With no handle width and no collapsing, neither pane can be dragged down to nothing.
    mapSplitter_->setHandleWidth(0);
    mapSplitter_->setChildrenCollapsible(false);
    mapScroll_ = new ZoomScrollArea(bench_.view().zoom(), mapSplitter_);
    mapScroll_->setObjectName(QStringLiteral("ScrollBox1"));
    mapView_ = new MapView(bench_);
    // A click on a neighbour opens that map, then scrolls so the clicked picture pixel lands under
    // the same window point.
    connect(mapView_, &PictureView::neighbourOpened, this,
            [this](const QString& map, QPoint pixel, QPoint windowPoint) {
                if (openMap(map))
                    mapView_->scrollToPicturePoint(pixel, windowPoint);
            });
    mapScroll_->setWidget(mapView_);
    // The viewport's resizes reach eventFilter, which refits the map.
    mapScroll_->viewport()->installEventFilter(this);
    paletteScroll_ = new QScrollArea(mapSplitter_);
    paletteScroll_->setObjectName(QStringLiteral("ScrollBox2"));
    // The views inside take the keyboard and keep their cursor in sight; the scroll areas
    // around them are no extra stop for Tab.
    paletteScroll_->setFocusPolicy(Qt::NoFocus);
    paletteScroll_->setMinimumWidth(kPaletteBoxWidth);
    // With no horizontal bar, the palette's width comes only from the viewport; see eventFilter.
    paletteScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    palette_ = new BlockPaletteView(bench_);
    paletteScroll_->setWidget(palette_);
    paletteScroll_->viewport()->installEventFilter(this);
    mapSplitter_->addWidget(mapScroll_);
    mapSplitter_->addWidget(paletteScroll_);
    // Extra width on growing goes to the map, and the palette keeps its width.
    mapSplitter_->setStretchFactor(0, 1);
    mapSplitter_->setStretchFactor(1, 0);
    // The two sizes are a ratio that the splitter scales to the width it really has.
    mapSplitter_->setSizes({1000, kPaletteBoxWidth});
    mapRow->addWidget(mapSplitter_, 1);
    pages_->addTab(mapPage, QStringLiteral("Map"));

    auto* eventsPage = new QWidget;
    // The label is not in the layout: it stays at (8, 8) under the event view.
    sorryLabel_ =
        new QLabel(QStringLiteral("Sorry events for this map haven't found yet."), eventsPage);
    sorryLabel_->setObjectName(QStringLiteral("SorryLabel"));
    sorryLabel_->setTextFormat(Qt::PlainText);
    sorryLabel_->move(8, 8);
    sorryLabel_->adjustSize(); // placed by hand: as large as its whole text
    // The event view fills the page when the map has event tables, covering the label.
    auto* eventColumn = new QVBoxLayout(eventsPage);
    eventColumn->setContentsMargins(0, 0, 0, 0);
    eventScroll_ = new ZoomScrollArea(bench_.view().zoom(), eventsPage);
    eventScroll_->setObjectName(QStringLiteral("ScrollBox3"));
    eventView_ = new EventView(bench_);
    connect(eventView_, &PictureView::neighbourOpened, this,
            [this](const QString& map, QPoint pixel, QPoint windowPoint) {
                if (openMap(map))
                    eventView_->scrollToPicturePoint(pixel, windowPoint);
            });
    eventScroll_->setWidget(eventView_);
    // Hidden until showEventTables finds tables for the map.
    eventScroll_->hide();
    eventColumn->addWidget(eventScroll_);
    pages_->addTab(eventsPage, QStringLiteral("Events"));
    // Index 1 is the Events page because of the addTab order Map, Events, encounters;
    // zoomShownView relies on the same order.
    connect(pages_, &QTabWidget::currentChanged, &bench_, [this](int page) {
        // The Events page shows the map as last painted.
        if (page == 1 && bench_.document().hasMap())
            bench_.pictures().updateEvents();
    });

    // Filled once the window is on screen, or when first shown.
    encounterPage_ = new EncounterPage(bench_, nullptr, false);
    // addTab reparents the page; its contents come from buildHiddenPages.
    pages_->addTab(encounterPage_, QStringLiteral("Wild Pok\u00E9mons"));
    column->addWidget(pages_, 1);

    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setFixedHeight(16);
    progress_->setRange(0, 100);
    // Hidden until a progressStarted signal sets its range.
    progress_->hide();
    column->addWidget(progress_);

    setCentralWidget(central);
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Starts with the status line's current text, so it is filled before the first changed signal.
    statusPanel0_ = new QLabel(bench_.status().text(), bar);
    statusPanel0_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel0_->setTextFormat(Qt::PlainText);
    statusPanel0_->setMinimumWidth(kStatusPanel0Width);
    statusPanel1_ = new QLabel(bar);
    statusPanel1_->setObjectName(QStringLiteral("StatusPanel1"));
    statusPanel1_->setTextFormat(Qt::PlainText);
    statusPanel1_->setMinimumWidth(kStatusPanel1Width);
    // The zoom of the map and event views, in a panel of its own at the right.
    zoomPanel_ = new QLabel(bench_.view().zoom().statusText(), bar);
    zoomPanel_->setObjectName(QStringLiteral("ZoomPanel"));
    zoomPanel_->setTextFormat(Qt::PlainText);
    zoomPanel_->setAlignment(Qt::AlignCenter);
    zoomPanel_->setToolTip(QStringLiteral("Zoom of the map and event views"));
    connect(&bench_.view().zoom(), &ViewZoom::changed, zoomPanel_,
            [this] { zoomPanel_->setText(bench_.view().zoom().statusText()); });
    // Permanent widgets: hover tips of the menu do not wipe them.
    bar->addPermanentWidget(statusPanel0_);
    // Stretch 1 gives panel 1, the hint panel, all spare width in the bar.
    bar->addPermanentWidget(statusPanel1_, 1);
    bar->addPermanentWidget(zoomPanel_);
}

void MainWindow::fillCategories() {
    showCategories(bench_.session().categories());
}

void MainWindow::showCategories(const QStringList& categories) {
    // Refilled with nothing selected; the blocker keeps the change from reaching listeners.
    const QSignalBlocker blocker(mainBox_);
    mainBox_->clear();
    mainBox_->addItems(categories);
    mainBox_->setCurrentIndex(-1);
}

void MainWindow::onRomLoaded() {
    // A loaded ROM enables the category list and the items that need a ROM.
    mainBox_->setEnabled(true);
    for (const char* name :
         {"BlockEditor1", "TryMap1", "GenerateConfiguration1", "SaveWorldPic1", "ExportPatch1"})
        menuAction(QString::fromLatin1(name))->setEnabled(true);
    showStartMenuOptions();
}

void MainWindow::showStartMenuOptions() {
    const RomSession& session = bench_.session();
    for (size_t i = 0; i < startMenuItems_.size(); ++i) {
        // Entry i of the session's options and offsets feeds item i, so the session must provide
        // at least as many entries as there are items.
        startMenuItems_[i]->setChecked(session.startMenuOptions()[i]);
        startMenuItems_[i]->setData(session.startMenuOffset(static_cast<int>(i)));
    }
    // A patch whose places hold other code is not offered; its hint says what was found there.
    const auto offer = [&session](QAction* item, const std::optional<QString>& problem) {
        // The item is enabled only with a ROM and no problem; the tip holds the problem, or is
        // cleared when none exists.
        item->setEnabled(session.hasRom() && !problem);
        item->setToolTip(problem.value_or(QString()));
        item->setStatusTip(problem.value_or(QString()));
    };
    offer(menuAction(QStringLiteral("MakeAllMartsFree1")), session.freeMartsProblem());
    offer(startMenuOptions_->menuAction(), session.startMenuProblem());
}

// Tolerates null, so windows that were never set can still be asked for; raise and activate bring
// a hidden or buried window to the front.
void MainWindow::showWindow(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

QAction* MainWindow::menuAction(const QString& objectName) const {
    auto* action = findChild<QAction*>(objectName);
    // Builds without assertions return null for a wrong name.
    Q_ASSERT_X(action, "menuAction", qPrintable(objectName));
    return action;
}

QString MainWindow::statusPanelText(int panel) const {
    // Any panel number other than 0 reads panel 1.
    return (panel == 0 ? statusPanel0_ : statusPanel1_)->text();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing drops the unsaved work: asked first, and Cancel keeps the window open.
    if (!bench_.session().confirmDropWork()) {
        // Ignoring the event keeps the window open, and nothing is saved.
        event->ignore();
        return;
    }
    // The current map and the settings are stored before the base close, and closed is emitted
    // last.
    bench_.session().rememberCurrentMap();
    saveSettings();
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}

bool MainWindow::event(QEvent* event) {
    // Hints of the control under the mouse go to panel 1, never to a pop-up tip.
    if (event->type() == QEvent::StatusTip) {
        // longHint's form of the tip goes to panel 1, and returning true stops QMainWindow from
        // also showing it as a status bar message.
        statusPanel1_->setText(longHint(static_cast<QStatusTipEvent*>(event)->tip()));
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace tarnwick
