/*
 * Turns pointer and key input on the one-column block palette into block choices and status-line
 * text. step goes through press and hover, so a key step chooses and names a block the same way
 * the pointer does.
 */
#include "core/view/palette_choice.h"

#include "core/document/map_document.h"
#include "core/pictures/map_pictures.h"
#include "core/rom/hex_text.h"
#include "core/session/status_line.h"
#include "core/view/map_view_state.h"

#include <algorithm>

namespace tarnwick {

void PaletteChoice::press(int y) {
    if (y < 0)
        return;
    // Rows count from 0 and blocks from 1, so any y in the first row chooses block 1.
    view_.setSelectedBlock(y / BlockImageCache::kBlockSize + 1);
}

void PaletteChoice::hover(int y) {
    if (y < 0 || y >= pictures_.paletteSize().height())
        return;
    const int row = y / BlockImageCache::kBlockSize;
    status_.set(QStringLiteral("Block: %1 Offset: %2")
                    .arg(hexText(row + 1, 2))
                    .arg(hexText(std::int64_t{document_.map().blockTableOffset} +
                                     BlockImageCache::kBlockTableEntrySize * row,
                                 1)));
}

int PaletteChoice::step(int steps) {
    const int blocks = pictures_.paletteSize().height() / BlockImageCache::kBlockSize;
    if (blocks <= 0)
        return -1;
    // Nothing chosen yet: the first step lands on the first block.
    const int selected = view_.selectedBlock();
    // With nothing chosen, a forward step of n starts from 0 and lands on block n, while a
    // backward or zero step starts at 1 - steps and lands on block 1. For example, step(3) gives
    // block 3 and step(-2) gives block 1.
    const int from = selected < 1 ? 1 - std::min(steps, 1) : selected;
    // Steps past either end stop on the first or the last block.
    const int row = std::clamp(from + steps, 1, blocks) - 1;
    press(row * BlockImageCache::kBlockSize);
    hover(row * BlockImageCache::kBlockSize);
    return row;
}

} // namespace tarnwick
