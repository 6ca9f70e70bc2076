#include "core/session/crash_journal.h"

#include "core/rom/native_file_name.h"
#include "core/rom/safe_file.h"
#include "core/session/rom_session.h"

#include <QLocale>

namespace tarnwick {

CrashJournal::CrashJournal(RomSession& session) : session_(session) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &CrashJournal::write);
    MapDocument& document = session_.document();
    connect(&document, &MapDocument::aboutToPushEdit, this, [this](const Edit& edit) {
        steps_.push_back(edit.clone());
        pushing_ = true;
    });
    connect(&document, &MapDocument::editPushed, this, [this] {
        pushing_ = false;
        index_ = session_.document().history().index();
        schedule();
    });
    // The index moves while the steps go: nothing follows it then.
    connect(&document, &MapDocument::historyAboutToBeCleared, this, [this] { pushing_ = true; });
    connect(&document, &MapDocument::historyCleared, this, [this] {
        pushing_ = false;
        index_ = 0;
        forget();
    });
    connect(&document.undoStack(), &QUndoStack::indexChanged, this, &CrashJournal::followIndex);
}

void CrashJournal::schedule() {
    if (!timer_.isActive())
        timer_.start();
}

void CrashJournal::followIndex(int index) {
    if (pushing_ || index == index_)
        return;
    const QUndoStack& history = session_.document().history();
    // An undo is recorded as the step the other way round, a redo as the step itself, so that
    // the journal replays to exactly what is shown.
    for (int i = index_; i > index; --i)
        steps_.push_back(static_cast<const Edit*>(history.command(i - 1))->inverse());
    for (int i = index_; i < index; ++i)
        steps_.push_back(static_cast<const Edit*>(history.command(i))->clone());
    index_ = index;
    schedule();
}

void CrashJournal::forget() {
    steps_.clear();
    timer_.stop();
    remove();
}

void CrashJournal::remove() {
    // A journal this run did not write (a crash's, not yet offered) is left for the offer.
    if (session_.hasRom() && written_)
        removeFile(Journal::pathFor(session_.romFileName()));
    written_ = false;
    onDisk_ = Journal();
}

void CrashJournal::romFileWritten() {
    // The steps stay valid on the new file (they are the current map's, which the file does not
    // hold yet), but the journal names the file by its bytes.
    if (written_)
        write();
}

void CrashJournal::write() {
    timer_.stop();
    if (!session_.hasRom())
        return;
    const MapDocument& document = session_.document();
    // Back at the saved state: no step to bring back.
    if (!document.hasMap() || document.history().isClean())
        steps_.clear();
    if (steps_.empty() && session_.romChanges().isEmpty()) {
        remove();
        return;
    }
    Journal journal;
    journal.romSize = session_.savedBytes().size();
    journal.romSha256 = session_.savedSha256();
    if (!steps_.empty()) {
        journal.mapName = document.map().name;
        journal.tried = journal.mapName == MapDocument::kTestingMap;
        if (journal.tried) {
            const RomSession::TriedMap& tried = session_.triedMap();
            journal.tryAddress = tried.address;
            journal.tryWidth = tried.width;
            journal.tryHeight = tried.height;
            journal.tryTileset = tried.tileset;
        }
    }
    journal.written = QDateTime::currentDateTime();
    for (const auto& step : steps_)
        journal.steps.append(encodeEdit(*step));
    for (auto change = session_.romChanges().cbegin(); change != session_.romChanges().cend();
         ++change)
        journal.romChanges.append(
            {change.key(), session_.rom().bytes().mid(change.key(), change.value())});
    // What the file already holds is not written again (a save writes the journal first).
    if (written_ && journal.steps == onDisk_.steps && journal.romSha256 == onDisk_.romSha256 &&
        journal.romChanges == onDisk_.romChanges)
        return;
    // Said in the status bar, not in a box: it is tried again after the next edit.
    if (auto problem =
            writeFileSafely(Journal::pathFor(session_.romFileName()), encodeJournal(journal))) {
        session_.status().set(
            QStringLiteral("The crash journal cannot be written: %1").arg(*problem));
        return;
    }
    written_ = true;
    onDisk_ = std::move(journal);
}

void CrashJournal::setAside(const QString& path, const QString& reason) {
    const QString aside = path + QStringLiteral(".set-aside-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool moved = renameFile(path, aside);
    session_.prompter().warning(
        QStringLiteral("The crash journal \"%1\" cannot be used: %2. %3")
            .arg(displayFileName(path), reason,
                 moved ? QStringLiteral("It was renamed to \"%1\".").arg(displayFileName(aside))
                       : QStringLiteral("It could not be renamed and stays where it is.")));
}

void CrashJournal::offerRestore() {
    if (!session_.hasRom())
        return;
    const QString path = Journal::pathFor(session_.romFileName());
    if (fileKind(path) == FileKind::Missing)
        return;
    QByteArray bytes;
    if (auto problem =
            readRegularFile(path, Journal::kMaxBytes, QStringLiteral("the journal"), bytes)) {
        setAside(path, *problem);
        return;
    }
    auto decoded = decodeJournal(bytes);
    if (auto* problem = std::get_if<QString>(&decoded)) {
        setAside(path, *problem);
        return;
    }
    const Journal journal = std::get<Journal>(std::move(decoded));
    if (journal.romSize != session_.savedBytes().size() ||
        journal.romSha256 != session_.savedSha256()) {
        setAside(path, QStringLiteral("the ROM file has changed since it was written"));
        return;
    }
    for (const auto& [offset, changed] : journal.romChanges)
        if (!session_.rom().holds(offset, changed.size())) {
            setAside(path, QStringLiteral("it changes bytes outside the ROM image"));
            return;
        }
    const QString when = QLocale().toString(journal.written, QLocale::ShortFormat);
    const QString what =
        journal.mapName.isEmpty() ? displayFileName(session_.romFileName()) : journal.mapName;
    if (!session_.prompter().confirm(
            QStringLiteral("Question"),
            QStringLiteral("Restore the unsaved edits of %1 from %2?").arg(what, when),
            Prompter::Icon::Question)) {
        removeFile(path);
        return;
    }
    // The changes of the image outside any step first: the map is then read with them.
    for (const auto& [offset, changed] : journal.romChanges) {
        session_.rom().setPosition(offset);
        session_.rom().write(reinterpret_cast<const std::uint8_t*>(changed.constData()),
                             static_cast<int>(changed.size()));
        session_.romBytesChanged(offset, static_cast<int>(changed.size()));
    }
    if (!journal.romChanges.isEmpty())
        session_.loadStartMenuOptions();
    if (!journal.mapName.isEmpty()) {
        const bool opened = journal.tried ? session_.tryMap(journal.tryAddress, journal.tryWidth,
                                                            journal.tryHeight, journal.tryTileset)
                                          : session_.chooseMap(journal.mapName);
        if (!opened) {
            setAside(path, QStringLiteral("its map %1 cannot be opened").arg(journal.mapName));
            return;
        }
    }
    // From here on the journal is this run's: it stays on disk while its steps are replayed,
    // is rewritten with them, and goes with a save or a discard.
    written_ = true;
    MapDocument& document = session_.document();
    int restored = 0;
    for (const QByteArray& step : journal.steps) {
        auto edit = decodeEdit(step, document);
        if (!edit || !edit->matchesBefore()) {
            session_.prompter().warning(
                QStringLiteral("Step %1 of the crash journal does not fit the map %2; the %3 "
                               "steps before it were restored.")
                    .arg(restored + 1)
                    .arg(journal.mapName)
                    .arg(restored));
            break;
        }
        document.pushEdit(std::move(edit));
        ++restored;
    }
    write();
}

} // namespace tarnwick
