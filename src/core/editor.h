#pragma once

#include "core/config.h"
#include "core/prompter.h"
#include "core/rom_image.h"

#include <QObject>
#include <QString>
#include <array>

namespace tarnwick {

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

    Editor(Config& config, Prompter& prompter, QObject* parent = nullptr);

    Config& config() { return config_; }
    Prompter& prompter() { return prompter_; }
    RomImage& rom() { return rom_; }
    const RomImage& rom() const { return rom_; }
    const QString& romFileName() const { return romFileName_; }
    bool hasRom() const { return !romFileName_.isEmpty(); }
    const QString& statusText() const { return statusText_; }

    // "Load Rom...": asks for a file and loads it. Returns true when a ROM was loaded.
    bool loadRom();
    // Loads the named file as "Load Rom..." does after its dialog.
    bool loadRomFile(const QString& path);
    // "Save Rom": writes the current map back into the image, then the image to the ROM file.
    bool saveRom();
    // "Save Rom As...": the same into another file; the ROM file name stays.
    bool saveRomAs();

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
    // "Grid": inverts the setting and stores it.
    void toggleGrid();

Q_SIGNALS:
    void romLoaded();
    void statusTextChanged(const QString& text);
    void startMenuOptionsChanged();
    void gridChanged(bool on);

protected:
    void setStatusText(const QString& text);

private:
    // The write-back steps of a save, in order: map cells, events, encounters.
    void writeBackCurrentMap();
    bool writeRomTo(const QString& path);

    Config& config_;
    Prompter& prompter_;
    RomImage rom_;
    QString romFileName_;
    QString statusText_;
    std::array<bool, 8> startMenuOptions_{};
    bool grid_ = false;
};

} // namespace tarnwick
