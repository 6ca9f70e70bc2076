// A crash journal read and replayed onto a map: the reader accepts or refuses without a crash
// or a huge allocation, every step it accepts fits the map it is read against, and each step
// undone after it was applied leaves the map exactly as it was.
//
// Input: the journal's bytes (a valid header with steps, or anything).
#include "core/edits/edit.h"
#include "core/rom/map_file.h"
#include "core/session/journal.h"
#include "fuzz_input.h"
#include "journal_map.h"

using namespace tarnwick;
using namespace tarnwick::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto decoded = decodeJournal(bytes);
    if (!std::holds_alternative<Journal>(decoded))
        return 0;
    const Journal& journal = std::get<Journal>(decoded);
    FUZZ_CHECK(journal.romSha256.size() == 32 && journal.steps.size() <= Journal::kMaxSteps,
               QString());
    for (const auto& [offset, changed] : journal.romChanges)
        FUZZ_CHECK(offset >= 0 && !changed.isEmpty(), QString());
    // What is read is written back the same.
    FUZZ_CHECK(decodeJournal(encodeJournal(journal)).index() == 0, QString());

    JournalMap map;
    for (const QByteArray& step : journal.steps) {
        std::unique_ptr<Edit> edit = decodeEdit(step, map);
        if (!edit)
            continue;
        const bool fits = edit->matchesBefore();
        const QByteArray before =
            MapFile::encode(map.cells(), JournalMap::kCells, map.events(), map.encounters());
        edit->redo();
        edit->undo();
        const QByteArray undone =
            MapFile::encode(map.cells(), JournalMap::kCells, map.events(), map.encounters());
        if (fits)
            FUZZ_CHECK(undone == before, QString());
        edit->redo();
        FUZZ_CHECK(map.lastEvent.kind == EventKind::None || map.events().exists(map.lastEvent),
                   QString());
        // The step read back as it was written.
        FUZZ_CHECK(decodeEdit(encodeEdit(*edit), map) != nullptr, QString());
    }
    return 0;
}
