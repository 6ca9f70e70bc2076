#pragma once

namespace tarnwick {

class MapDocument;
class MapPictures;
class MapViewState;
class StatusLine;

// The block palette's input, in its one-column picture's pixels: a press chooses the block of
// its row, hovering names the block and its offset, and the keyboard steps through the blocks.
class PaletteChoice {
public:
    PaletteChoice(const MapDocument& document, const MapPictures& pictures, MapViewState& view,
                  StatusLine& status)
        : document_(document), pictures_(pictures), view_(view), status_(status) {}
    void press(int y);
    void hover(int y);
    // Chooses the block `steps` blocks after (or before) the chosen one, within the palette's
    // blocks, and says which. Returns the palette row of the block now chosen, or -1 when there
    // is no palette.
    int step(int steps);

private:
    const MapDocument& document_;
    const MapPictures& pictures_;
    MapViewState& view_;
    StatusLine& status_;
};

} // namespace tarnwick
