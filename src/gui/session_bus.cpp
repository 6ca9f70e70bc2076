/*
 * Looks in the environment for a D-Bus session bus. Where none is found, it sets the attribute
 * that keeps the menu bar inside the window.
 */
#include "gui/session_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarnwick {

bool sessionBusAnnounced(const QProcessEnvironment& environment) {
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // With no runtime folder set, no socket is looked for.
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

void keepMenusInWindowWithoutSessionBus(const QProcessEnvironment& environment) {
    if (!sessionBusAnnounced(environment))
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

} // namespace tarnwick
