#include "core/world/world_export.h"

#include "core/commands/headless_commands.h"
#include "core/rom/safe_file.h"
#include "core/session/rom_session.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace tarnwick {

bool saveWorldPictures(RomSession& session, const QByteArray& romBytes) {
    Prompter& prompter = session.prompter();
    if (!session.hasRom()) {
        prompter.error(RomSession::kNoRomMessage);
        return false;
    }
    const auto folder = prompter.folderName(QStringLiteral("Save World Pic"),
                                            QFileInfo(session.romFileName()).absolutePath());
    if (!folder)
        return false;
    // The pictures are drawn by a session of their own, from a copy of the ROM as it would be
    // saved, so that the shown map and its history stay as they are.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("world.gbc"));
    if (auto problem = scratch.isValid() ? writeFileSafely(copy, romBytes)
                                         : std::optional<QString>(scratch.errorString())) {
        prompter.error(*problem);
        return false;
    }
    QStringList said;
    QStringList failed;
    const int status = renderWorldCommand(
        session.config().dataFolder(), copy, *folder, 25,
        [&said](const QString& line) { said << line; },
        [&failed](const QString& line) { failed << line; });
    if (status != 0) {
        prompter.error(failed.join(QLatin1Char('\n')));
        return false;
    }
    prompter.information(said.join(QLatin1Char('\n')));
    return true;
}

} // namespace tarnwick
