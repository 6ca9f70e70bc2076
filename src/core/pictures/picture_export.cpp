/*
 * Saves the map picture or the palette picture to a file the user picks. The file is written as
 * PNG when the chosen name ends in .png, in any letter case, and as a 24-bit bitmap otherwise.
 * Both pictures go through savePicture, which returns false on a cancelled dialog and also on a
 * failed write, after showing the problem.
 */
#include "core/pictures/picture_export.h"

#include "core/document/map_document.h"
#include "core/pictures/bitmap_file.h"
#include "core/pictures/map_pictures.h"
#include "core/rom/safe_file.h"
#include "core/session/prompter.h"

namespace tarnwick {

// Pairs of a description and its pattern, separated by bars.
const QString kPictureFilter =
    QStringLiteral("Device Intependent Bitmap (*.DIB)|*.DIB|PNG picture (*.png)|*.png|"
                   "All files (*.*)|*.*");

namespace {

bool savePicture(Prompter& prompter, const QImage& picture) {
    const auto path =
        prompter.saveFileName({QString(), kPictureFilter, QStringLiteral("DIB"), QString()});
    // A cancelled dialog returns false with no message.
    if (!path)
        return false;
    const QByteArray bytes = path->endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                 ? encodePng(picture)
                                 : encodeBitmap24(picture);
    if (auto problem = writeFileSafely(*path, bytes)) {
        prompter.error(*problem);
        return false;
    }
    return true;
}

} // namespace

bool saveMapPicture(Prompter& prompter, const MapDocument& document, const MapPictures& pictures) {
    // A bitmap or PNG file cannot hold a picture of no pixels.
    const CurrentMap& map = document.map();
    // mapPicture draws every waiting cell first, so the saved file is complete; a map of zero
    // cells has a null picture.
    if (!document.hasMap() || pictures.mapPicture().isNull()) {
        prompter.error(document.hasMap()
                           ? QStringLiteral("The map \"%1\" has no cells (its size is %2 x %3), "
                                            "so there is no picture to save.")
                                 .arg(map.name)
                                 .arg(map.width)
                                 .arg(map.height)
                           : QStringLiteral("Choose a map first: there is no picture to save."));
        return false;
    }
    return savePicture(prompter, pictures.mapPicture());
}

bool saveTilesetPicture(Prompter& prompter, const MapPictures& pictures) {
    return savePicture(prompter, pictures.palettePicture());
}

} // namespace tarnwick
