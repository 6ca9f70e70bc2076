// Loading and saving the ROM, the unsaved state and the patches.
#include "core/session/rom_session.h"

#include "core/rom/native_file_name.h"
#include "core/rom/patches.h"
#include "core/rom/safe_file.h"

#include <QCryptographicHash>
#include <algorithm>

namespace tarnwick {

const QString RomSession::kLoadRomTitle = QStringLiteral("Select Pok\u00E9mon Gold or Silver rom");
const QString RomSession::kSaveRomTitle = QStringLiteral("Save rom");
// In the "Description|patterns" form that FileDialogRequest describes.
const QString RomSession::kRomFilter =
    QStringLiteral("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*");
const QString RomSession::kNoRomMessage =
    QStringLiteral("You haven't loaded rom! Please load rom before saving.");

// Members are built in declaration order, so rom_ and status_ exist before pictures_ takes them,
// and document_ before pictures_ and journal_.
RomSession::RomSession(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent), config_(config), prompter_(prompter), document_(config, prompter),
      pictures_(document_, rom_, status_), journal_(*this) {
    document_.setRom(rom_);
    pictures_.setGrid(config_.grid());
    // Edits, cleared history and the undo stack's clean state each recompute whether there is
    // unsaved work.
    connect(&document_, &MapDocument::editPushed, this, &RomSession::noteUnsavedWork);
    connect(&document_, &MapDocument::historyCleared, this, &RomSession::noteUnsavedWork);
    connect(&document_.undoStack(), &QUndoStack::cleanChanged, this, &RomSession::noteUnsavedWork);
    // Cleared history, kept image changes: the journal keeps those.
    connect(&document_, &MapDocument::historyCleared, this, [this] {
        if (!romChanges_.isEmpty())
            journal_.schedule();
    });
}

RomSession::~RomSession() {
    // Cuts the undo stack's cleanChanged connection first, so that nothing it emits while the
    // members are destroyed reaches noteUnsavedWork().
    document_.undoStack().disconnect(this);
}

bool RomSession::loadRom() {
    // The guard runs before the dialog, so Cancel there keeps the current ROM without asking for a
    // file.
    if (!confirmDropWork())
        return false;
    const auto path = prompter_.openFileName({kLoadRomTitle, kRomFilter, QString(), QString()});
    return path && openRomFile(*path);
}

bool RomSession::openRomFile(const QString& path) {
    if (!loadRomFile(path))
        return false;
    adoptDataFolder(path, true);
    journal_.offerRestore();
    return true;
}

bool RomSession::openRecentRom(const QString& path) {
    // Anything but a regular file, a folder too, counts as gone.
    if (fileKind(path) != FileKind::RegularFile) {
        prompter_.error(QStringLiteral("The ROM file \"%1\" is no longer there; it was taken off "
                                       "the list of recent ROMs.")
                            .arg(displayFileName(path)));
        romFolders_->removeRecentRom(path);
        Q_EMIT recentRomsChanged();
        return false;
    }
    // The guard comes after the existence check, so a missing file is never preceded by a
    // question.
    return confirmDropWork() && openRomFile(path);
}

bool RomSession::loadRomFile(const QString& path, bool tidy) {
    // On failure nothing below runs: file name, history, saved bytes and patch state stay as they
    // were.
    if (auto problem = rom_.loadFromFile(path)) {
        prompter_.error(*problem);
        return false;
    }
    // The previous ROM's edits are gone with it (the guard asked before the dialog); the map
    // it showed is the one it opens on next time.
    rememberCurrentMap();
    romChanges_.clear();
    document_.clearHistory();
    romFileName_ = path;
    // A program killed in the instant its save put a file in place may have left the new
    // file's name beside it.
    if (tidy) {
        removeLeftoverTemporaries(path);
        removeLeftoverTemporaries(Journal::pathFor(path));
    }
    // The new baseline of unsaved work; the hash is recomputed lazily by savedSha256().
    savedBytes_ = rom_.bytes();
    savedSha256_.clear();
    romImageChanged_ = false;
    noteUnsavedWork();
    status_.set(QStringLiteral("Select map."));
    romFolders_->addRecentRom(path);
    Q_EMIT recentRomsChanged();
    // The patch state and its problems are read from the new image.
    loadStartMenuOptions();
    Q_EMIT romLoaded();
    return true;
}

bool RomSession::writeRomTo(const QString& path) {
    if (auto problem = document_.checkFits(rom_)) {
        prompter_.error(*problem);
        return false;
    }
    // Should the program be killed while the file is written, the journal has the edits.
    journal_.write();
    // Only after the journal holds the edits does the image take them.
    document_.writeBack(rom_);
    if (auto problem = rom_.saveToFile(path)) {
        prompter_.error(*problem);
        return false;
    }
    // A copy elsewhere leaves the loaded file, and so the unsaved state, as it was.
    if (path != romFileName_)
        return true;
    // The ROM file holds the tables where they lie now; Events.ini follows it.
    if (!writeEventLocation()) {
        romFileWritten();
        return false;
    }
    document_.undoStack().setClean();
    romChanges_.clear();
    journal_.forget();
    romFileWritten();
    return true;
}

bool RomSession::writeEventLocation() {
    // Without a map, or with the testing map, there is no Events.ini entry to keep.
    if (!document_.hasMap() || document_.map().name == MapDocument::kTestingMap)
        return true;
    const QString& name = document_.map().name;
    const EventLocation& location = document_.eventTables().location();
    // An unchanged location is not written again.
    if (config_.eventLocation(name) == location)
        return true;
    if (config_.setEventLocation(name, location))
        return true;
    prompter_.error(QStringLiteral("The ROM was saved, but Events.ini could not be written: %1 "
                                   "The event tables of the map \"%2\" now lie at offset %3 in the "
                                   "ROM; save again once the file can be written, or Events.ini "
                                   "keeps pointing at their old place.")
                        .arg(config_.eventsIni().errorString(), name)
                        .arg(location.warpOffset));
    return false;
}

bool RomSession::saveRom() {
    if (!hasRom()) {
        prompter_.error(kNoRomMessage);
        return false;
    }
    return writeRomTo(romFileName_);
}

bool RomSession::saveRomAs() {
    if (!hasRom()) {
        prompter_.error(kNoRomMessage);
        return false;
    }
    const auto path =
        prompter_.saveFileName({kSaveRomTitle, kRomFilter, QStringLiteral("gb"), QString()});
    if (!path)
        return false;
    return writeRomTo(*path);
}

bool RomSession::writeImageToFile() {
    if (auto problem = rom_.saveToFile(romFileName_)) {
        romImageChanged_ = true;
        noteUnsavedWork();
        prompter_.error(*problem);
        return false;
    }
    romFileWritten();
    // The image holds the current map's tables where the steps put them: Events.ini follows
    // the file, so that the two never disagree on disk.
    return writeEventLocation();
}

void RomSession::romFileWritten() {
    savedBytes_ = rom_.bytes();
    savedSha256_.clear();
    romImageChanged_ = false;
    romChanges_.clear();
    journal_.romFileWritten();
    noteUnsavedWork();
}

const QByteArray& RomSession::savedSha256() const {
    // An empty hash means stale; every place that sets savedBytes_ clears it.
    if (savedSha256_.isEmpty())
        savedSha256_ = QCryptographicHash::hash(savedBytes_, QCryptographicHash::Sha256);
    return savedSha256_;
}

void RomSession::noteUnsavedWork() {
    const bool unsaved = hasUnsavedWork();
    // Emits only when the value flips: two edits in a row emit once.
    if (unsaved == unsavedShown_)
        return;
    unsavedShown_ = unsaved;
    Q_EMIT unsavedWorkChanged(unsaved);
}

bool RomSession::confirmDropWork() {
    if (!hasUnsavedWork())
        return true;
    // Should the program not live to see the answer, the journal has every step.
    journal_.write();
    switch (prompter_.message(QStringLiteral("Question"),
                              QStringLiteral("Save changes to the ROM?"), Prompter::Icon::Question,
                              Prompter::Buttons::SaveDiscardCancel)) {
    case Prompter::Answer::Save:
        // A failed save ends as Cancel does: false, and workKept().
        if (saveRom())
            return true;
        Q_EMIT workKept();
        return false;
    case Prompter::Answer::Discard:
        // Discarded work is also dropped from the journal, so no restore is offered for it.
        journal_.forget();
        return true;
    // Cancel and a closed box both keep the work.
    default:
        Q_EMIT workKept();
        return false;
    }
}

void RomSession::romBytesChanged(std::int32_t offset, int length) {
    document_.takeRomBytes(rom_, offset, length);
    // Ranges are keyed by offset; the same offset keeps the longer length, so 3 bytes at 4096 then
    // 1 byte at 4096 keeps 3. Ranges at different offsets stay separate entries even when they
    // overlap.
    romChanges_.insert(offset, std::max(length, romChanges_.value(offset)));
    romImageChanged_ = true;
    noteUnsavedWork();
    journal_.schedule();
}

void RomSession::makeAllMartsFree() {
    // Checked before the question, so an unfit ROM is never asked about.
    if (auto problem = tarnwick::freeMartsProblem(rom_)) {
        prompter_.error(*problem + QStringLiteral(" Nothing was changed."));
        return;
    }
    const auto answer =
        prompter_.message(QStringLiteral("Question"),
                          QStringLiteral("Are you sure that you want make all marts free?"),
                          Prompter::Icon::Question, Prompter::Buttons::YesNo);
    if (answer == Prompter::Answer::No)
        return;
    if (auto problem = applyFreeMarts(rom_)) {
        prompter_.error(*problem);
        return;
    }
    // The patch's place is read from the patched image and reported as changed bytes, so the
    // journal keeps it.
    romBytesChanged(patchLayoutOf(rom_.bytes()).freeMarts.offset, kPatchLength);
    loadStartMenuOptions();
    prompter_.information(QStringLiteral("Done!"));
}

void RomSession::loadStartMenuOptions() {
    startMenuOptions_ = readStartMenuOptions(rom_);
    // Both problems are read again each time, so the menu follows the image as it is now.
    freeMartsProblem_ = tarnwick::freeMartsProblem(rom_);
    startMenuProblem_ = tarnwick::startMenuProblem(rom_);
    Q_EMIT startMenuOptionsChanged();
}

std::int32_t RomSession::startMenuOffset(int entry) const {
    // `entry` must be 0 to 7; it is not range-checked.
    return patchLayoutOf(rom_.bytes()).startMenu[static_cast<size_t>(entry)].offset;
}

void RomSession::toggleStartMenuOption(int entry) {
    // Inverts the cached state; the cache is read again from the image after success or failure.
    const bool shown = !startMenuOptions_[static_cast<size_t>(entry)];
    if (auto problem = writeStartMenuOption(rom_, entry, shown))
        prompter_.error(*problem);
    else
        romBytesChanged(startMenuOffset(entry), kPatchLength);
    loadStartMenuOptions();
}

void RomSession::toggleGrid() {
    const bool on = !pictures_.grid();
    // The grid changes for this run even when storing the setting fails.
    Q_EMIT gridChanged(on);
    if (!config_.setGrid(on))
        prompter_.error(config_.pokemonIni().errorString());
    pictures_.setGrid(on);
}

} // namespace tarnwick
