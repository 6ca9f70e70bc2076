#pragma once

#include <QProcessEnvironment>

namespace tarnwick {

// Whether the environment announces a D-Bus session bus in one of the ways its clients look for
// it: an address in DBUS_SESSION_BUS_ADDRESS, or the socket "bus" in XDG_RUNTIME_DIR.
bool sessionBusAnnounced(const QProcessEnvironment& environment);

// A desktop that shows an application's menus in a menu bar of its own is reached over the
// session bus. Where none is announced, the menus stay in the window from the start, and making
// the menu bar does not first try to reach a bus to ask (a few milliseconds before the first
// frame). Called before the main window is made.
void keepMenusInWindowWithoutSessionBus(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace tarnwick
