#pragma once

#include "core/editor/editor.h"
#include "gui/secondary_windows.h"

class QLabel;
class QScrollArea;

namespace tarnwick {

// BlockEditorForm: the tileset's blocks, the chosen block enlarged, the tile sheet, and Save.
class BlockEditorWindow : public SecondaryWindow {
    Q_OBJECT
public:
    BlockEditorWindow(Editor& editor, QWidget* owner);

    // "Block Editor...": opens the editor on block 0 of the current tileset.
    void open();

private:
    void showBlock();

    Editor& editor_;
    QWidget* blocks_;
    QWidget* tile_;
    QWidget* sheet_;
    QLabel* tileLabel_;
    QLabel* blockLabel_;
    QLabel* offsetLabel_;
};

} // namespace tarnwick
