#pragma once

#include "core/blocks/block_editor.h"

#include <QImage>
#include <QObject>

namespace tarnwick {

class RomSession;

// The block editor's commands: "Block Editor..." opens it on block 0 of the current tileset
// ("Load tileset first!" before any map); a press on its block list chooses a block, on the
// tile sheet a tile, on the enlarged block a place for that tile; "Save" writes the block into
// the ROM image and at once into the ROM file, and redraws the palette and the map. An open
// editor follows the map to another tileset.
class BlockEditing : public QObject {
    Q_OBJECT
public:
    explicit BlockEditing(RomSession& session, QObject* parent = nullptr);

    const BlockEditor& blockEditor() const { return editor_; }
    QImage picture() const;
    bool open();
    void chooseBlock(int y);
    void pickSheetTile(int x, int y);
    void placeTile(int x, int y);
    bool save();
    // The labels for the pointer over its block list and its tile sheet.
    QString blockLabel(int y) const;
    QString blockOffsetLabel(int y) const;
    static QString tileLabel(int x, int y);

Q_SIGNALS:
    // It opened, or its block, tiles or tileset changed.
    void changed();

private:
    RomSession& session_;
    BlockEditor editor_;
};

} // namespace tarnwick
