#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarnwick {

class RomSession;

// "Play Test" (F5): writes the ROM as "Save Rom" would into a temporary copy (never over the ROM
// file) and starts the emulator on it. For a Gold, Silver or Crystal ROM whose current map record
// names its group and number, a new game in the copy starts on the map (through the game's spawn
// table): at the step under `pixel` of
// the map view ("Play Test From Here"), else at the map's first warp, else at its centre.
// Otherwise the copy's start is left as it is and the status bar says why.
class PlayTest : public QObject {
    Q_OBJECT
public:
    static const QString kDefaultEmulator;

    explicit PlayTest(RomSession& session, QObject* parent = nullptr);
    // The temporary copies go with it.
    ~PlayTest() override;

    bool run(std::optional<QPoint> pixel = std::nullopt);
    // The bytes a play test runs; `note` says where a new game starts, or why it was left.
    QByteArray bytes(std::optional<QPoint> pixel, QString& note) const;
    // The emulator command: "%f" stands for the ROM copy (added at the end when absent).
    QString emulatorCommand() const;
    // "Emulator...": asks for the command and keeps it.
    bool chooseEmulator();
    // How a program is started (tests replace it); returns the system's reason on failure.
    using Launcher =
        std::function<std::optional<QString>(const QString& program, const QStringList& arguments)>;
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    const QStringList& files() const { return files_; }
    void removeFiles();

private:
    RomSession& session_;
    Launcher launcher_;
    QStringList files_;
};

} // namespace tarnwick
