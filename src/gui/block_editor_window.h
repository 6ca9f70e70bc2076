#pragma once

#include "core/workbench/workbench.h"
#include "gui/secondary_windows.h"

class QLabel;
class QScrollArea;

namespace tarnwick {

// BlockEditorForm: the tileset's blocks, the chosen block enlarged, the tile sheet, and Save.
class BlockEditorWindow : public SecondaryWindow {
    Q_OBJECT
public:
    BlockEditorWindow(Workbench& bench, QWidget* owner);

    // "Block Editor...": opens the editor on block 0 of the current tileset.
    void open();

private:
    void showBlock();
    // Sizes the tile sheet box to the sheet: 256 × 98 for 96 tiles, the whole sheet for more.
    void fitSheet();

    Workbench& bench_;
    QWidget* blocks_;
    QWidget* tile_;
    QWidget* sheet_;
    QLabel* tileLabel_;
    QLabel* blockLabel_;
    QLabel* offsetLabel_;
};

} // namespace tarnwick
