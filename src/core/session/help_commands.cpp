/*
 * Builds the texts of the About box and the freed-memory message, shows them through the prompter,
 * and opens the read-me guide.
 */
#include "core/session/help_commands.h"

#include "core/config/config.h"
#include "core/session/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarnwick {

QString aboutText() {
    return QStringLiteral("Tarnwick Version 1.4\n\nMade by the Tarnwick developers. Thanks to "
                          "Qt, GoogleTest, CMake, Ninja, GCC and Debian.");
}

void showAbout(Prompter& prompter) {
    prompter.message(QStringLiteral("About"), aboutText(), Prompter::Icon::Information,
                     Prompter::Buttons::Ok);
}

void openReadMe(Prompter& prompter, const Config& config, const QString& userGuide) {
    // A data folder made from a ROM has no guide of its own: the program's folder has one.
    const QString name = QStringLiteral("ReadMe.txt");
    const QString own = config.dataFolder().filePath(name);
    const QString program = userGuide.isEmpty()
                                ? QDir(QCoreApplication::applicationDirPath()).filePath(name)
                                : userGuide;
    // The program's guide is used only when the data folder has none and the program's exists;
    // otherwise the data folder's path is opened, even if that file is missing.
    prompter.openDocument(!QFileInfo::exists(own) && QFileInfo::exists(program) ? program : own);
}

QString freedMemoryMessage(int bytes) {
    // Megabytes are whole millions of bytes, rounded down: 2500000 gives "2500000bytes (2mb) RAM
    // Freed!".
    return QStringLiteral("%1bytes (%2mb) RAM Freed!").arg(bytes).arg(bytes / 1000000);
}

} // namespace tarnwick

namespace tarnwick {

void reportFreedMemory(Prompter& prompter, int bytes) {
    prompter.information(freedMemoryMessage(bytes));
}

} // namespace tarnwick
