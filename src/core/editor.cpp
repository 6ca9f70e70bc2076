/*
 * Keeps the loaded ROM image and the editor's settings, and runs the file and patch commands on
 * them, asking and reporting through the Prompter. Loading replaces the image, then sets the file
 * name, the status text and the start menu marks before romLoaded is emitted. Saving writes the
 * current map's cells into the image, then writes the image to a file. Patches change the image
 * directly. The grid setting is inverted, stored in the configuration and redrawn.
 */
#include "core/editor.h"

#include "core/patches.h"

namespace tarnwick {

const QString Editor::kLoadRomTitle = QStringLiteral("Select Pok\u00E9mon Gold or Silver rom");
const QString Editor::kSaveRomTitle = QStringLiteral("Save rom");
const QString Editor::kRomFilter =
    QStringLiteral("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*");
const QString Editor::kNoRomMessage =
    QStringLiteral("You haven't loaded rom! Please load rom before saving.");

// The palette picture is one block wide and kPaletteRows blocks tall, and stays black until drawn;
// the grid starts from the stored setting.
Editor::Editor(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent), config_(config), prompter_(prompter),
      palettePicture_(BlockImageCache::kBlockSize, BlockImageCache::kBlockSize * kPaletteRows,
                      QImage::Format_RGB32) {
    statusText_ = QStringLiteral("Click \"File/Load...\" to load rom.");
    grid_ = config_.grid();
    palettePicture_.fill(Qt::black);
}

void Editor::setStatusText(const QString& text) {
    statusText_ = text;
    Q_EMIT statusTextChanged(text);
}

bool Editor::loadRom() {
    const auto path = prompter_.openFileName({kLoadRomTitle, kRomFilter, QString()});
    // A cancelled dialog gives no path, so nothing is loaded and false is returned.
    if (!path)
        return false;
    return loadRomFile(*path);
}

bool Editor::loadRomFile(const QString& path) {
    // A failed load returns before the file name, the status text or the start menu marks change.
    if (auto problem = rom_.loadFromFile(path)) {
        prompter_.error(*problem);
        return false;
    }
    romFileName_ = path;
    setStatusText(QStringLiteral("Select map."));
    loadStartMenuOptions();
    Q_EMIT romLoaded();
    return true;
}

void Editor::writeBackCurrentMap() {
    // Only the cells are written back here, at the map's start offset.
    if (hasMap_)
        cells_.save(rom_, map_.startOffset, map_.cellCount());
    // The event and encounter tables follow here.
}

bool Editor::writeRomTo(const QString& path) {
    writeBackCurrentMap();
    if (auto problem = rom_.saveToFile(path)) {
        prompter_.error(*problem);
        return false;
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
    const auto path = prompter_.saveFileName({kSaveRomTitle, kRomFilter, QStringLiteral("gb")});
    if (!path)
        return false;
    return writeRomTo(*path);
}

void Editor::makeAllMartsFree() {
    // When the ROM is too short for the patch, the patch's own error text is shown and no question
    // is asked.
    if (rom_.size() < kFreeMartsOffset + kPatchLength) {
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
    prompter_.information(QStringLiteral("Done!"));
}

void Editor::loadStartMenuOptions() {
    startMenuOptions_ = readStartMenuOptions(rom_);
    Q_EMIT startMenuOptionsChanged();
}

void Editor::toggleStartMenuOption(int entry) {
    // The new state is the inverse of the last read mark. Rereading afterwards makes the marks
    // follow the image whether or not the write worked.
    const bool shown = !startMenuOptions_[static_cast<size_t>(entry)];
    if (auto problem = writeStartMenuOption(rom_, entry, shown))
        prompter_.error(*problem);
    loadStartMenuOptions();
}

void Editor::toggleGrid() {
    grid_ = !grid_;
    Q_EMIT gridChanged(grid_);
    // A failed store is reported, but the inverted setting stays in effect.
    if (!config_.setGrid(grid_))
        prompter_.error(config_.pokemonIni().errorString());
    // The map and palette are redrawn only while the map takes input.
    if (mapTakesInput_) {
        updateMap();
        updateBlockPalette();
    }
}

} // namespace tarnwick
