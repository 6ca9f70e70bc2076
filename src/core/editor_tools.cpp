// Help, memory and picture commands.
#include "core/bitmap_file.h"
#include "core/editor.h"
#include "core/safe_file.h"

#include <QBuffer>

namespace tarnwick {

const QString Editor::kPictureFilter =
    QStringLiteral("Device Intependent Bitmap (*.DIB)|*.DIB|PNG picture (*.png)|*.png|"
                   "All files (*.*)|*.*");

// The current map's tileset, or tileset 0 with no map, stays cached. The result is the images
// released times kImageBytes.
int Editor::releaseBlockImages() {
    const int keep = hasMap_ ? map_.tileset : 0;
    return blocks_.releaseAllExcept(keep) * BlockImageCache::kImageBytes;
}

// Megabytes are whole millions, rounded down: 999999 bytes reads as 0mb.
QString Editor::freedMemoryMessage(int bytes) {
    return QStringLiteral("%1bytes (%2mb) RAM Freed!").arg(bytes).arg(bytes / 1000000);
}

void Editor::reportFreedMemory(int bytes) {
    prompter_.information(freedMemoryMessage(bytes));
}

QString Editor::aboutText() {
    return QStringLiteral("Tarnwick Version 1.4\n\nMade by the Tarnwick developers. Thanks to "
                          "Qt, GoogleTest, CMake, Ninja, GCC and Debian.");
}

void Editor::showAbout() {
    prompter_.message(QStringLiteral("About"), aboutText(), Prompter::Icon::Information,
                      Prompter::Buttons::Ok);
}

// Always opens ReadMe.txt in the data folder, whether or not the file exists there.
void Editor::openReadMe() {
    prompter_.openDocument(config_.dataFolder().filePath(QStringLiteral("ReadMe.txt")));
}

bool Editor::savePicture(const QImage& picture) {
    // The save dialog gets no suggested file name; "DIB" is the default extension.
    const auto path = prompter_.saveFileName({QString(), kPictureFilter, QStringLiteral("DIB")});
    if (!path)
        return false;
    QByteArray bytes;
    // The PNG is encoded into bytes in memory through a QBuffer, so writeFileSafely writes it the
    // same way as a bitmap. Converting to RGB888 first leaves no alpha channel in the file.
    if (path->endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    } else {
        bytes = encodeBitmap24(picture);
    }
    if (auto problem = writeFileSafely(*path, bytes)) {
        prompter_.error(*problem);
        return false;
    }
    return true;
}

// Refuses when no map is chosen or the map picture is null, with a message naming which.
bool Editor::saveMapPicture() {
    // A bitmap or PNG file cannot hold a picture of no pixels.
    if (!hasMap_ || mapPicture_.isNull()) {
        prompter_.error(hasMap_
                            ? QStringLiteral("The map \"%1\" has no cells (its size is %2 x "
                                             "%3), so there is no picture to save.")
                                  .arg(map_.name)
                                  .arg(map_.width)
                                  .arg(map_.height)
                            : QStringLiteral("Choose a map first: there is no picture to save."));
        return false;
    }
    return savePicture(mapPicture_);
}

// Saves palettePicture_ without first checking it for null.
bool Editor::saveTilesetPicture() {
    return savePicture(palettePicture_);
}

} // namespace tarnwick
