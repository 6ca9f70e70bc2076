/*
 * Holds the Ini editor's state and carries out its buttons. The state is six CatalogueList objects
 * (categories, a category's contents, maps, event entries, encounter entries and flags) plus the
 * fields the user edits. Selecting an entry loads its fields from Config, and selecting a map also
 * selects the event entry of the same name, so the map and event panels move together. Operations
 * check names with checkEntryName, write through Config at once and report refusals through
 * Prompter with the file's error text. Saves and deletes change a list only after their write
 * succeeded, and each visible change ends with the changed signal.
 */
#include "core/config/catalogue_editor.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The same case-blind order is used for sorting in fill and for insertion in add, so the two
// always agree.
bool lessIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The value of a pasted number text, or the field's minimum when it is none.
std::int32_t pastedNumber(const QString& text, std::int32_t minimum) {
    // Text that does not parse falls back to the minimum: pasting "abc" gives 1 as a width and 0
    // as a count. Nothing caps the value from above here.
    return parseIniInteger(text).value_or(minimum);
}

} // namespace

void CatalogueList::fill(const QStringList& names) {
    entries_ = names;
    // A stable sort keeps names that are equal ignoring case in their given order, so find still
    // returns the first one given.
    if (sorted_)
        std::stable_sort(entries_.begin(), entries_.end(), lessIgnoringCase);
    // A refill drops the selection because the old index may no longer point at the same entry.
    selected_ = -1;
}

void CatalogueList::add(const QString& name) {
    qsizetype at = entries_.size();
    // upper_bound puts a new name after any entries equal to it ignoring case. An unsorted list
    // appends at the end.
    if (sorted_)
        at = std::upper_bound(entries_.begin(), entries_.end(), name, lessIgnoringCase) -
             entries_.begin();
    entries_.insert(at, name);
    // An insertion at or before the selected index shifts it by one, so the selection stays on the
    // same entry.
    if (selected_ >= at)
        ++selected_;
}

void CatalogueList::removeSelected() {
    if (!hasSelection())
        return;
    entries_.removeAt(selected_);
    // Nothing stays selected after a removal; the callers that need a selection set it again.
    selected_ = -1;
}

void CatalogueList::replaceSelected(const QString& name) {
    if (hasSelection())
        entries_[selected_] = name;
}

int CatalogueList::find(const QString& name) const {
    // A linear scan, so lookups also work on the unsorted flag list.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (QString::compare(entries_[i], name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool CatalogueList::selectName(const QString& name) {
    selected_ = find(name);
    return hasSelection();
}

CatalogueEditor::CatalogueEditor(Config& config, Prompter& prompter, QObject* parent)
    : QObject(parent), config_(config), prompter_(prompter) {
    // The start address field starts as "0", which passes newMapRecord's hex check.
    map.startAddress = QStringLiteral("0");
}

bool CatalogueEditor::refuseName(const QString& name, const QString& what) {
    // checkEntryName returns a message when the name cannot be stored. A true result here tells
    // the caller to stop.
    if (const auto problem = checkEntryName(name, what)) {
        prompter_.error(*problem);
        return true;
    }
    return false;
}

bool CatalogueEditor::reportWrite(bool written, const IniFile& file) {
    if (!written)
        prompter_.error(file.errorString());
    return written;
}

void CatalogueEditor::open(const QStringList& flagList) {
    categories_.fill(config_.categories());
    // The first category is selected and its contents loaded only when there is at least one
    // category. With none, the contents list keeps what it held.
    if (!categories_.entries().isEmpty()) {
        categories_.select(0);
        selectCategory(0);
    }
    // Each fill clears that list's selection.
    maps_.fill(config_.mapNames());
    events_.fill(config_.eventEntryNames());
    encounters_.fill(config_.encounterEntryNames());
    flags_.fill(flagList);
    Q_EMIT changed();
}

void CatalogueEditor::selectCategory(int index) {
    categories_.select(index);
    if (!categories_.hasSelection())
        return;
    categoryName = categories_.selectedText();
    contents_.fill(config_.categoryMaps(categoryName));
    Q_EMIT changed();
}

void CatalogueEditor::newCategory() {
    // The files keep names without their blanks; so do the lists.
    categoryName = entryName(categoryName);
    // After trimming, blanks and tabs at the ends no longer count, and find ignores case, so "
    // Town " collides with "town". newCategory only adds to the list and writes no file.
    if (categories_.find(categoryName) >= 0) {
        prompter_.error(QStringLiteral("Category %1 already exits.").arg(categoryName));
        return;
    }
    if (refuseName(categoryName, QStringLiteral("category")))
        return;
    categories_.add(categoryName);
    Q_EMIT changed();
}

void CatalogueEditor::saveCategory() {
    categoryName = entryName(categoryName);
    if (!categories_.hasSelection() || refuseName(categoryName, QStringLiteral("category")))
        return;
    // Config::saveCategory replaces the selected section with one named categoryName that holds
    // the contents as keys 1 to N. A rename and the contents therefore go out as one write.
    if (!reportWrite(
            config_.saveCategory(categories_.selectedText(), categoryName, contents_.entries()),
            config_.mainIni()))
        return;
    categories_.replaceSelected(categoryName);
    Q_EMIT changed();
}

void CatalogueEditor::deleteCategory() {
    if (!categories_.hasSelection() ||
        !reportWrite(config_.deleteCategory(categories_.selectedText()), config_.mainIni()))
        return;
    categories_.removeSelected();
    Q_EMIT changed();
}

void CatalogueEditor::addContent() {
    if (!maps_.hasSelection())
        return;
    // The map list's selected name is added at its sorted place. A name already present is added
    // again.
    contents_.add(maps_.selectedText());
    Q_EMIT changed();
}

void CatalogueEditor::removeContent() {
    if (!contents_.hasSelection())
        return;
    contents_.removeSelected();
    Q_EMIT changed();
}

void CatalogueEditor::selectContent(int index) {
    contents_.select(index);
    if (!contents_.hasSelection())
        return;
    // The map list jumps to the entry only when a map of that name exists. Otherwise the map
    // fields keep their previous values.
    if (maps_.selectName(contents_.selectedText()))
        selectMap(maps_.selected());
    Q_EMIT changed();
}

void CatalogueEditor::selectMap(int index) {
    maps_.select(index);
    if (!maps_.hasSelection())
        return;
    // mapFields clamps the size and tileset fields, while the end label below uses the raw start
    // offset from the record.
    map = config_.mapFields(maps_.selectedText());
    const std::int64_t start = config_.mapRecord(map.name).startOffset;
    // End = start + width × height − 1, computed in 64 bits and then wrapped to 32 bits for
    // hexForm. Example: start 0x100, width 20 and height 15 give 0x100 + 300 − 1 = 0x22B.
    endLabel = QStringLiteral("End Offset: ") +
               hexForm(static_cast<std::int32_t>(
                   static_cast<std::uint32_t>(start + std::int64_t{map.width} * map.height - 1)));
    // A map that has an event entry enables only Save and Delete in the events panel. A map
    // without one enables only >>New.
    const bool hasEvents = events_.selectName(map.name);
    newEventEnabled = !hasEvents;
    saveEventEnabled = hasEvents;
    deleteEventEnabled = hasEvents;
    if (hasEvents)
        selectEvent(events_.selected());
    Q_EMIT changed();
}

bool CatalogueEditor::saveMapRecord() {
    // The section under the selected name is rewritten under map.name, so this is also how a map
    // is renamed.
    if (!reportWrite(config_.saveMapRecord(maps_.selectedText(), map), config_.mapsIni()))
        return false;
    maps_.replaceSelected(map.name);
    return true;
}

void CatalogueEditor::saveMap() {
    map.name = entryName(map.name);
    if (!maps_.hasSelection() || refuseName(map.name, QStringLiteral("map")))
        return;
    // The event entry follows the map to its new name (its "Delete", ">>New" and "Save" as one
    // write), and the record is written after it. The first write refused ends the operation,
    // with the files and the lists as they were.
    const QString oldName = maps_.selectedText();
    const bool hasEvents = events_.selectName(oldName);
    QList<std::pair<QString, QString>> oldEvents;
    if (hasEvents) {
        // The old entry's raw key and value pairs are kept so that it can be put back if the
        // record write then fails.
        oldEvents = config_.eventEntryText(oldName);
        if (!reportWrite(config_.moveEventEntry(oldName, map.name, event), config_.eventsIni())) {
            Q_EMIT changed();
            return;
        }
    }
    // When the record write is refused, the event entry is put back under the old name with its
    // old text before returning.
    if (!reportWrite(config_.saveMapRecord(oldName, map), config_.mapsIni())) {
        if (hasEvents)
            config_.restoreEventEntry(map.name, oldName, oldEvents);
        Q_EMIT changed();
        return;
    }
    if (hasEvents) {
        // A remove followed by an add, rather than a replace, puts the renamed entry at its sorted
        // place. It is then selected again by name.
        events_.removeSelected();
        events_.add(map.name);
        events_.selectName(map.name);
    }
    maps_.replaceSelected(map.name);
    Q_EMIT changed();
}

void CatalogueEditor::newMap() {
    map.name = entryName(map.name);
    if (maps_.find(map.name) >= 0) {
        prompter_.error(QStringLiteral("Map %1 already exits.").arg(map.name));
        return;
    }
    if (refuseName(map.name, QStringLiteral("map")))
        return;
    maps_.add(map.name);
    Q_EMIT changed();
    // newMapRecord requires the start address to be one to eight hex digits and writes the five
    // shown keys. A refusal comes back as its message.
    if (const auto problem = config_.newMapRecord(map)) {
        prompter_.error(*problem);
        return;
    }
    // The new map becomes selected only after the record was written; pasteLines relies on that
    // selection to tell success.
    maps_.selectName(map.name);
    Q_EMIT changed();
}

void CatalogueEditor::deleteMap() {
    if (!maps_.hasSelection())
        return;
    const QString name = maps_.selectedText();
    // Deleting needs the user's confirmation first and then a successful write.
    if (!prompter_.confirm(QStringLiteral("Question"),
                           QStringLiteral("Are you sure that you want to delete map %1?").arg(name),
                           Prompter::Icon::None) ||
        !reportWrite(config_.deleteMapRecord(name), config_.mapsIni()))
        return;
    maps_.removeSelected();
    // Only the list selection moves to the first map, and the fields are not reloaded. On an empty
    // list select(0) leaves nothing selected.
    maps_.select(0);
    Q_EMIT changed();
}

void CatalogueEditor::selectEvent(int index) {
    events_.select(index);
    if (!events_.hasSelection())
        return;
    // eventFields clamps the counts to 0 to 255 and shows the offsets as uppercase hex.
    event = config_.eventFields(events_.selectedText());
    newEventEnabled = false;
    saveEventEnabled = true;
    deleteEventEnabled = true;
    Q_EMIT changed();
}

void CatalogueEditor::newEvent() {
    // The entry is named after the current map field and only added to the list. saveEvent writes
    // it.
    events_.add(map.name);
    events_.selectName(map.name);
    Q_EMIT changed();
}

void CatalogueEditor::saveEvent() {
    if (!events_.hasSelection() || refuseName(events_.selectedText(), QStringLiteral("map")))
        return;
    // The event fields go to the selected entry's section. The list is the same whether or not the
    // write was accepted.
    reportWrite(config_.saveEventEntry(events_.selectedText(), event), config_.eventsIni());
}

void CatalogueEditor::deleteEvent() {
    if (!events_.hasSelection() ||
        !reportWrite(config_.deleteEventEntry(events_.selectedText()), config_.eventsIni()))
        return;
    events_.removeSelected();
    Q_EMIT changed();
}

void CatalogueEditor::selectEncounter(int index) {
    encounters_.select(index);
    if (!encounters_.hasSelection())
        return;
    // The stored start offset is shown as uppercase hex without "$"; saveEncounterEntry adds the
    // "$" back.
    encounterAddress = config_.encounterAddressText(encounters_.selectedText());
    Q_EMIT changed();
}

void CatalogueEditor::newEncounter() {
    if (!maps_.hasSelection())
        return;
    // Only the list changes here; saveEncounter writes the entry.
    encounters_.add(maps_.selectedText());
    Q_EMIT changed();
}

void CatalogueEditor::saveEncounter() {
    if (encounters_.hasSelection())
        reportWrite(config_.saveEncounterEntry(encounters_.selectedText(), encounterAddress),
                    config_.pokemonIni());
}

void CatalogueEditor::deleteEncounter() {
    if (!encounters_.hasSelection() ||
        !reportWrite(config_.deleteEncounterEntry(encounters_.selectedText()),
                     config_.pokemonIni()))
        return;
    encounters_.removeSelected();
    Q_EMIT changed();
}

void CatalogueEditor::selectFlag(int index) {
    flags_.select(index);
    if (!flags_.hasSelection())
        return;
    // Only a different text is passed on, so selecting a flag again does not rewrite HideShow.
    if (flagDescription != flags_.selectedText())
        changeFlagDescription(flags_.selectedText());
    Q_EMIT changed();
}

void CatalogueEditor::changeFlagDescription(const QString& text) {
    flagDescription = text;
    if (!flags_.hasSelection())
        return;
    flags_.replaceSelected(text);
    // The flag is stored under its index as the key. flagsChanged is sent only when that write
    // succeeded.
    if (!reportWrite(config_.setFlagDescription(flags_.selected(), text), config_.hideShowIni()))
        return;
    Q_EMIT flagsChanged(flags_.entries());
    Q_EMIT changed();
}

QString CatalogueEditor::copy() {
    // The clipboard carries events only when an event entry named like the map field exists. The
    // event fields used are the ones last loaded; this selection does not reload them.
    events_.selectName(map.name);
    Q_EMIT changed();
    return clipboardText(map,
                         events_.hasSelection() ? std::optional<EventFields>(event) : std::nullopt);
}

void CatalogueEditor::paste(const QString& text) {
    const QStringList lines = clipboardLines(text);
    // The first line must equal kClipboardFirstLine exactly. Anything else is refused before any
    // field changes.
    if (lines.isEmpty() || lines[0] != kClipboardFirstLine) {
        prompter_.error(QStringLiteral("Clipboard does not contain valid map data."));
        return;
    }
    // Pasted text is data: a name a section cannot carry is refused before anything changes.
    if (lines.size() >= 2 && refuseName(lines[1], QStringLiteral("map")))
        return;
    pasteLines(lines);
    // However early the text ends, the fields show at once what it set, so that a "New" or a
    // "Save" afterwards writes what the user sees.
    Q_EMIT changed();
}

void CatalogueEditor::pasteLines(const QStringList& lines) {
    // Each step needs its line; a text that ends sooner ends the paste there.
    const auto line = [&lines](int number) -> const QString* {
        // Lines are numbered from 1, as in clipboardText's layout, and a missing line gives
        // nullptr. Example: a four-line text sets the name, the start address and the width, then
        // stops.
        return number <= lines.size() ? &lines[number - 1] : nullptr;
    };
    if (!line(2))
        return;
    // The map list moves to the trimmed name. That selection decides below whether newMap runs or
    // a replace is asked for.
    map.name = entryName(*line(2));
    maps_.selectName(map.name);
    Q_EMIT changed();
    if (!line(3))
        return;
    // The start address is kept as text here; only newMap checks it.
    map.startAddress = *line(3);
    if (!line(4))
        return;
    map.width = pastedNumber(*line(4), 1);
    if (!line(5))
        return;
    map.height = pastedNumber(*line(5), 1);
    if (!line(6))
        return;
    map.tileset = pastedNumber(*line(6), 1);
    if (!line(7))
        return;
    map.comment = *line(7);
    Q_EMIT changed();

    // For a name not in the list, newMap writes a fresh record. On success it selects the map, and
    // saveMapRecord then writes the record again under the same name.
    if (!maps_.hasSelection()) {
        newMap();
        if (!maps_.hasSelection())
            return; // New map refused the start address
    } else if (!prompter_.confirm(
                   QStringLiteral("Question"),
                   QStringLiteral("Map %1 already exits. Do you want to replace it?").arg(*line(2)),
                   Prompter::Icon::Question)) {
        return;
    }
    // A refused record write ends the paste before any event line is read.
    if (!saveMapRecord()) {
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();

    // No eighth line, or the kClipboardNoEvents marker, ends the paste after the map.
    if (!line(8) || *line(8) == kClipboardNoEvents)
        return;
    events_.selectName(map.name);
    const QString* numbers[] = {line(8), line(9), line(10)};
    std::int32_t* counts[] = {&event.warps, &event.signposts, &event.people};
    for (int i = 0; i < 3; ++i) {
        if (!numbers[i])
            return;
        *counts[i] = pastedNumber(*numbers[i], 0);
    }
    QString* addresses[] = {&event.warpAddress, &event.signpostAddress, &event.personAddress};
    for (int i = 0; i < 3; ++i) {
        if (!line(11 + i))
            return;
        *addresses[i] = *line(11 + i);
    }
    Q_EMIT changed();
    // Without an event entry of that name, one is added and selected. saveEvent then writes it
    // under that name.
    if (!events_.hasSelection())
        newEvent();
    else if (!prompter_.confirm(
                 QStringLiteral("Question"),
                 QStringLiteral("Events for map %1 already exits. Do you want to replace events?")
                     .arg(*line(2)),
                 Prompter::Icon::Question))
        return;
    saveEvent();
    Q_EMIT changed();
}

} // namespace tarnwick
