#pragma once

#include <QByteArray>

namespace tarnwick {

class RomSession;

// Tools → "Save World Pic...": asks for a folder and writes into it what --render-world
// writes (a picture per group of connected maps at 25 percent, and world.json), drawn from
// `romBytes`: the ROM as a save would write it now, unsaved edits included. The shown map is
// left as it is. Says what was written, or why not; false when nothing was.
bool saveWorldPictures(RomSession& session, const QByteArray& romBytes);

} // namespace tarnwick
