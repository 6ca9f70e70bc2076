// Help, memory and picture commands.
#include "core/editor/editor.h"
#include "core/pictures/bitmap_file.h"
#include "core/rom/map_file.h"
#include "core/rom/safe_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

namespace tarnwick {

// Pairs of description and pattern, each separated by '|'. savePicture uses this filter with "DIB"
// as the default extension.
const QString Editor::kPictureFilter =
    QStringLiteral("Device Intependent Bitmap (*.DIB)|*.DIB|PNG picture (*.png)|*.png|"
                   "All files (*.*)|*.*");

// The filter used by both saveMapFile and loadMapFile.
const QString Editor::kMapFileFilter = QStringLiteral("Maps (*.map)|*.map|All Files (*.*)|*.*");

namespace {

// Shows a bare "Huh?" box and returns false, so a command can return its result directly.
bool saysHuh(Prompter& prompter) {
    prompter.message(QString(), QStringLiteral("Huh?"), Prompter::Icon::None,
                     Prompter::Buttons::Ok);
    return false;
}

} // namespace

// Needs a chosen map with a positive start offset. The suggested file name is the map's name plus
// ".map". The file holds MapFile's encoding of the map's cells, events and encounters.
bool Editor::saveMapFile() {
    if (!hasMap_ || map_.startOffset <= 0)
        return saysHuh(prompter_);
    const auto path = prompter_.saveFileName(
        {QString(), kMapFileFilter, QStringLiteral("map"), map_.name + QStringLiteral(".map")});
    if (!path)
        return false;
    const QByteArray bytes =
        MapFile::encode(cells_, static_cast<int>(map_.cellCount()), events_, encounters_);
    if (auto problem = writeFileSafely(*path, bytes)) {
        prompter_.error(*problem);
        return false;
    }
    return true;
}

// The chosen path is remembered as lastMapFile_ even if reading it fails. At most
// MapFile::kMaxBytes are read.
bool Editor::loadMapFile() {
    if (!hasMap_ || map_.startOffset <= 0)
        return saysHuh(prompter_);
    const auto path =
        prompter_.openFileName({QString(), kMapFileFilter, QStringLiteral("map"), lastMapFile_});
    if (!path)
        return false;
    lastMapFile_ = *path;
    QByteArray bytes;
    if (auto problem =
            readRegularFile(*path, MapFile::kMaxBytes, QStringLiteral("the map file"), bytes)) {
        prompter_.error(*problem);
        return false;
    }
    // A snapshot is taken before and after decoding. An undo step is pushed only when the two
    // differ; loading the file that is already in place adds none. The step is marked as applied
    // because decode has already changed the map.
    const QByteArray before = MapStateEdit::snapshot(editView_);
    MapFile::decode(bytes, cells_, static_cast<int>(map_.cellCount()), events_, encounters_);
    updateMap();
    updateEvents();
    Q_EMIT encountersLoaded();
    const QByteArray after = MapStateEdit::snapshot(editView_);
    if (after != before)
        pushEdit(std::make_unique<MapStateEdit>(editView_, QStringLiteral("Load Map"), before,
                                                after, true));
    return true;
}

// Keeps the current map's tileset, or tileset 0 with no map. Returns the bytes freed: the number
// of images released times kImageBytes.
int Editor::releaseBlockImages() {
    const int keep = hasMap_ ? map_.tileset : 0;
    return blocks_.releaseAllExcept(keep) * BlockImageCache::kImageBytes;
}

// Megabytes are whole millions of bytes, rounded down: 2500000 gives "2500000bytes (2mb) RAM
// Freed!".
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

// The data folder's own ReadMe is preferred. The program's copy is opened only when the own one is
// missing and the program's one exists. That copy is userGuide_ if set, else ReadMe.txt beside the
// executable. Otherwise the own path is opened even if no file is there.
void Editor::openReadMe() {
    // A data folder made from a ROM has no guide of its own: the program's folder has one.
    const QString name = QStringLiteral("ReadMe.txt");
    const QString own = config_.dataFolder().filePath(name);
    const QString program = userGuide_.isEmpty()
                                ? QDir(QCoreApplication::applicationDirPath()).filePath(name)
                                : userGuide_;
    prompter_.openDocument(!QFileInfo::exists(own) && QFileInfo::exists(program) ? program : own);
}

bool Editor::savePicture(const QImage& picture) {
    const auto path =
        prompter_.saveFileName({QString(), kPictureFilter, QStringLiteral("DIB"), QString()});
    if (!path)
        return false;
    // A name ending in ".png", in any letter case, is written as PNG. Any other name gets a 24-bit
    // bitmap.
    const QByteArray bytes = path->endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                 ? encodePng(picture)
                                 : encodeBitmap24(picture);
    if (auto problem = writeFileSafely(*path, bytes)) {
        prompter_.error(*problem);
        return false;
    }
    return true;
}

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

// palettePicture_ is passed as it is; this command does not check it for null the way
// saveMapPicture does.
bool Editor::saveTilesetPicture() {
    return savePicture(palettePicture_);
}

} // namespace tarnwick
