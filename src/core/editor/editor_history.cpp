// The history of edits, the unsaved state, the guard before unsaved work is dropped, and the
// crash journal that brings unsaved edits back after a crash.
#include "core/editor/editor.h"
#include "core/editor/journal.h"
#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"

#include <QCryptographicHash>
#include <QLocale>
#include <algorithm>

namespace tarnwick {

void Editor::EditView::cellsChanged(const QList<int>& indices) {
    for (const int index : indices)
        editor_.drawCell(index);
}

void Editor::EditView::eventChanged(const EventRef& event) {
    editor_.selectedEvent_ = event;
    editor_.updateEvents();
    Q_EMIT editor_.eventSelected(event);
}

void Editor::EditView::encounterSlotsChanged(const QList<std::pair<TimeOfDay, int>>& slots) {
    for (const auto& [time, k] : slots)
        Q_EMIT editor_.encounterSlotChanged(time, k);
    if (slots.isEmpty())
        return;
    // The slot that changed last is the one shown.
    const auto [time, k] = slots.last();
    editor_.selectedSlots_[index(time)] = k;
    editor_.levelsShown_[index(time)] =
        std::clamp<int>(editor_.encounters_.slot(time, k).level, 1, 255);
    Q_EMIT editor_.encounterSlotChosen(time);
}

void Editor::EditView::mapStateChanged() {
    editor_.updateMap();
    editor_.updateEvents();
    Q_EMIT editor_.encountersLoaded();
}

void Editor::pushEdit(std::unique_ptr<Edit> edit) {
    journalSteps_.push_back(edit->clone());
    quietHistory_ = true;
    history_.push(edit.release());
    quietHistory_ = false;
    journalIndex_ = history_.index();
    if (!journalTimer_.isActive())
        journalTimer_.start();
    noteUnsavedWork();
}

void Editor::followHistoryIndex(int index) {
    if (quietHistory_)
        return;
    // An undo is recorded as the step the other way round, a redo as the step itself, so that
    // the journal replays to exactly what is shown.
    for (int i = journalIndex_; i > index; --i)
        journalSteps_.push_back(static_cast<const Edit*>(history_.command(i - 1))->inverse());
    for (int i = journalIndex_; i < index; ++i)
        journalSteps_.push_back(static_cast<const Edit*>(history_.command(i))->clone());
    journalIndex_ = index;
    if (!journalTimer_.isActive())
        journalTimer_.start();
    noteUnsavedWork();
}

void Editor::clearHistory() {
    quietHistory_ = true;
    history_.clear();
    quietHistory_ = false;
    journalIndex_ = 0;
    journalSteps_.clear();
    journalTimer_.stop();
    removeJournal();
    strokeBefore_.clear();
    noteUnsavedWork();
}

void Editor::noteUnsavedWork() {
    const bool unsaved = hasUnsavedWork();
    if (unsaved == unsavedShown_)
        return;
    unsavedShown_ = unsaved;
    Q_EMIT unsavedWorkChanged(unsaved);
}

bool Editor::confirmDropWork() {
    if (!hasUnsavedWork())
        return true;
    // Should the program not live to see the answer, the journal has every step.
    writeJournal();
    switch (prompter_.message(QStringLiteral("Question"),
                              QStringLiteral("Save changes to the ROM?"), Prompter::Icon::Question,
                              Prompter::Buttons::SaveDiscardCancel)) {
    case Prompter::Answer::Save:
        if (saveRom())
            return true;
        Q_EMIT workKept();
        return false;
    case Prompter::Answer::Discard:
        journalSteps_.clear();
        journalTimer_.stop();
        removeJournal();
        return true;
    default:
        Q_EMIT workKept();
        return false;
    }
}

const QByteArray& Editor::savedSha256() const {
    if (savedSha256_.isEmpty())
        savedSha256_ = QCryptographicHash::hash(savedBytes_, QCryptographicHash::Sha256);
    return savedSha256_;
}

void Editor::removeJournal() {
    // A journal this run did not write (a crash's, not yet offered) is left for the offer.
    if (hasRom() && journalWritten_)
        removeFile(Journal::pathFor(romFileName_));
    journalWritten_ = false;
    journalOnDisk_ = Journal();
}

void Editor::romFileWritten() {
    savedBytes_ = rom_.bytes();
    savedSha256_.clear();
    romImageChanged_ = false;
    // The journal's steps stay valid on the new file (they are the current map's, which the
    // file does not hold yet), but it names the file by its bytes.
    if (journalWritten_)
        writeJournal();
    noteUnsavedWork();
}

void Editor::writeJournal() {
    journalTimer_.stop();
    if (!hasRom())
        return;
    // Back at the saved state: nothing to bring back.
    if (!hasMap_ || history_.isClean() || journalSteps_.empty()) {
        journalSteps_.clear();
        removeJournal();
        return;
    }
    Journal journal;
    journal.romSize = savedBytes_.size();
    journal.romSha256 = savedSha256();
    journal.mapName = map_.name;
    journal.tried = map_.name == kTestingMap;
    if (journal.tried) {
        journal.tryAddress = tried_.address;
        journal.tryWidth = tried_.width;
        journal.tryHeight = tried_.height;
        journal.tryTileset = tried_.tileset;
    }
    journal.written = QDateTime::currentDateTime();
    for (const auto& step : journalSteps_)
        journal.steps.append(encodeEdit(*step));
    // What the file already holds is not written again (a save writes the journal first).
    if (journalWritten_ && journal.steps == journalOnDisk_.steps &&
        journal.romSha256 == journalOnDisk_.romSha256)
        return;
    // Said in the status bar, not in a box: it is tried again after the next edit.
    if (auto problem = writeFileSafely(Journal::pathFor(romFileName_), encodeJournal(journal))) {
        setStatusText(QStringLiteral("The crash journal cannot be written: %1").arg(*problem));
        return;
    }
    journalWritten_ = true;
    journalOnDisk_ = journal;
    journalOnDisk_ = std::move(journal);
}

void Editor::setJournalAside(const QString& path, const QString& reason) {
    const QString aside = path + QStringLiteral(".set-aside-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool moved = renameFile(path, aside);
    prompter_.warning(
        QStringLiteral("The crash journal \"%1\" cannot be used: %2. %3")
            .arg(displayFileName(path), reason,
                 moved ? QStringLiteral("It was renamed to \"%1\".").arg(displayFileName(aside))
                       : QStringLiteral("It could not be renamed and stays where it is.")));
}

void Editor::offerJournalRestore() {
    if (!hasRom())
        return;
    const QString path = Journal::pathFor(romFileName_);
    if (fileKind(path) == FileKind::Missing)
        return;
    QByteArray bytes;
    if (auto problem =
            readRegularFile(path, Journal::kMaxBytes, QStringLiteral("the journal"), bytes)) {
        setJournalAside(path, *problem);
        return;
    }
    auto decoded = decodeJournal(bytes);
    if (auto* problem = std::get_if<QString>(&decoded)) {
        setJournalAside(path, *problem);
        return;
    }
    const Journal journal = std::get<Journal>(std::move(decoded));
    if (journal.romSize != savedBytes_.size() || journal.romSha256 != savedSha256()) {
        setJournalAside(path, QStringLiteral("the ROM file has changed since it was written"));
        return;
    }
    const QString when = QLocale().toString(journal.written, QLocale::ShortFormat);
    if (!prompter_.confirm(
            QStringLiteral("Question"),
            QStringLiteral("Restore the unsaved edits of %1 from %2?").arg(journal.mapName, when),
            Prompter::Icon::Question)) {
        removeFile(path);
        return;
    }
    const bool opened = journal.tried ? tryMap(journal.tryAddress, journal.tryWidth,
                                               journal.tryHeight, journal.tryTileset)
                                      : chooseMap(journal.mapName);
    if (!opened) {
        setJournalAside(path, QStringLiteral("its map %1 cannot be opened").arg(journal.mapName));
        return;
    }
    // From here on the journal is this run's: it stays on disk while its steps are replayed,
    // is rewritten with them, and goes with a save or a discard.
    journalWritten_ = true;
    int restored = 0;
    for (const QByteArray& step : journal.steps) {
        auto edit = decodeEdit(step, editView_);
        if (!edit || !edit->matchesBefore()) {
            prompter_.warning(QStringLiteral("Step %1 of the crash journal does not fit the map "
                                             "%2; the %3 steps before it were restored.")
                                  .arg(restored + 1)
                                  .arg(journal.mapName)
                                  .arg(restored));
            break;
        }
        pushEdit(std::move(edit));
        ++restored;
    }
    writeJournal();
}

} // namespace tarnwick
