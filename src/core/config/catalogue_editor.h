#pragma once

#include "core/config/config.h"
#include "core/session/prompter.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace tarnwick {

// A list of the catalogue editor: entries and the selected one. A sorted list puts an added
// entry at its place in alphabetical order (ignoring case); replacing an entry's text leaves it
// where it is. Lookups by name ignore case and find the first match.
class CatalogueList {
public:
    explicit CatalogueList(bool sorted = true) : sorted_(sorted) {}

    const QStringList& entries() const { return entries_; }
    int selected() const { return selected_; }
    bool hasSelection() const { return selected_ >= 0; }
    QString selectedText() const { return hasSelection() ? entries_[selected_] : QString(); }

    void fill(const QStringList& names);
    // Adds an entry at its place; the selection stays on its entry.
    void add(const QString& name);
    void removeSelected();
    void replaceSelected(const QString& name);
    void replace(int index, const QString& name) { entries_[index] = name; }
    // The first entry of that name, or −1.
    int find(const QString& name) const;
    // Selects the first entry of that name (none when there is none); returns whether it did.
    bool selectName(const QString& name);
    void select(int index) { selected_ = index >= 0 && index < entries_.size() ? index : -1; }

private:
    QStringList entries_;
    int selected_ = -1;
    bool sorted_;
};

// The Ini editor: the catalogue's lists, the fields that show one category, map record, event
// entry, encounter entry and flag description, and every operation of its buttons. Each
// operation writes the configuration files at once and reports through the Prompter.
class CatalogueEditor : public QObject {
    Q_OBJECT
public:
    static constexpr int kLargestMapField = 60;
    static constexpr int kLargestCount = 255;

    CatalogueEditor(Config& config, Prompter& prompter, QObject* parent = nullptr);

    const CatalogueList& categories() const { return categories_; }
    const CatalogueList& contents() const { return contents_; }
    const CatalogueList& maps() const { return maps_; }
    const CatalogueList& events() const { return events_; }
    const CatalogueList& encounters() const { return encounters_; }
    const CatalogueList& flags() const { return flags_; }

    // The fields, as the user edits them.
    QString categoryName;
    MapFields map;
    EventFields event;
    QString encounterAddress;
    QString flagDescription;
    // "End Address:" before the first map selection, then "End Offset: " and the hex form.
    QString endLabel = QStringLiteral("End Address:");
    // The events panel's ">>New", "Save" and "Delete".
    bool newEventEnabled = true;
    bool saveEventEnabled = true;
    bool deleteEventEnabled = true;

    // The window becomes visible: the lists are read again; `flagList` is the person dialog's.
    void open(const QStringList& flagList);

    void selectCategory(int index);
    void newCategory();
    void saveCategory();
    void deleteCategory();
    void addContent();
    void removeContent();
    void selectContent(int index);

    void selectMap(int index);
    void saveMap();
    void newMap();
    void deleteMap();

    void selectEvent(int index);
    void newEvent();
    void saveEvent();
    void deleteEvent();

    void selectEncounter(int index);
    void newEncounter();
    void saveEncounter();
    void deleteEncounter();

    void selectFlag(int index);
    // The description field's text changed (typed, or set by a flag selection).
    void changeFlagDescription(const QString& text);

    // "Copy": the clipboard text of the fields; selects the map's event entry, if any.
    QString copy();
    // "Paste": fills the fields from a clipboard text and stores them, asking before replacing.
    void paste(const QString& text);

Q_SIGNALS:
    // Lists, selections, fields or button states changed.
    void changed();
    // The flag list changed: the person dialog takes it.
    void flagsChanged(const QStringList& flags);

private:
    bool refuseName(const QString& name, const QString& what);
    bool reportWrite(bool written, const IniFile& file);
    // "Paste" from its second line on: each step as far as the lines go.
    void pasteLines(const QStringList& lines);
    // The record part of "Save" under the map list's selection; false when it was refused.
    bool saveMapRecord();

    Config& config_;
    Prompter& prompter_;
    CatalogueList categories_;
    CatalogueList contents_;
    CatalogueList maps_;
    CatalogueList events_;
    CatalogueList encounters_;
    CatalogueList flags_{false};
};

} // namespace tarnwick
