// Play test: the ROM as it would be saved, in a temporary copy that starts a new game on the
// current map, run by the emulator the user chose.
#include "core/editor/editor.h"
#include "core/generator/gold_silver.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tarnwick {

// Default emulator command, used whenever the stored command is empty or only spaces. playTest
// replaces each "%f" in it with the play test copy's path, or appends the path as a last argument
// when no word holds "%f".
const QString Editor::kDefaultEmulator = QStringLiteral("mgba-qt %f");

namespace {

// Settings key for the emulator command. emulatorCommand reads it from romFolders_ and
// chooseEmulator writes it.
const QString kEmulatorKey = QStringLiteral("PlayTest/Emulator");
// A pixel position divided by this gives a step: pixel (70, 100) is step (2, 3).
constexpr int kStepPixels = 32; // a step of the map is half a block

// Default Launcher for playTest. It returns QProcess's error text when the program cannot be
// started, and nullopt when it can. Standard input is the null device, so the detached emulator
// never reads the editor's own input.
std::optional<QString> startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return std::nullopt;
}

} // namespace

// history_ is disconnected first, so nothing it sends during teardown reaches this editor. Then
// the copies made by playTest in this session are deleted.
Editor::~Editor() {
    history_.disconnect(this);
    removePlayTestFiles();
}

// A blank setting falls back to kDefaultEmulator. Any other setting is returned as stored;
// chooseEmulator has already trimmed it.
QString Editor::emulatorCommand() const {
    const QString command = romFolders_->setting(kEmulatorKey).toString();
    return command.trimmed().isEmpty() ? kDefaultEmulator : command;
}

// Returns false if the prompt is cancelled, and the setting is then left as it was. An empty
// answer is stored as empty, which emulatorCommand then reads as the default.
bool Editor::chooseEmulator() {
    const std::optional<QString> command = prompter_.text(
        QStringLiteral("Emulator"),
        QStringLiteral("The command that starts the emulator; %f stands for the ROM file:"),
        emulatorCommand());
    if (!command)
        return false;
    romFolders_->setSetting(kEmulatorKey, command->trimmed());
    return true;
}

// The map's cells, events and encounters are saved into image, not into rom_. Each case that
// cannot move the start position returns the bytes unpatched, with a note saying why. Otherwise
// four bytes at kSpawnOffset are set to the map's group and number and a start step.
QByteArray Editor::playTestBytes(std::optional<QPoint> pixel, QString& note) const {
    // The ROM image with the current map's cells, events and encounters, as a save writes it.
    RomImage image = rom_;
    if (hasMap_) {
        cells_.save(image, map_.startOffset, static_cast<int>(map_.cellCount()));
        events_.save(image);
        // Encounters are written only for maps that have an encounter address.
        if (map_.encounterAddress > 0)
            encounters_.save(image, map_.encounterAddress);
    }
    QByteArray bytes = image.bytes();
    if (!hasMap_) {
        note = QStringLiteral("Play test: no map chosen, the game starts as usual.");
        return bytes;
    }
    // Only a ROM that goldsilver::identify recognises gets the start position written.
    if (!std::holds_alternative<goldsilver::Identity>(goldsilver::identify(bytes))) {
        note = QStringLiteral("Play test: not Gold or Silver, the game starts as usual.");
        return bytes;
    }
    const MapRecord record = config_.mapRecord(map_.name);
    // Group and number are each written as one byte, so each must be from 1 to 255. The testing
    // map is never used as a start.
    if (map_.name == kTestingMap || record.group <= 0 || record.number <= 0 || record.group > 255 ||
        record.number > 255) {
        note = QStringLiteral("Play test: no map group and number, the game starts as usual.");
        return bytes;
    }
    // In steps: two to a block each way.
    const int stepsAcross = map_.width * 2;
    const int stepsDown = map_.height * 2;
    // A step is also refused at 256 or more, since each coordinate is written as a single byte.
    const auto inside = [&](QPoint step) {
        return step.x() >= 0 && step.y() >= 0 && step.x() < stepsAcross && step.y() < stepsDown &&
               step.x() < 256 && step.y() < 256;
    };
    // Width and height in blocks are half the steps each way, so this is the centre: a 10 x 8 map
    // starts at step (10, 8).
    QPoint step(map_.width, map_.height); // the centre
    QString where = QStringLiteral("the centre");
    // Warp number 1 is the first warp.
    const EventRef warp{EventKind::Warp, 1};
    // The clicked pixel wins if it lies on the map. Failing that, the first warp is used if it
    // lies inside. Otherwise the centre stands.
    if (pixel && inside(QPoint(pixel->x() / kStepPixels, pixel->y() / kStepPixels))) {
        step = QPoint(pixel->x() / kStepPixels, pixel->y() / kStepPixels);
        where = QStringLiteral("the chosen step");
    } else if (events_.count(EventKind::Warp) > 0 &&
               inside(QPoint(events_.x(warp), events_.y(warp)))) {
        step = QPoint(events_.x(warp), events_.y(warp));
        where = QStringLiteral("the first warp");
    }
    // The centre can still be outside. A 0 x 0 map gives step (0, 0) with no steps at all. A map
    // 128 or more blocks wide gives a centre x of 128 or more, past the 256-step limit. A ROM too
    // short to hold the four bytes is also left alone.
    if (!inside(step) || bytes.size() < kSpawnOffset + 4) {
        note = QStringLiteral("Play test: no step to start on, the game starts as usual.");
        return bytes;
    }
    // Group, map number, x and y, one byte each and in that order.
    const char spawn[] = {static_cast<char>(record.group), static_cast<char>(record.number),
                          static_cast<char>(step.x()), static_cast<char>(step.y())};
    // Overwrites four bytes in place; the ROM's size does not change.
    bytes.replace(kSpawnOffset, 4, spawn, 4);
    note = QStringLiteral("Play test from %1 (x %2, y %3).").arg(where).arg(step.x()).arg(step.y());
    return bytes;
}

// Checks run in this order: a ROM is loaded, the current map fits, and the emulator can be found.
// Only then are the copy's bytes built, written to a new temporary folder and handed to the
// emulator. Each failure shows an error and returns false. Success shows the note from
// playTestBytes as the status text.
bool Editor::playTest(std::optional<QPoint> pixel) {
    if (!hasRom()) {
        prompter_.error(kNoRomMessage);
        return false;
    }
    if (auto problem = checkCurrentMapFits()) {
        prompter_.error(*problem);
        return false;
    }
    // The command is split into words at spaces, double quotes grouping; no shell runs it, so
    // the file name is one argument whatever it holds.
    QStringList arguments = QProcess::splitCommand(emulatorCommand());
    // An empty command leaves the program empty, which is then reported as not found.
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    // A program given with a '/' must be an executable regular file at that path. A bare name is
    // searched for on the PATH.
    const QString found =
        program.contains(QLatin1Char('/'))
            ? (QFileInfo(program).isExecutable() && QFileInfo(program).isFile() ? program
                                                                                : QString())
            : QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        prompter_.error(QStringLiteral("The emulator cannot be started: \"%1\" was not found. Set "
                                       "the command in Settings > Emulator... (now \"%2\").")
                            .arg(program, emulatorCommand()));
        return false;
    }

    QString note;
    const QByteArray bytes = playTestBytes(pixel, note);
    // QTemporaryDir replaces the XXXXXX with characters that make a new folder name.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("tarnwick-play-XXXXXX")));
    if (!folder.isValid()) {
        prompter_.error(
            QStringLiteral("The play test copy cannot be made: %1").arg(folder.errorString()));
        return false;
    }
    // The emulator runs detached and reads the copy after this call returns, so the folder must
    // not be deleted when `folder` goes out of scope. removePlayTestFiles deletes it later.
    folder.setAutoRemove(false);
    // The copy keeps the ROM file's own name, inside the new folder.
    const QString copy = QDir(folder.path()).filePath(QFileInfo(romFileName_).fileName());
    if (auto problem = writeFileSafely(copy, bytes)) {
        // A copy that could not be written is not recorded, so its folder is removed here at once.
        QDir(folder.path()).removeRecursively();
        prompter_.error(*problem);
        return false;
    }
    // Recorded before launching, so the copy is still removed later even if the emulator fails to
    // start.
    playTestFiles_ << copy;

    // Every "%f" in every word becomes the copy's path. "mgba-qt %f" becomes program mgba-qt with
    // the path as its only argument.
    bool named = false;
    for (QString& argument : arguments)
        if (argument.contains(QLatin1String("%f"))) {
            argument.replace(QLatin1String("%f"), copy);
            named = true;
        }
    if (!named)
        arguments << copy;
    // A launcher_ set on the editor takes the place of startDetached.
    const Launcher launch = launcher_ ? launcher_ : Launcher(startDetached);
    if (auto problem = launch(found, arguments)) {
        prompter_.error(QStringLiteral("The emulator \"%1\" could not be started: %2. Set the "
                                       "command in Settings > Emulator....")
                            .arg(program, *problem));
        return false;
    }
    setStatusText(note);
    return true;
}

// Each copy is deleted, then its folder. QDir::rmdir removes only an empty folder, so a folder
// still holding other files stays. The list is emptied either way.
void Editor::removePlayTestFiles() {
    for (const QString& copy : std::as_const(playTestFiles_)) {
        removeFile(copy);
        QDir().rmdir(QFileInfo(copy).path());
    }
    playTestFiles_.clear();
}

} // namespace tarnwick
