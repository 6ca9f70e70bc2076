#pragma once

#include <QDir>
#include <QString>
#include <functional>

namespace tarnwick {

// "tarnwick --recover ROM": loads the ROM with the configuration of `dataFolder`, brings back
// the unsaved edits of its crash journal, as the offer at start would on Yes, and saves the ROM;
// no window, a line for what was done on `out`, problems on `error`. Returns 0 when the edits
// were saved or there was no journal, 1 when the journal could not be used or the save failed.
int recoverCommand(const QDir& dataFolder, const QString& romPath,
                   const std::function<void(const QString&)>& out,
                   const std::function<void(const QString&)>& error);

} // namespace tarnwick
