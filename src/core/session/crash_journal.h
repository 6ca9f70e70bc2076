#pragma once

#include "core/edits/edit.h"
#include "core/session/journal.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

namespace tarnwick {

class RomSession;

// The crash journal of the loaded ROM: it follows the current map's history (and the changes of
// the image that are no step, such as the patches), writes what is unsaved beside the ROM file
// at most once a second, offers it back at the next start, and sets aside one that does not
// belong to the ROM file as it is.
class CrashJournal : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1000;

    explicit CrashJournal(RomSession& session);

    // Writes the journal now (it is otherwise written at most once a second after an edit).
    void write();
    // The journal beside the loaded ROM, if there is one: offers to bring its edits back, or
    // sets aside one that does not belong to the ROM file as it is.
    void offerRestore();
    // The unsaved work was dropped or saved: nothing is left to bring back.
    void forget();
    // The ROM file was written: a journal of this run names the file by its new bytes.
    void romFileWritten();
    // Something changed that the journal keeps: it is written soon.
    void schedule();

private:
    void followIndex(int index);
    void remove();
    void setAside(const QString& path, const QString& reason);

    RomSession& session_;
    QTimer timer_;
    int index_ = 0;        // how far the steps follow the history
    bool pushing_ = false; // a push or a clear moves the index: the journal is told otherwise
    // Every step since the ROM file was last written, encoded only when the journal is written,
    // off the paint path.
    std::vector<std::unique_ptr<Edit>> steps_;
    bool written_ = false; // the journal file beside the ROM is this run's own
    Journal onDisk_;       // what it holds
};

} // namespace tarnwick
