/*
 * Runs the editor's ROM file commands: loading, opening a recent ROM, saving, and the patches that
 * write straight into the ROM image. Loading passes the unsaved-work guard, replaces the image,
 * empties the history and takes the file's bytes as the base of the unsaved state. Saving first
 * checks that the current map lies inside the image, writes the journal, and writes the map's
 * cells, events and encounters back before writing the file. Patches copy their bytes into the
 * current map through takeRomBytes and mark the image changed. The history's signals and a
 * single-shot timer keep the journal and the unsaved marker in step.
 */
#include "core/editor/editor.h"

#include "core/pictures/large_picture.h"
#include "core/rom/native_file_name.h"
#include "core/rom/patches.h"
#include "core/rom/safe_file.h"

#include <algorithm>

namespace tarnwick {

const QString Editor::kLoadRomTitle = QStringLiteral("Select Pok\u00E9mon Gold or Silver rom");
const QString Editor::kSaveRomTitle = QStringLiteral("Save rom");
const QString Editor::kRomFilter =
    QStringLiteral("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*");
const QString Editor::kNoRomMessage =
    QStringLiteral("You haven't loaded rom! Please load rom before saving.");

Editor::Editor(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent), config_(config), prompter_(prompter),
      palettePicture_(newLargePicture(
          QSize(BlockImageCache::kBlockSize, BlockImageCache::kBlockSize * kPaletteRows))) {
    statusText_ = QStringLiteral("Click \"File/Load...\" to load rom.");
    grid_ = config_.grid();
    palettePicture_.fill(Qt::black);
    // Being single-shot, each start of the timer leads to at most one writeJournal call,
    // kJournalDelayMs later.
    journalTimer_.setSingleShot(true);
    journalTimer_.setInterval(kJournalDelayMs);
    connect(&journalTimer_, &QTimer::timeout, this, &Editor::writeJournal);
    // Moves of the history index drive the journal, and entering or leaving the clean state drives
    // the unsaved marker.
    connect(&history_, &QUndoStack::indexChanged, this, &Editor::followHistoryIndex);
    connect(&history_, &QUndoStack::cleanChanged, this, &Editor::noteUnsavedWork);
}

void Editor::setStatusText(const QString& text) {
    statusText_ = text;
    Q_EMIT statusTextChanged(text);
}

bool Editor::loadRom() {
    // The guard runs before the file dialog, so Cancel ends the command without asking for a file.
    if (!confirmDropWork())
        return false;
    const auto path = prompter_.openFileName({kLoadRomTitle, kRomFilter, QString(), QString()});
    if (!path || !loadRomFile(*path))
        return false;
    adoptDataFolder(*path, true);
    offerJournalRestore();
    return true;
}

bool Editor::openRecentRom(const QString& path) {
    // A file that is gone is reported and taken off the list before the guard asks anything.
    if (fileKind(path) != FileKind::RegularFile) {
        prompter_.error(QStringLiteral("The ROM file \"%1\" is no longer there; it was taken off "
                                       "the list of recent ROMs.")
                            .arg(displayFileName(path)));
        romFolders_->removeRecentRom(path);
        Q_EMIT recentRomsChanged();
        return false;
    }
    if (!confirmDropWork() || !loadRomFile(path))
        return false;
    adoptDataFolder(path, true);
    offerJournalRestore();
    return true;
}

bool Editor::loadRomFile(const QString& path, bool tidy) {
    if (auto problem = rom_.loadFromFile(path)) {
        prompter_.error(*problem);
        return false;
    }
    // The previous ROM's edits are gone with it (the guard asked before the dialog); the map
    // it showed is the one it opens on next time.
    rememberCurrentMap();
    // The history is emptied only after the new file has loaded, so a failed load keeps the
    // previous ROM's edits.
    clearHistory();
    romFileName_ = path;
    // A program killed in the instant its save put a file in place may have left the new
    // file's name beside it.
    if (tidy) {
        removeLeftoverTemporaries(path);
        removeLeftoverTemporaries(Journal::pathFor(path));
    }
    // The loaded bytes become the base of the unsaved state, and the previous file's hash is
    // dropped.
    savedBytes_ = rom_.bytes();
    savedSha256_.clear();
    // The image now matches the file, so only the history decides the marker that noteUnsavedWork
    // updates.
    romImageChanged_ = false;
    noteUnsavedWork();
    setStatusText(QStringLiteral("Select map."));
    romFolders_->addRecentRom(path);
    Q_EMIT recentRomsChanged();
    loadStartMenuOptions();
    Q_EMIT romLoaded();
    return true;
}

std::optional<QString> Editor::checkCurrentMapFits() const {
    // A map is refused when chosen unless it fits; a ROM loaded later may be shorter.
    if (!hasMap_ || map_.cellCount() == 0 || rom_.holds(map_.startOffset, map_.cellCount()))
        return std::nullopt;
    // Example: a map at offset 4096 of 32 by 16 cells ends at 4096 + 512 - 1 = 4607 (11FF
    // hexadecimal).
    return QStringLiteral("The ROM cannot be saved: the cells of the map \"%1\" end at offset %2 "
                          "(%3 hexadecimal), but the ROM image is only %4 bytes long. Nothing "
                          "was written; choose a map that lies inside this ROM.")
        .arg(map_.name)
        .arg(map_.endOffset())
        .arg(QString::number(map_.endOffset(), 16).toUpper())
        .arg(rom_.size());
}

void Editor::writeBackCurrentMap() {
    if (!hasMap_)
        return;
    // Cells go first, then events, which are reread without reporting short tables. Encounters are
    // written only for a map whose encounter address is above 0.
    cells_.save(rom_, map_.startOffset, static_cast<int>(map_.cellCount()));
    events_.save(rom_);
    // Read back, so that the tables in memory are what the ROM image now holds.
    loadEvents(false);
    if (map_.encounterAddress > 0)
        encounters_.save(rom_, map_.encounterAddress);
}

void Editor::takeRomBytes(std::int32_t offset, int length) {
    if (!hasMap_)
        return;
    events_.takeRomBytes(rom_, offset, length);
    encounters_.takeRomBytes(rom_, map_.encounterAddress, offset, length);
    // Only the overlap of the written range and the map's cells is copied, computed in 64 bits.
    // Example: with cells at 1000 to 1099 and 20 bytes written at 1090, first is 1090 and end is
    // 1100, so cells 90 to 99 take the new bytes and are redrawn.
    const std::int64_t first = std::max<std::int64_t>(offset, map_.startOffset);
    const std::int64_t end =
        std::min<std::int64_t>(std::int64_t{offset} + length, map_.startOffset + map_.cellCount());
    for (std::int64_t at = first; at < end; ++at) {
        const int index = static_cast<int>(at - map_.startOffset);
        // A byte the image cannot give counts as 0.
        cells_.setCell(index, rom_.byteAt(static_cast<std::int32_t>(at)).value_or(0));
        drawCell(index);
    }
}

bool Editor::writeRomTo(const QString& path) {
    // The fit check comes before every write, so a refused save changes neither the image nor the
    // journal.
    if (auto problem = checkCurrentMapFits()) {
        prompter_.error(*problem);
        return false;
    }
    // Should the program be killed while the file is written, the journal has the edits.
    writeJournal();
    writeBackCurrentMap();
    // When the file write fails, the write-back stays in the image and the history does not become
    // clean.
    if (auto problem = rom_.saveToFile(path)) {
        prompter_.error(*problem);
        return false;
    }
    // A copy elsewhere leaves the loaded file, and so the unsaved state, as it was.
    if (path == romFileName_) {
        history_.setClean();
        journalSteps_.clear();
        removeJournal();
        romFileWritten();
    }
    return true;
}

bool Editor::saveRom() {
    if (!hasRom()) {
        prompter_.error(kNoRomMessage);
        return false;
    }
    return writeRomTo(romFileName_);
}

bool Editor::saveRomAs() {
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

void Editor::makeAllMartsFree() {
    // When the image is too short for the patch, its own error text is shown and no question is
    // asked.
    if (!rom_.holds(kFreeMartsOffset, kPatchLength)) {
        prompter_.error(*applyFreeMarts(rom_));
        return;
    }
    const auto answer =
        prompter_.message(QStringLiteral("Question"),
                          QStringLiteral("Are you sure that you want make all marts free?"),
                          Prompter::Icon::Question, Prompter::Buttons::YesNo);
    // Any answer but No applies the patch.
    if (answer == Prompter::Answer::No)
        return;
    applyFreeMarts(rom_);
    // Without this, the cells in memory would overwrite the patched bytes at the next save's
    // write-back.
    takeRomBytes(kFreeMartsOffset, kPatchLength);
    // The history may still be clean, so the changed image is marked separately for
    // hasUnsavedWork.
    romImageChanged_ = true;
    noteUnsavedWork();
    prompter_.information(QStringLiteral("Done!"));
}

void Editor::loadStartMenuOptions() {
    startMenuOptions_ = readStartMenuOptions(rom_);
    Q_EMIT startMenuOptionsChanged();
}

void Editor::toggleStartMenuOption(int entry) {
    const bool shown = !startMenuOptions_[static_cast<size_t>(entry)];
    // A failed write is only reported: the map takes no bytes and nothing is marked unsaved, but
    // the marks are reread either way.
    if (auto problem = writeStartMenuOption(rom_, entry, shown))
        prompter_.error(*problem);
    else {
        takeRomBytes(kStartMenuEntries[static_cast<size_t>(entry)].offset, kPatchLength);
        romImageChanged_ = true;
        noteUnsavedWork();
    }
    loadStartMenuOptions();
}

// Unlike toggleGrid, neither stores the setting nor emits gridChanged.
void Editor::showGrid(bool on) {
    grid_ = on;
    if (mapTakesInput_) {
        updateMap();
        updateBlockPalette();
    }
}

void Editor::toggleGrid() {
    grid_ = !grid_;
    Q_EMIT gridChanged(grid_);
    // A failed store is reported, but the inverted setting stays in effect.
    if (!config_.setGrid(grid_))
        prompter_.error(config_.pokemonIni().errorString());
    if (mapTakesInput_) {
        updateMap();
        updateBlockPalette();
    }
}

} // namespace tarnwick
