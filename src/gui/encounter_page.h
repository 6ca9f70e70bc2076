#pragma once

#include "core/workbench/workbench.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace tarnwick {

// The "Wild Pokémons" page: the morning, day and night slot lists with their species and level
// boxes, and the randomizer's ranges; or the label when the map has no encounter data.
class EncounterPage : public QWidget {
    Q_OBJECT
public:
    // With `buildNow` false the page stays empty until build() or until it is first shown: the
    // program fills it once the main window is on screen.
    explicit EncounterPage(Workbench& bench, QWidget* parent = nullptr, bool buildNow = true);

    // Makes the controls and shows the current tables, the first time it is called.
    void build();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TimeControls {
        QGroupBox* group = nullptr;
        QListWidget* slots = nullptr;
        QComboBox* species = nullptr;
        QSpinBox* level = nullptr;
    };

    QGroupBox* buildTimeOfDay(TimeOfDay time, QWidget* parent);
    QGroupBox* buildRandomizer(QWidget* parent);
    TimeControls& controls(TimeOfDay time) { return times_[static_cast<size_t>(time)]; }
    void showTables();
    void showSlot(TimeOfDay time, int k);
    void showChosenSlot(TimeOfDay time);

    Workbench& bench_;
    bool built_ = false;
    QLabel* noData_ = nullptr;
    std::array<TimeControls, 3> times_;
    QGroupBox* randomize_ = nullptr;
    QSpinBox* minSpecies_ = nullptr;
    QSpinBox* maxSpecies_ = nullptr;
    QSpinBox* minLevel_ = nullptr;
    QSpinBox* maxLevel_ = nullptr;
};

// Waits `milliseconds` while the windows repaint; input waits until the end.
void pauseRepainting(int milliseconds);

} // namespace tarnwick
