// Play test: the ROM as it would be saved, in a temporary copy that starts a new game on the
// current map, run by the emulator the user chose.
#include "core/session/play_test.h"

#include "core/generator/game_rom.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"
#include "core/session/rom_session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tarnwick {

// The command used when none is stored or the stored one is blank; run() puts the copy's path
// where "%f" stands.
const QString PlayTest::kDefaultEmulator = QStringLiteral("mgba-qt %f");

namespace {

const QString kEmulatorKey = QStringLiteral("PlayTest/Emulator");
// Turns a map-view pixel into a step by whole division: pixel (100, 70) is step (3, 2).
constexpr int kStepPixels = 32; // a step of the map is half a block

// The launcher used unless setLauncher() gave another: nullopt when the program started, else Qt's
// error text. Standard input is the null device, so the detached emulator never reads the editor's
// input.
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

PlayTest::PlayTest(RomSession& session, QObject* parent) : QObject(parent), session_(session) {}

PlayTest::~PlayTest() {
    removeFiles();
}

QString PlayTest::emulatorCommand() const {
    const QString command = session_.romFolders().setting(kEmulatorKey).toString();
    // A blank setting falls back to the default; chooseEmulator() stores the command trimmed.
    return command.trimmed().isEmpty() ? kDefaultEmulator : command;
}

bool PlayTest::chooseEmulator() {
    const std::optional<QString> command = session_.prompter().text(
        QStringLiteral("Emulator"),
        QStringLiteral("The command that starts the emulator; %f stands for the ROM file:"),
        emulatorCommand());
    // Cancelling leaves the stored command as it was.
    if (!command)
        return false;
    session_.romFolders().setSetting(kEmulatorKey, command->trimmed());
    return true;
}

QByteArray PlayTest::bytes(std::optional<QPoint> pixel, QString& note) const {
    // The ROM image with the current map's cells, events and encounters, as a save writes it.
    const MapDocument& document = session_.document();
    RomImage image = session_.rom();
    // The current map's unsaved edits go into this image before its bytes are taken, so a play
    // test runs what a save would write.
    document.writeInto(image);
    QByteArray bytes = image.bytes();
    const CurrentMap& map = document.map();
    const EventTables& events = document.eventTables();
    // Each early return below still gives the whole ROM with its edits; only the spawn entry is
    // left alone.
    if (!document.hasMap()) {
        note = QStringLiteral("Play test: no map chosen, the game starts as usual.");
        return bytes;
    }
    const auto identity = gamerom::identify(bytes);
    if (!std::holds_alternative<gamerom::Identity>(identity)) {
        note = QStringLiteral("Play test: not Gold, Silver or Crystal, the game starts as usual.");
        return bytes;
    }
    const std::int64_t spawnOffset = std::get<gamerom::Identity>(identity).layout().spawnOffset;
    const MapRecord record = session_.config().mapRecord(map.name);
    // Group and number are written as one byte each, so only 1 to 255 are taken; the testing map
    // has no record to start on.
    if (map.name == MapDocument::kTestingMap || record.group <= 0 || record.number <= 0 ||
        record.group > 255 || record.number > 255) {
        note = QStringLiteral("Play test: no map group and number, the game starts as usual.");
        return bytes;
    }
    // In steps: two to a block each way.
    const int stepsAcross = map.width * 2;
    const int stepsDown = map.height * 2;
    // Each coordinate is also written as one byte, so a map 150 blocks wide has 300 steps across
    // but only steps 0 to 255 are accepted.
    const auto inside = [&](QPoint step) {
        return step.x() >= 0 && step.y() >= 0 && step.x() < stepsAcross && step.y() < stepsDown &&
               step.x() < 256 && step.y() < 256;
    };
    // Half of width*2 steps is width: a 10 by 8 block map starts at step (10, 8) of its 20 by 16.
    QPoint step(map.width, map.height); // the centre
    QString where = QStringLiteral("the centre");
    // Used only when the map has at least one warp.
    const EventRef warp{EventKind::Warp, 1};
    // The order of choice: a pixel inside the map, else the warp when it is inside, else the
    // centre. A pixel outside the map falls through to the warp.
    if (pixel && inside(QPoint(pixel->x() / kStepPixels, pixel->y() / kStepPixels))) {
        step = QPoint(pixel->x() / kStepPixels, pixel->y() / kStepPixels);
        where = QStringLiteral("the chosen step");
    } else if (events.count(EventKind::Warp) > 0 &&
               inside(QPoint(events.x(warp), events.y(warp)))) {
        step = QPoint(events.x(warp), events.y(warp));
        where = QStringLiteral("the first warp");
    }
    // The centre is outside when a side is 0 blocks or 256 or more; the ROM must also hold all
    // four spawn bytes.
    if (!inside(step) || bytes.size() < spawnOffset + 4) {
        note = QStringLiteral("Play test: no step to start on, the game starts as usual.");
        return bytes;
    }
    // The spawn entry is group, number, x, y, a byte each; the checks above keep every cast
    // lossless.
    const char spawn[] = {static_cast<char>(record.group), static_cast<char>(record.number),
                          static_cast<char>(step.x()), static_cast<char>(step.y())};
    // Exactly four bytes are overwritten, so the ROM keeps its size.
    bytes.replace(spawnOffset, 4, spawn, 4);
    note = QStringLiteral("Play test from %1 (x %2, y %3).").arg(where).arg(step.x()).arg(step.y());
    return bytes;
}

bool PlayTest::run(std::optional<QPoint> pixel) {
    Prompter& prompter = session_.prompter();
    if (!session_.hasRom()) {
        prompter.error(RomSession::kNoRomMessage);
        return false;
    }
    // The same fit check a save makes; nothing is written when it fails.
    if (auto problem = session_.document().checkFits(session_.rom())) {
        prompter.error(*problem);
        return false;
    }
    // The command is split into words at spaces, double quotes grouping; no shell runs it, so
    // the file name is one argument whatever it holds.
    QStringList arguments = QProcess::splitCommand(emulatorCommand());
    // An empty command leaves the program name empty and ends in the error below.
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    // A name with a slash is taken as a path and must be an executable file; a bare name is looked
    // up in the search path.
    const QString found =
        program.contains(QLatin1Char('/'))
            ? (QFileInfo(program).isExecutable() && QFileInfo(program).isFile() ? program
                                                                                : QString())
            : QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        prompter.error(QStringLiteral("The emulator cannot be started: \"%1\" was not found. Set "
                                      "the command in Settings > Emulator... (now \"%2\").")
                           .arg(program, emulatorCommand()));
        return false;
    }

    QString note;
    const QByteArray bytes = this->bytes(pixel, note);
    // QTemporaryDir replaces the XXXXXX, so each run gets its own folder.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("tarnwick-play-XXXXXX")));
    if (!folder.isValid()) {
        prompter.error(
            QStringLiteral("The play test copy cannot be made: %1").arg(folder.errorString()));
        return false;
    }
    // The detached emulator still reads the copy after this returns, so the folder must outlive
    // the QTemporaryDir; removeFiles() deletes it later, at the latest when this object is
    // destroyed.
    folder.setAutoRemove(false);
    // The copy keeps the ROM's file name, so "crystal.gbc" runs as "crystal.gbc" inside the new
    // folder.
    const QString copy = QDir(folder.path()).filePath(QFileInfo(session_.romFileName()).fileName());
    if (auto problem = writeFileSafely(copy, bytes)) {
        // Not yet in files_, so removeFiles() would never see it; it goes at once.
        QDir(folder.path()).removeRecursively();
        prompter.error(*problem);
        return false;
    }
    // Recorded before the launch, so the copy is removed later even when the emulator fails to
    // start.
    files_ << copy;

    bool named = false;
    // Every "%f" in every word is replaced: "--rom=%f" becomes "--rom=" and the copy's path. With
    // none, the path becomes the last argument.
    for (QString& argument : arguments)
        if (argument.contains(QLatin1String("%f"))) {
            argument.replace(QLatin1String("%f"), copy);
            named = true;
        }
    if (!named)
        arguments << copy;
    const Launcher launch = launcher_ ? launcher_ : Launcher(startDetached);
    if (auto problem = launch(found, arguments)) {
        prompter.error(QStringLiteral("The emulator \"%1\" could not be started: %2. Set the "
                                      "command in Settings > Emulator....")
                           .arg(program, *problem));
        return false;
    }
    // The note about the start reaches the status line only after a successful launch.
    session_.status().set(note);
    return true;
}

void PlayTest::removeFiles() {
    for (const QString& copy : std::as_const(files_)) {
        removeFile(copy);
        // rmdir removes only an empty folder, so one the emulator left other files in stays; the
        // list is cleared either way.
        QDir().rmdir(QFileInfo(copy).path());
    }
    files_.clear();
}

} // namespace tarnwick
