#pragma once

#include <QString>

namespace tarnwick {

class MapDocument;
class MapPictures;
class Prompter;

// "Save Map Pic..." and "Save Tileset Pic...": the picture as a 24-bit bitmap or a PNG file
// chosen in a dialog.
extern const QString kPictureFilter;
bool saveMapPicture(Prompter& prompter, const MapDocument& document, const MapPictures& pictures);
bool saveTilesetPicture(Prompter& prompter, const MapPictures& pictures);

} // namespace tarnwick
