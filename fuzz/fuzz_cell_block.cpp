// Cells pasted from the clipboard: any text is either refused or read as a rectangle of the size
// it names, within the limits, that writes back as text that reads the same.
//
// Input: the clipboard text (UTF-8).
#include "core/edits/cell_block.h"

#include <cstdint>
#include <cstdlib>

using namespace tarnwick;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<CellBlock> block = CellBlock::fromText(text);
    if (!block)
        return 0;
    if (block->width < 1 || block->height < 1 || block->width > CellBlock::kMaxSide ||
        block->height > CellBlock::kMaxSide ||
        block->width * block->height > CellBlock::kMaxCells ||
        block->cells.size() != block->width * block->height)
        std::abort();
    const std::optional<CellBlock> again = CellBlock::fromText(block->toText());
    if (!again || again->width != block->width || again->height != block->height ||
        again->cells != block->cells)
        std::abort();
    return 0;
}
