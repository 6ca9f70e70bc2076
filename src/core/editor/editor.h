#pragma once

#include "core/config/catalogue_editor.h"
#include "core/config/config.h"
#include "core/config/rom_folders.h"
#include "core/editor/block_editor.h"
#include "core/editor/journal.h"
#include "core/editor/prompter.h"
#include "core/edits/cell_block.h"
#include "core/edits/edit.h"
#include "core/pictures/block_image_cache.h"
#include "core/pictures/event_picture.h"
#include "core/pictures/tile_sheet.h"
#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/rom/map_grid.h"
#include "core/rom/rom_image.h"
#include "core/view/view_zoom.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>

namespace tarnwick {

// The values that describe the map being edited, as read when it was chosen.
struct CurrentMap {
    QString name;
    std::int32_t startOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileset = 0;
    std::int32_t blockCount = 0;
    std::int32_t blockTableOffset = 0;
    std::int32_t encounterAddress = 0;
    QString comment;
    QString tileSheetFile;

    // In 64 bits: the values come from configuration files and may be anything.
    std::int64_t cellCount() const { return std::int64_t{width} * height; }
    std::int64_t endOffset() const { return startOffset + cellCount() - 1; }
};

// The editing state of the program and every command on it. Windows call these methods and
// redraw when a signal says something changed; all questions and messages go through the
// Prompter.
class Editor : public QObject {
    Q_OBJECT
public:
    static const QString kLoadRomTitle;
    static const QString kSaveRomTitle;
    static const QString kRomFilter;
    static const QString kNoRomMessage;
    static const QString kPictureFilter;
    static constexpr int kPaletteRows = BlockImageCache::kSlotCount;

    enum class MouseButton { Left, Right, Middle };

    Editor(Config& config, Prompter& prompter, QObject* parent = nullptr);
    // The history empties itself as it goes; nothing follows it then.
    ~Editor() override;

    Config& config() { return config_; }
    Prompter& prompter() { return prompter_; }
    RomImage& rom() { return rom_; }
    const RomImage& rom() const { return rom_; }
    const QString& romFileName() const { return romFileName_; }
    bool hasRom() const { return !romFileName_.isEmpty(); }
    const QString& statusText() const { return statusText_; }

    // "Load Rom...": asks for a file and loads it. Returns true when a ROM was loaded.
    bool loadRom();
    // Loads the named file as "Load Rom..." does after its dialog. `tidy`: names that a killed
    // save left beside the ROM are removed (not by the commands that only read).
    bool loadRomFile(const QString& path, bool tidy = true);
    // A ROM of the "Recent Roms" list: asks first when there is unsaved work, then loads it with
    // its remembered data folder as "Load Rom..." does. A file that is gone is said and taken
    // off the list.
    bool openRecentRom(const QString& path);
    // "Save Rom": writes the current map back into the image, then the image to the ROM file.
    bool saveRom();
    // "Save Rom As...": the same into another file; the ROM file name stays.
    bool saveRomAs();

    // Remembers the current map as the one to open with the loaded ROM next time.
    void rememberCurrentMap();
    // The map to open when the ROM is loaded at start: the one current when it was last closed,
    // else the data folder's first map (a Gold or Silver configuration names its home town);
    // empty when there is none.
    QString startMap() const;
    // Makes the start map current; false when there is none or it is refused.
    bool openStartMap();

    // The categories and the maps of a category, in the order their lists show them.
    QStringList categories() const;
    QStringList categoryMaps(const QString& category) const;
    // Makes the named map current: reads its records, loads the tile sheet, builds the tileset
    // once, draws the palette and the map. Refuses (with a message, changing nothing) a map whose
    // values do not fit the editor or whose tile sheet cannot be read.
    bool chooseMap(const QString& name);
    // Why choosing the named map would be refused for its values (size, tileset, offsets),
    // without reading its tile sheet; nullopt when they fit.
    std::optional<QString> mapProblem(const QString& name) const;
    // "Try" of the Try Map window: makes the memory at `startAddress` (hexadecimal digits) the
    // current map "Testing map", of the given size and tileset, without encounter data, by the
    // same road as a map change. An address that is not one to eight hexadecimal digits is
    // refused with the conversion message.
    bool tryMap(const QString& startAddress, int width, int height, int tileset);
    static const QString kTestingMap;
    bool hasMap() const { return hasMap_; }
    const CurrentMap& currentMap() const { return map_; }
    const MapGrid& cells() const { return cells_; }
    const BlockImageCache& blockImages() const { return blocks_; }
    const TileSheet& tileSheet() const { return sheet_; }

    // The map view's picture (64 pixels a cell) and the block palette picture (64 × 8192).
    const QImage& mapPicture() const { return mapPicture_; }
    const QImage& palettePicture() const { return palettePicture_; }
    // The palette shows block count rows of it, once a tileset has been built.
    QSize paletteSize() const { return paletteSize_; }
    bool mapTakesInput() const { return mapTakesInput_; }

    // Redraws the whole map view (the cached picture).
    void updateMap();
    // Redraws the block palette picture.
    void updateBlockPalette();

    std::int32_t selectedBlock() const { return selectedBlock_; }
    bool dragging() const { return dragging_; }
    // Mouse on the map view, in its pixels.
    void mapMouseMove(int x, int y);
    void mapMousePress(int x, int y, MouseButton button);
    void mapMouseRelease();
    // Shift+click: the cells holding the clicked cell's value that are connected to it through
    // shared edges take the chosen block; Ctrl+Shift+click: every cell of that value does. Each
    // is one step; false outside the map or when nothing changes.
    bool fillRegion(int x, int y);
    bool replaceEverywhere(int x, int y);
    // A cell of the map as the status bar names it: "X: 1 Y: 2 Block: 07 Offset: 1007".
    QString describeCell(int column, int row) const;
    // The keyboard on the map view: the arrow keys move the outlined cell (from the top-left
    // cell when none is), Space paints it as a click does (one step), and lays down floating
    // cells there; Shift+Space fills from it, Ctrl+Shift+Space replaces its value everywhere,
    // Enter picks its block as a right click does (and puts floating cells away). Shift+arrow
    // selects the cells from where the selection started to the cursor, as Alt+drag does.
    enum class CursorAction { Paint, Fill, Replace, Pick };
    void moveMapCursor(int columns, int rows);
    void actAtMapCursor(CursorAction action);
    void paintAtMapCursor() { actAtMapCursor(CursorAction::Paint); }
    void selectWithMapCursor(int columns, int rows);
    // The keyboard on the event view: the arrow keys move a cursor over the steps; Space picks
    // up the event on top there (selecting it, as a press does), the arrow keys then carry it,
    // and Space again puts it down (one step); Enter shows the selected event's dialog.
    QPoint eventCursor() const { return eventCursor_; }
    void moveEventCursor(int columns, int rows);
    void pickOrDropAtEventCursor();
    void openSelectedEvent();
    // The pointer left the map view: no cell is outlined.
    void mapMouseLeave();
    // The cell under the pointer on the map view (column, row), or nullopt.
    std::optional<QPoint> hoveredCell() const { return hoveredCell_; }

    // Alt+drag on the map view: a rectangle of cells from the press's cell to the pointer's.
    // Positions in picture pixels; outside the map they are taken to its nearest cell.
    void beginCellSelection(int x, int y);
    void extendCellSelection(int x, int y);
    bool selectingCells() const { return selectingCells_; }
    // The selected cells (columns and rows); empty when there is none.
    QRect cellSelection() const { return cellSelection_; }
    void clearCellSelection();
    // Ctrl+C: the selected cells as clipboard text, or nullopt (said in the status bar) with
    // no selection.
    std::optional<QString> copyCells();
    // Ctrl+V: the cells of a clipboard text float under the pointer, their top-left cell on the
    // pointer's cell, until a left click pastes them there (one step, cells that would fall
    // outside the map left out) or Escape or a right click cancels. A text that holds no cells
    // is said in the status bar and changes nothing.
    bool startPaste(const QString& text);
    bool pasting() const { return pasteBlock_.has_value(); }
    const CellBlock* floatingCells() const { return pasteBlock_ ? &*pasteBlock_ : nullptr; }
    // Pastes the floating cells with their top-left cell at (x, y); false outside the map.
    bool pasteAt(int x, int y);
    // Escape: the floating cells or else the selection go away.
    void cancelCellTool();

    // The zoom of the map and event views.
    ViewZoom& zoom() { return zoom_; }
    const ViewZoom& zoom() const { return zoom_; }

    // Mouse on the block palette, in its pixels.
    void paletteMousePress(int y);
    void paletteMouseMove(int y);
    // The keyboard on the palette: chooses the block `steps` blocks after (or before) the chosen
    // one, within the palette's blocks, and says which in the status bar. Returns the palette
    // row of the block now chosen, or -1 when there is no palette.
    int stepSelectedBlock(int steps);

    // The Ini editor's lists, fields and operations.
    CatalogueEditor& catalogue() { return catalogue_; }

    // The current map's events, the event view's picture and the event a press selected.
    const EventTables& events() const { return events_; }
    const QImage& eventPicture() const { return eventPicture_.picture(); }
    const QImage& eventIcon(EventKind kind) const { return eventPicture_.icon(kind); }
    EventRef selectedEvent() const { return selectedEvent_; }
    bool draggingEvent() const { return eventDragging_; }
    // Mouse on the event view, in its pixels: hover names the cell and its event; a press (not
    // with the right button) selects the event on top and starts dragging it; any release ends
    // the drag.
    void eventMouseMove(int x, int y);
    void eventMousePress(int x, int y, MouseButton button);
    void eventMouseRelease();
    // The "Events" page is shown: it shows the map as last painted.
    void showEventsPage();
    // The dialogs' edits of the selected event. Each changes byte `index` of the selected
    // record (its low 8 bits) only when the selected event is of `kind`, exists, and the byte is
    // one its dialog edits; returns whether it did.
    bool setEventByte(EventKind kind, int index, int value);
    // "Hidden Item": 7 when ticked, 0 when clear.
    bool setSignpostHiddenItem(bool hidden);
    // "Hidden": ties the person to `flag` (6 and the flag; 255 for no flag in the list) or
    // unties it (255 and 255).
    bool setPersonHidden(bool hidden, int flag);
    // The flag list, while the person is tied to a flag.
    bool setPersonFlag(int flag);
    // "Re-Build Events": replaces the current map's tables by placeholder records of the given
    // sizes, after the questions; returns whether it did.
    bool rebuildEvents(const EventCounts& counts);

    // The current map's encounter tables; the page shows them when the map's encounter table
    // address is not 0.
    const EncounterTables& encounters() const { return encounters_; }
    bool hasEncounters() const { return hasMap_ && map_.encounterAddress != 0; }
    // The slot (1 to 7) chosen in a time of day's list, 0 before the first choice; it stays
    // when another map is chosen.
    int selectedSlot(TimeOfDay time) const { return selectedSlots_[index(time)]; }
    // What the time of day's level box shows (1 to 255).
    int levelShown(TimeOfDay time) const { return levelsShown_[index(time)]; }
    // Chooses slot k of a time of day's list: its level box shows the slot's level (1 at the
    // least), and as the box reports every change of what it shows, a level of 0 becomes 1
    // when the box showed another number before.
    void chooseEncounterSlot(TimeOfDay time, int k);
    // The level box or the species box of a time of day changed: the chosen slot takes the
    // level's low 8 bits, or species index + 1. Nothing changes while no slot is chosen.
    bool setEncounterLevel(TimeOfDay time, int level);
    bool setEncounterSpecies(TimeOfDay time, int speciesIndex);
    // "Randomize": fills all 21 slots, morning to night and slot 1 to 7, each with a level and
    // then a species drawn from the ranges, pausing after each slot. Refuses a reversed range.
    struct EncounterRanges {
        int minSpecies = 1;
        int maxSpecies = 250;
        int minLevel = 20;
        int maxLevel = 70;
    };
    bool randomizeEncounters(const EncounterRanges& ranges);
    // How the randomizer pauses after a slot (nothing by default); the window lets the lists
    // repaint meanwhile.
    void setPause(std::function<void(int milliseconds)> pause) { pause_ = std::move(pause); }
    static constexpr int kRandomizerPause = 150;

    // "Make All Marts Free...".
    void makeAllMartsFree();
    // Check marks of the start menu entries in menu order, as last read from the image.
    const std::array<bool, 8>& startMenuOptions() const { return startMenuOptions_; }
    // Re-reads the check marks from the image.
    void loadStartMenuOptions();
    // A click on the start menu entry `entry` (menu order): shows a checked entry's call
    // instruction as three no-operations and the other way round.
    void toggleStartMenuOption(int entry);

    bool grid() const { return grid_; }
    // "Grid": inverts the setting, stores it and redraws.
    void toggleGrid();
    // Shows the grid or not from now on without storing it (the commands that only read).
    void showGrid(bool on);

    // "Free Memory": releases the block images of every tileset but the current one and returns
    // how many bytes they are counted as.
    int releaseBlockImages();
    void reportFreedMemory(int bytes);
    static QString freedMemoryMessage(int bytes);
    // "About...", "Read Me...".
    void showAbout();
    void openReadMe();
    // The program's own guide, opened when the data folder has none (by default ReadMe.txt
    // beside the executable).
    void setUserGuide(const QString& path) { userGuide_ = path; }
    static QString aboutText();
    // The block editor: "Block Editor..." opens it on block 0 of the current tileset ("Load
    // tileset first!" before any map); a press on its block list chooses a block, on the tile
    // sheet a tile, on the enlarged block a place for that tile; "Save" writes the block into
    // the ROM image and at once into the ROM file, and redraws the palette and the map.
    const BlockEditor& blockEditor() const { return blockEditor_; }
    QImage blockEditorPicture() const { return blockEditor_.picture(sheet_); }
    bool openBlockEditor();
    void chooseEditorBlock(int y);
    void pickSheetTile(int x, int y);
    void placeBlockTile(int x, int y);
    bool saveBlock();
    // The labels of the block editor for the pointer over its block list and its tile sheet.
    QString blockLabel(int y) const;
    QString blockOffsetLabel(int y) const;
    static QString tileLabel(int x, int y);

    // "Save Map..." and "Load Map...": the current map's cells, events and encounters in a map
    // file. Both need a map whose start offset is greater than 0 ("Huh?" otherwise).
    static const QString kMapFileFilter;
    bool saveMapFile();
    bool loadMapFile();
    // "Save Map Pic...", "Save Tileset Pic...".
    bool saveMapPicture();
    bool saveTilesetPicture();

    // "Generate Configuration from Rom...": makes the six INI files and the tile sheets of the
    // loaded Gold or Silver ROM in a folder the user chooses (asking first when it holds files
    // of others), then offers to make it the data folder.
    static const QString kGenerateTitle;
    bool generateConfiguration();
    // After a ROM file was loaded: with `followRemembered`, switches to the data folder
    // remembered for it; otherwise, or without one, when it is a Gold or Silver ROM that the data
    // folder has no map of, offers once to generate its configuration into
    // "<ROM file name>.tarnwick" beside it and to use that.
    void adoptDataFolder(const QString& romPath, bool followRemembered);
    // Reads the configuration of another folder from now on. The current map's edits go into
    // the ROM image first; then no map is current and the lists show the new catalogue.
    // Asks first when there is unsaved work; false when the user kept it (nothing changes).
    bool switchDataFolder(const QString& folder);
    // Where the data folders of ROMs are remembered (the user's settings in the program).
    void setRomFolders(RomFolders* folders) { romFolders_ = folders ? folders : &ownRomFolders_; }
    RomFolders& romFolders() { return *romFolders_; }

    // "Play Test" (F5): writes the ROM as "Save Rom" would into a temporary copy (never over the
    // ROM file) and starts the emulator on it. For a Gold or Silver ROM whose current map record
    // names its group and number, a new game in the copy starts on the map: at the step under
    // `pixel` of the map view ("Play Test From Here"), else at the map's first warp, else at
    // its centre. Otherwise the copy's start is left as it is and the status bar says why.
    static const QString kDefaultEmulator;
    static constexpr std::int64_t kSpawnOffset = 0x15319;
    bool playTest(std::optional<QPoint> pixel = std::nullopt);
    // The bytes a play test runs; `note` says where a new game starts, or why it was left.
    QByteArray playTestBytes(std::optional<QPoint> pixel, QString& note) const;
    // The emulator command: "%f" stands for the ROM copy (added at the end when absent).
    QString emulatorCommand() const;
    // "Emulator...": asks for the command and keeps it.
    bool chooseEmulator();
    // How a program is started (tests replace it); returns the system's reason on failure.
    using Launcher =
        std::function<std::optional<QString>(const QString& program, const QStringList& arguments)>;
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // The temporary copies made so far; removed when the editor goes.
    const QStringList& playTestFiles() const { return playTestFiles_; }
    void removePlayTestFiles();

    // The history of the current map: one undoable step per edit (a stroke, a drag, a field,
    // a slot, a randomizer run, a loaded map file). Emptied when another map becomes current,
    // a ROM is loaded or the event tables are rebuilt; kept by a save.
    // Read only outside: the editor alone pushes, clears and moves it, so the journal and the
    // unsaved marker follow every change.
    const QUndoStack& history() const { return history_; }
    void undo() { history_.undo(); }
    void redo() { history_.redo(); }
    // Whether the current map has edits that are not in the ROM file, or the ROM image changes
    // that are not on disk (patches, a rebuild).
    bool hasUnsavedWork() const { return !history_.isClean() || romImageChanged_; }
    // The guard before unsaved work would be dropped: with nothing unsaved, true at once;
    // otherwise asks "Save changes to the ROM?": Save saves and goes on only when that worked,
    // Discard goes on, Cancel keeps everything (false, and workKept() is emitted).
    bool confirmDropWork();
    // The crash journal of the loaded ROM, if there is one: offers to bring its edits back, or
    // sets aside one that does not belong to the ROM file as it is.
    void offerJournalRestore();
    // Writes the journal now (it is otherwise written at most once a second after an edit).
    void writeJournal();
    static constexpr int kJournalDelayMs = 1000;

Q_SIGNALS:
    // Whether there is unsaved work changed: the caption's modified marker.
    void unsavedWorkChanged(bool unsaved);
    // The guard's Cancel: the map list shows the current map again.
    void workKept();
    void romLoaded();
    // The list of recent ROMs changed.
    void recentRomsChanged();
    void statusTextChanged(const QString& text);
    void startMenuOptionsChanged();
    void gridChanged(bool on);
    // A map became current: the caption and the hint of the map view change, and that of the
    // event view too unless the map was tried.
    void mapChosen(const QString& caption, const QString& hint, bool eventViewHint);
    // "Try" was pressed: the map list loses its selection and shows this name.
    void mapTried(const QString& name);
    // Building a tileset: the progress bar runs from 0 to `maximum`.
    void progressStarted(int maximum);
    void progressAdvanced(int value);
    void progressFinished();
    // The palette picture or its shown size changed.
    void paletteChanged();
    // Part of the map picture changed (the whole picture when its size changed).
    void mapPictureChanged(const QRect& area);
    // The outlines and floating cells drawn over the map view changed.
    void mapOverlayChanged();
    // The block chosen for painting changed (a palette press or a pick).
    void selectedBlockChanged();
    // The palette should scroll so that this pixel row is at its top.
    void paletteScrollRequested(int y);
    // The event tables were read again (another map, a save, a rebuild): what the Events page
    // shows and whether it can be rebuilt may have changed.
    void eventTablesLoaded();
    // The event view's picture was redrawn.
    void eventPictureChanged();
    // A press selected this event (kind None: an empty cell).
    void eventSelected(const EventRef& event);
    // A rebuild is done; "Done!" follows.
    void eventsRebuilt();
    // The block editor opened, or its block, tiles or tileset changed.
    void blockEditorChanged();
    // The encounter tables were read for another map: the page shows them or the label.
    void encountersLoaded();
    // A slot's level or species changed (the randomizer also selects slot k of the list).
    void encounterSlotChanged(TimeOfDay time, int k);
    // A slot was chosen: its species and level boxes show it.
    void encounterSlotChosen(TimeOfDay time);
    // The data folder changed: the catalogue, the grid setting and the flag list are read anew.
    void dataFolderChanged();

private:
    void setStatusText(const QString& text);
    std::optional<QString> checkMapValues(const CurrentMap& map) const;
    // The named map as its records describe it.
    CurrentMap recordedMap(const QString& name) const;
    // Reads the block count, block table offset and tile sheet of the map's tileset number.
    void takeTilesetRecord(CurrentMap& map) const;
    // The map change from the tile sheet on, after every check.
    // `askFirst`: the guard asks, after every check, before unsaved work is dropped.
    bool makeCurrent(const CurrentMap& next, bool eventViewHint, bool askFirst);
    void loadTileset();
    void loadMap();
    void paintCell(int index);
    // Sets the cells to the chosen block as one step named `caption`.
    bool paintCells(const QList<int>& indices, const QString& caption);
    // Redraws one cell's square of the map picture.
    void drawCell(int index);
    // Makes the cell under (x, y) the cursor cell and shows it; false outside the map.
    bool pointAtCell(int x, int y);
    static size_t index(TimeOfDay time) { return static_cast<size_t>(time); }
    void loadEncounters();
    void loadEvents(bool reportShortTables);
    void updateEvents();
    // Whether the selected event exists and is of `kind`.
    bool selectedIs(EventKind kind) const;
    // Why the current map's cells cannot be written into the ROM image, or nullopt.
    std::optional<QString> checkCurrentMapFits() const;
    // The write-back steps of a save, in order: map cells, events, encounters.
    void writeBackCurrentMap();
    // After a command wrote `length` bytes straight into the ROM image at `offset`, the current
    // map's cells among them take the new bytes, so that the next save keeps the change.
    void takeRomBytes(std::int32_t offset, int length);
    bool writeRomTo(const QString& path);
    bool savePicture(const QImage& picture);
    // Writes a configuration of the loaded ROM into `folder`, asking first when the folder holds
    // files of others. Returns the summary, or nullopt when nothing was written.
    std::optional<QString> generateInto(const QString& folder);

    // The history's view of the editor: the state an edit changes, and the redraws that follow.
    class EditView : public EditContext {
    public:
        explicit EditView(Editor& editor) : editor_(editor) {}
        MapGrid& cells() override { return editor_.cells_; }
        int cellCount() const override { return static_cast<int>(editor_.map_.cellCount()); }
        EventTables& events() override { return editor_.events_; }
        EncounterTables& encounters() override { return editor_.encounters_; }
        void cellsChanged(const QList<int>& indices) override;
        void eventChanged(const EventRef& event) override;
        void encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>& slots) override;
        void mapStateChanged() override;

    private:
        Editor& editor_;
    };
    void pushEdit(std::unique_ptr<Edit> edit);
    // Empties the history and the journal: the edits it held are gone or saved.
    void clearHistory();
    // The history's index moved (undo, redo): the journal records the steps that moved it.
    void followHistoryIndex(int index);
    void noteUnsavedWork();
    // The ROM file now holds the ROM image: the base of the journal and of the unsaved state.
    void romFileWritten();
    void removeJournal();
    void setJournalAside(const QString& path, const QString& reason);
    const QByteArray& savedSha256() const;
    // Pushes an event edit when the selected record changed from `before`.
    void pushEventEdit(const QString& verb, const QByteArray& before, int mergeKey);
    // "Warp 3", "Person 1": an event as the history names it.
    static QString eventName(const EventRef& event);
    void pushEncounterEdit(const QString& caption, const QByteArray& before, int mergeKey);

    Config& config_;
    Prompter& prompter_;
    EditView editView_{*this};
    QUndoStack history_;
    int journalIndex_ = 0; // how far the journal's steps follow the history
    bool quietHistory_ = false;
    // Every step since the ROM file was last written, encoded only when the journal is written,
    // off the paint path.
    std::vector<std::unique_ptr<Edit>> journalSteps_;
    QTimer journalTimer_;
    bool romImageChanged_ = false;
    bool unsavedShown_ = false;
    QByteArray savedBytes_; // the ROM file's bytes as last read or written (shared, not copied)
    bool journalWritten_ = false; // the journal file beside the ROM is this run's own
    Journal journalOnDisk_;       // what it holds
    mutable QByteArray savedSha256_;
    struct TriedMap {
        QString address;
        int width = 0;
        int height = 0;
        int tileset = 0;
    } tried_;
    QMap<int, std::uint8_t> strokeBefore_; // the painting stroke's cells as they were
    EventRef dragEvent_;
    QByteArray dragBefore_;
    RomImage rom_;
    QString romFileName_;
    QString statusText_;
    std::array<bool, 8> startMenuOptions_{};
    bool grid_ = false;

    CurrentMap map_;
    bool hasMap_ = false;
    TileSheet sheet_;
    TileSheetCache sheets_;
    BlockImageCache blocks_;
    MapGrid cells_;
    QImage mapPicture_;
    QImage palettePicture_;
    QSize paletteSize_;
    bool mapTakesInput_ = false;
    CatalogueEditor catalogue_{config_, prompter_};
    BlockEditor blockEditor_;
    QString lastMapFile_; // offered again by "Load Map..."
    EncounterTables encounters_;
    Randomizer randomizer_;
    std::array<int, 3> selectedSlots_{};
    std::array<int, 3> levelsShown_{1, 1, 1};
    std::function<void(int)> pause_;
    EventTables events_;
    EventPicture eventPicture_;
    EventRef selectedEvent_;
    bool eventDragging_ = false;
    std::int32_t selectedBlock_ = 0;
    int cursorCell_ = 0;
    void setHoveredCell(std::optional<QPoint> cell);
    void setSelectedBlock(std::int32_t block);
    // The cell of a picture position, taken to the nearest cell of the map when outside it.
    QPoint nearestCell(int x, int y) const;
    // Selects the cells from the selection's anchor to `to` and says how many.
    void selectFromAnchorTo(QPoint to);
    // Ends the cell tools (another map, another folder).
    void resetCellTools();
    std::optional<QPoint> hoveredCell_;
    QPoint eventCursor_;
    bool selectingCells_ = false;
    QPoint selectionAnchor_;
    QRect cellSelection_;
    std::optional<CellBlock> pasteBlock_;
    ViewZoom zoom_;
    bool dragging_ = false;
    Launcher launcher_;
    QStringList playTestFiles_;
    RomFolders ownRomFolders_;
    RomFolders* romFolders_ = &ownRomFolders_;
    QString userGuide_;
};

} // namespace tarnwick
