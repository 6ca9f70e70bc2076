// The data folder: generating a configuration from a Gold, Silver or Crystal ROM and switching to
// it.
#include "core/session/rom_session.h"

#include "core/config/program_folders.h"
#include "core/generator/config_generator.h"
#include "core/rom/native_file_name.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tarnwick {

const QString RomSession::kGenerateTitle = QStringLiteral("Generate Configuration from Rom");

namespace {

// The folder a ROM's own configuration goes to: "<ROM file name>.tarnwick" beside it, or in the
// user's data folder when the ROM's folder cannot be written.
QString folderBeside(const QString& romPath) {
    // A folder Qt can open, whatever bytes the ROM's own name holds.
    return displayFileName(configurationFolderFor(
        romPath, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

} // namespace

// Returns the summary to show once the folder is written, or nullopt after the user has already
// seen an error or declined. Callers therefore say nothing more on nullopt.
std::optional<QString> RomSession::generateInto(const QString& folder) {
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    // A path that does not exist yet passes. Only an existing path that is not a folder is
    // refused.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir()) {
        prompter_.error(QStringLiteral("\"%1\" is not a folder.").arg(folder));
        return std::nullopt;
    }
    // Only a folder with foreign entries asks before writing. An empty or new folder goes straight
    // on.
    if (const QStringList foreign = foreignEntries(dir); !foreign.isEmpty()) {
        const QString question =
            QStringLiteral("The folder %1 holds files that are not part of a configuration: %2.\n\n"
                           "Write the configuration into it anyway? Its INI files and tile sheets "
                           "are replaced; the other files stay.")
                .arg(QDir::toNativeSeparators(dir.path()), entryList(foreign));
        if (!prompter_.confirm(kGenerateTitle, question, Prompter::Icon::Warning))
            return std::nullopt;
    }
    // No return lies between the start and progressFinished, so the progress display closes
    // whether generation succeeds or fails.
    Q_EMIT progressStarted(100);
    auto result =
        generateConfig(rom_.bytes(), existingOptions(dir),
                       [this](int percent, const QString&) { Q_EMIT progressAdvanced(percent); });
    Q_EMIT progressFinished();
    if (auto* problem = std::get_if<QString>(&result)) {
        prompter_.error(*problem);
        return std::nullopt;
    }
    // With no error text in the result, the generated configuration is taken out of it.
    const GeneratedConfig& config = std::get<GeneratedConfig>(result);
    if (auto problem = writeGeneratedConfig(dir, config, romFileName_)) {
        prompter_.error(*problem);
        return std::nullopt;
    }
    QString summary = generatedSummary(config, dir.path());
    // Generation warnings follow the summary after a blank line, one per line.
    if (!config.warnings.isEmpty())
        summary += QStringLiteral("\n\n") + entryList(config.warnings, QStringLiteral("\n"));
    return summary;
}

// Returns false when nothing was generated: no ROM, an unidentified game, a cancelled folder
// dialog or a failed generation. Returns true once the folder is written, even if the user then
// keeps the current data folder or refuses the switch.
bool RomSession::generateConfiguration() {
    if (!hasRom()) {
        prompter_.error(QStringLiteral("Load a Pokémon Gold, Silver or Crystal rom first."));
        return false;
    }
    // The game is identified before any folder is asked for, so an unsupported ROM gets its error
    // without a dialog.
    const auto identity = gamerom::identify(rom_.bytes());
    if (auto* problem = std::get_if<QString>(&identity)) {
        prompter_.error(*problem);
        return false;
    }
    const auto folder = prompter_.folderName(kGenerateTitle, folderBeside(romFileName_));
    if (!folder)
        return false;
    const auto summary = generateInto(*folder);
    if (!summary)
        return false;
    if (prompter_.confirm(kGenerateTitle,
                          *summary + QStringLiteral("\n\nUse this folder as the data folder now?"),
                          Prompter::Icon::Question)) {
        // The folder is remembered for this ROM only after the switch succeeded. Keeping unsaved
        // work therefore leaves nothing remembered.
        if (switchDataFolder(*folder)) {
            romFolders_->remember(romFileName_, *folder);
            openStartMap();
        }
    }
    return true;
}

// With followRemembered, a folder remembered for this ROM wins outright. Otherwise the user is
// offered, once per ROM, a generated configuration when the current data folder does not fit the
// ROM's maps.
void RomSession::adoptDataFolder(const QString& romPath, bool followRemembered) {
    const QString remembered = romFolders_->folderFor(romPath);
    if (followRemembered && !remembered.isEmpty()) {
        // Switching only when the remembered folder differs avoids a needless unsaved-work
        // question and view reset.
        if (QDir(remembered) != config_.dataFolder())
            switchDataFolder(remembered);
        return;
    }
    // The offer is marked before its question is asked, so a declined offer is not repeated
    // either.
    if (romFolders_->offered(romPath))
        return;
    const auto identity = gamerom::identify(rom_.bytes());
    if (!std::holds_alternative<gamerom::Identity>(identity))
        return;
    // Only where the maps' cells lie is compared, so the maps are not named.
    const auto maps = readRomMaps(rom_.bytes(), std::get<gamerom::Identity>(identity).layout(),
                                  RomMapNames::Skip);
    // A ROM whose maps cannot be read, or whose maps the current configuration already fits, gets
    // no offer.
    if (!std::holds_alternative<RomMaps>(maps) ||
        configurationFitsRom(std::get<RomMaps>(maps), config_))
        return;
    romFolders_->rememberOffered(romPath);
    const QString target = folderBeside(romPath);
    const QString question =
        QStringLiteral("This is Pokémon %1, but the data folder %2 has no map of it.\n\nMake its "
                       "configuration from the rom in %3 and use that folder?")
            .arg(std::get<gamerom::Identity>(identity).name(),
                 QDir::toNativeSeparators(config_.dataFolder().path()),
                 QDir::toNativeSeparators(target));
    if (!prompter_.confirm(kGenerateTitle, question, Prompter::Icon::Question))
        return;
    const auto summary = generateInto(target);
    if (!summary)
        return;
    if (!switchDataFolder(target))
        return;
    romFolders_->remember(romPath, target);
    prompter_.information(*summary);
    openStartMap();
}

// Returns false only when the user keeps unsaved work, and then nothing has changed.
bool RomSession::switchDataFolder(const QString& folder) {
    if (!confirmDropWork())
        return false;
    // Painted cells, moved events and changed encounters stay in the ROM image for the next save.
    if (!document_.checkFits(rom_)) {
        // The image counts as changed only when the history held edits. The write-back stays ahead
        // of clearing the history and closing the document.
        if (!document_.history().isClean())
            romImageChanged_ = true;
        document_.writeBack(rom_);
    }
    document_.clearHistory();
    // Stored as an absolute path, so a relative folder does not depend on the working directory
    // later.
    config_.setDataFolder(QDir(QFileInfo(folder).absoluteFilePath()));
    pictures_.clear();
    document_.close();
    // The grid setting now comes from the new folder's configuration and is passed to the pictures
    // and to listeners.
    const bool grid = config_.grid();
    pictures_.setGrid(grid);
    Q_EMIT gridChanged(grid);
    // No map is open now: the title drops the map name and the status line asks for a map.
    Q_EMIT mapChosen(QStringLiteral("Tarnwick"), QString(), true);
    status_.set(QStringLiteral("Select map."));
    Q_EMIT dataFolderChanged();
    return true;
}

} // namespace tarnwick
