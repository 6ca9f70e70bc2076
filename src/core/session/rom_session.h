#pragma once

#include "core/config/config.h"
#include "core/config/rom_folders.h"
#include "core/document/map_document.h"
#include "core/pictures/map_pictures.h"
#include "core/rom/event_tables.h"
#include "core/rom/rom_image.h"
#include "core/session/crash_journal.h"
#include "core/session/prompter.h"
#include "core/session/status_line.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace tarnwick {

// The loaded ROM: its image and file, the data folder it is edited with, saving, the recent
// ROMs, the question before unsaved work is dropped, and the two patches. It opens and tries
// maps: the current one is its document, drawn by its pictures, followed by its crash journal.
class RomSession : public QObject {
    Q_OBJECT
public:
    static const QString kLoadRomTitle;
    static const QString kSaveRomTitle;
    static const QString kRomFilter;
    static const QString kNoRomMessage;
    static const QString kGenerateTitle;

    RomSession(Config& config, Prompter& prompter, QObject* parent = nullptr);
    ~RomSession() override;

    Config& config() { return config_; }
    const Config& config() const { return config_; }
    Prompter& prompter() { return prompter_; }
    StatusLine& status() { return status_; }
    RomImage& rom() { return rom_; }
    const RomImage& rom() const { return rom_; }
    const QString& romFileName() const { return romFileName_; }
    bool hasRom() const { return !romFileName_.isEmpty(); }
    MapDocument& document() { return document_; }
    const MapDocument& document() const { return document_; }
    MapPictures& pictures() { return pictures_; }
    const MapPictures& pictures() const { return pictures_; }
    CrashJournal& journal() { return journal_; }

    // Where the data folders of ROMs are remembered (the user's settings in the program).
    void setRomFolders(RomFolders* folders) { romFolders_ = folders ? folders : &ownRomFolders_; }
    RomFolders& romFolders() { return *romFolders_; }
    const RomFolders& romFolders() const { return *romFolders_; }

    // "Load Rom...": asks for a file and loads it. Returns true when a ROM was loaded.
    bool loadRom();
    // Loads the named file as "Load Rom..." does after its dialog. `tidy`: names that a killed
    // save left beside the ROM are removed (not by the commands that only read).
    bool loadRomFile(const QString& path, bool tidy = true);
    // Loads the named file and takes it up as "Load Rom..." does after its dialog: its data
    // folder, and the edits a crash left in its journal.
    bool openRomFile(const QString& path);
    // A ROM of the "Recent Roms" list: asks first when there is unsaved work, then loads it with
    // its remembered data folder. A file that is gone is said and taken off the list.
    bool openRecentRom(const QString& path);
    // "Save Rom": writes the current map back into the image, then the image to the ROM file.
    bool saveRom();
    // "Save Rom As...": the same into another file; the ROM file name stays.
    bool saveRomAs();

    // Remembers the current map as the one to open with the loaded ROM next time.
    void rememberCurrentMap();
    // The map to open when the ROM is loaded at start: the one current when it was last closed,
    // else the data folder's first map; empty when there is none.
    QString startMap() const;
    bool openStartMap();
    // The categories and the maps of a category, in the order their lists show them.
    QStringList categories() const;
    QStringList categoryMaps(const QString& category) const;
    // Makes the named map current: reads its records, loads the tile sheet, builds the tileset
    // once, draws the palette and the map. Refuses (with a message, changing nothing) a map whose
    // values do not fit the editor or whose tile sheet cannot be read.
    bool chooseMap(const QString& name);
    // Why choosing the named map would be refused for its values, without reading its tile
    // sheet; nullopt when they fit.
    std::optional<QString> mapProblem(const QString& name) const;
    // "Try": makes the memory at `startAddress` (one to eight hexadecimal digits) the current
    // map "Testing map" of the given size and tileset, without encounter data.
    bool tryMap(const QString& startAddress, int width, int height, int tileset);
    struct TriedMap {
        QString address;
        int width = 0;
        int height = 0;
        int tileset = 0;
    };
    const TriedMap& triedMap() const { return tried_; }

    // Whether the current map has edits that are not in the ROM file, or the ROM image changes
    // that are not on disk (patches, a rebuild, a block).
    bool hasUnsavedWork() const { return !document_.history().isClean() || romImageChanged_; }
    // The guard before unsaved work would be dropped: with nothing unsaved, true at once;
    // otherwise asks "Save changes to the ROM?": Save saves and goes on only when that worked,
    // Discard goes on, Cancel keeps everything (false, and workKept() is emitted).
    bool confirmDropWork();
    // The ROM file's bytes as last read or written, and their SHA-256.
    const QByteArray& savedBytes() const { return savedBytes_; }
    const QByteArray& savedSha256() const;
    // `length` bytes of the image at `offset` were changed by a command, not by a step: the map
    // takes them, and the image is unsaved work that the journal keeps.
    void romBytesChanged(std::int32_t offset, int length);
    // The ranges of the image changed by commands since the file was last written (offset,
    // length), for the journal.
    const QMap<std::int32_t, int>& romChanges() const { return romChanges_; }
    // Writes the image to the ROM file as it is (the block editor's Save), and Events.ini where
    // the current map's tables lie in it; false, said, when it could not.
    bool writeImageToFile();

    // "Make All Marts Free...".
    void makeAllMartsFree();
    const std::array<bool, 8>& startMenuOptions() const { return startMenuOptions_; }
    // Why each patch cannot be made on the loaded ROM (its places hold other code), or nullopt.
    const std::optional<QString>& freeMartsProblem() const { return freeMartsProblem_; }
    const std::optional<QString>& startMenuProblem() const { return startMenuProblem_; }
    // The ROM offset of each start menu entry's call in the loaded game.
    std::int32_t startMenuOffset(int entry) const;
    void loadStartMenuOptions();
    // Shows a checked start menu entry's call instruction as three no-operations and the other
    // way round.
    void toggleStartMenuOption(int entry);

    // Settings → "Show Neighbours": the maps joined at the edges drawn around the map (on
    // unless turned off; kept in the settings).
    bool showsNeighbours() const;
    void setShowNeighbours(bool on);
    // Builds what lies around the current map for the pictures: each neighbour's cells, its
    // tileset's block images built when they are not yet.
    void updateSurroundings();

    bool grid() const { return pictures_.grid(); }
    // "Grid": inverts the setting, stores it and redraws.
    void toggleGrid();
    // Shows the grid or not from now on without storing it (the commands that only read).
    void showGrid(bool on) { pictures_.setGrid(on); }

    // "Generate Configuration from Rom...".
    bool generateConfiguration();
    // After a ROM file was loaded: with `followRemembered`, switches to the data folder
    // remembered for it; otherwise, or without one, when it is a Gold or Silver ROM that the data
    // folder has no map of, offers once to generate its configuration beside it and to use that.
    void adoptDataFolder(const QString& romPath, bool followRemembered);
    // Reads the configuration of another folder from now on. The current map's edits go into
    // the ROM image first; then no map is current. Asks first when there is unsaved work.
    bool switchDataFolder(const QString& folder);

Q_SIGNALS:
    void unsavedWorkChanged(bool unsaved);
    // The guard's Cancel: the map list shows the current map again.
    void workKept();
    void romLoaded();
    void recentRomsChanged();
    void startMenuOptionsChanged();
    void gridChanged(bool on);
    // A map became current: the caption and the hint of the map view change, and that of the
    // event view too unless the map was tried.
    void mapChosen(const QString& caption, const QString& hint, bool eventViewHint);
    // "Try" was pressed: the map list loses its selection and shows this name.
    void mapTried(const QString& name);
    // Generating a configuration: the progress bar.
    void progressStarted(int maximum);
    void progressAdvanced(int value);
    void progressFinished();
    void dataFolderChanged();

private:
    std::optional<QString> checkMapValues(const CurrentMap& map) const;
    CurrentMap recordedMap(const QString& name) const;
    void takeTilesetRecord(CurrentMap& map) const;
    // The map change after every check; `askFirst`: the guard asks before unsaved work is
    // dropped.
    bool makeCurrent(const CurrentMap& next, bool eventViewHint, bool askFirst);
    bool writeRomTo(const QString& path);
    // Writes the current map's event table location into Events.ini when it is not what the
    // file says (tables added, deleted or moved); false, said, when the file refused it.
    bool writeEventLocation();
    // The ROM file now holds the image: the base of the journal and of the unsaved state.
    void romFileWritten();
    void noteUnsavedWork();
    std::optional<QString> generateInto(const QString& folder);

    Config& config_;
    Prompter& prompter_;
    StatusLine status_;
    RomImage rom_;
    QString romFileName_;
    QByteArray savedBytes_;
    mutable QByteArray savedSha256_;
    bool romImageChanged_ = false;
    bool unsavedShown_ = false;
    QMap<std::int32_t, int> romChanges_;
    std::array<bool, 8> startMenuOptions_{};
    std::optional<QString> freeMartsProblem_;
    std::optional<QString> startMenuProblem_;
    TriedMap tried_;
    RomFolders ownRomFolders_;
    RomFolders* romFolders_ = &ownRomFolders_;
    MapDocument document_;
    MapPictures pictures_;
    CrashJournal journal_;

    friend class CrashJournal;
};

} // namespace tarnwick
