/*
 * Builds the Ini Editor window as a view over one CatalogueEditor. The five framed panels sit side
 * by side: categories with their contents, map records, event entries with Copy and Paste under
 * them, and encounters above the flag descriptions. Clicks on list items, user edits and button
 * presses write straight into the editor's public fields or call its operations. Each changed
 * signal from the editor runs refresh, which copies every field back into its control with signals
 * blocked, so that showing a value never writes it back. Showing the window opens the editor with
 * a fresh flag list, and each later deactivation reports the category names.
 */
#include "gui/ini_editor_window.h"

#include "gui/accessibility.h"
#include "gui/number_field.h"

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Minimum width of every list; the panel's widest field can make it wider.
constexpr int kListWidth = 153;
// Fixed width of every numeric field.
constexpr int kSpinWidth = 56;

// The longest names and comments a configuration made from a game has, which the name and
// comment fields show whole (the lists above them are as wide).
const QString kLongestCategory = QStringLiteral("CHERRYGROVE CITY (2)");
const QString kLongestMap = QStringLiteral("CHERRYGROVE CITY 10");
const QString kLongestComment = QStringLiteral("Pok\u00E9mon Silver, group 26, map 11");

// A styled frame that holds one panel's controls.
QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// Panels as tight as their controls.
template <typename Layout> Layout* compact(Layout* layout) {
    // Works for any layout type, and returns the same pointer so that a layout can be wrapped
    // where it is made.
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    return layout;
}

QLabel* label(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    // Plain text, so captions are never taken as rich text.
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

// A caption and its field on the next row of a panel.
void addLabelled(QGridLayout* grid, QWidget* panel, const QString& caption, QWidget* field) {
    // The next free row: in the map grid the first call lands on row 2, under the caption and list
    // at rows 0 and 1.
    const int at = grid->rowCount();
    QLabel* name = label(caption, panel);
    labelFor(name, field);
    grid->addWidget(name, at, 0);
    grid->addWidget(field, at, 1);
}

void showEntries(QListWidget* list, const CatalogueList& entries) {
    // Signals are blocked while the list is rebuilt and its current row is set.
    const QSignalBlocker blocker(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // The items are rebuilt only when their texts differ from the entries, so a refresh with
    // unchanged entries keeps the existing items.
    if (shown != entries.entries()) {
        list->clear();
        list->addItems(entries.entries());
    }
    list->setCurrentRow(entries.selected());
    // Without a selection the highlight is cleared even though setCurrentRow has run.
    if (!entries.hasSelection())
        list->clearSelection();
}

void showText(QLineEdit* edit, const QString& text) {
    // Only a different text is set, so that typing keeps its cursor.
    if (edit->text() != text) {
        // Blocked so that the text set here emits no change signal.
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
}

// A pasted number shows as it is, also outside the field's range.
void showValue(NumberField* field, int value) {
    // Blocked so that the valueChanged connections do not copy the shown value back into the
    // editor.
    const QSignalBlocker blocker(field);
    field->showNumber(value);
}

} // namespace

// Builds the panels left to right, connects them to the editor and only then refreshes and sizes.
// refresh needs every control to exist, and the fixed size is taken from the size hint of the
// filled window.
IniEditorWindow::IniEditorWindow(CatalogueEditor& editor, std::function<QStringList()> flagList,
                                 QWidget* owner)
    : SecondaryWindow(QStringLiteral("IniForm"), QStringLiteral("Ini Editor"), QSize(), owner),
      editor_(editor), flagList_(std::move(flagList)) {
    move(212, 314);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);

    // Categories and their contents.
    QFrame* categoryPanel = panel(this);
    auto* categoryColumn = compact(new QVBoxLayout(categoryPanel));
    QLabel* categoriesLabel = label(QStringLiteral("Categorys:"), categoryPanel);
    categoryColumn->addWidget(categoriesLabel);
    // Lists get a fixed height in pixels (121 here) and take their width from the panel.
    categories_ = addList(QStringLiteral("CategoryList"), 121, categoryPanel);
    labelFor(categoriesLabel, categories_);
    categoryColumn->addWidget(categories_);
    auto* nameRow = new QHBoxLayout;
    QLabel* categoryNameLabel = label(QStringLiteral("Name:"), categoryPanel);
    nameRow->addWidget(categoryNameLabel);
    categoryName_ =
        addEdit(QStringLiteral("CategoryNameEdit"), 113, categoryPanel, kLongestCategory);
    labelFor(categoryNameLabel, categoryName_);
    nameRow->addWidget(categoryName_);
    categoryColumn->addLayout(nameRow);
    auto* categoryButtons = new QHBoxLayout;
    // Each button calls the named editor operation directly; the editor then signals a change,
    // which refreshes the window.
    categoryButtons->addWidget(addButton(QStringLiteral("NewCategoryButton"), QStringLiteral("New"),
                                         categoryPanel, &CatalogueEditor::newCategory));
    categoryButtons->addWidget(addButton(QStringLiteral("SaveCategotyButton"),
                                         QStringLiteral("Save"), categoryPanel,
                                         &CatalogueEditor::saveCategory));
    categoryButtons->addWidget(addButton(QStringLiteral("DeleteCategoryButton"),
                                         QStringLiteral("Delete"), categoryPanel,
                                         &CatalogueEditor::deleteCategory));
    categoryColumn->addLayout(categoryButtons);
    QLabel* contentsLabel = label(QStringLiteral("Contents:"), categoryPanel);
    categoryColumn->addWidget(contentsLabel);
    contents_ = addList(QStringLiteral("ContentsList"), 121, categoryPanel);
    labelFor(contentsLabel, contents_);
    categoryColumn->addWidget(contents_);
    auto* contentButtons = new QHBoxLayout;
    contentButtons->addWidget(addButton(QStringLiteral("RemoveContentButton"),
                                        QStringLiteral("Remove"), categoryPanel,
                                        &CatalogueEditor::removeContent));
    contentButtons->addWidget(addButton(QStringLiteral("AddContentButton"), QStringLiteral("Add<<"),
                                        categoryPanel, &CatalogueEditor::addContent));
    categoryColumn->addLayout(contentButtons);
    row->addWidget(categoryPanel);

    // Map records.
    QFrame* mapPanel = panel(this);
    auto* mapGrid = compact(new QGridLayout(mapPanel));
    QLabel* mapsLabel = label(QStringLiteral("Maps:"), mapPanel);
    // Caption and list span both columns, so the captioned fields below line up under them.
    mapGrid->addWidget(mapsLabel, 0, 0, 1, 2);
    maps_ = addList(QStringLiteral("MapList"), 129, mapPanel);
    labelFor(mapsLabel, maps_);
    mapGrid->addWidget(maps_, 1, 0, 1, 2);
    const auto addField = [mapGrid, mapPanel](const QString& caption, QWidget* field) {
        addLabelled(mapGrid, mapPanel, caption, field);
    };
    // At least 113 pixels, or wider if the longest map name needs more.
    mapName_ = addEdit(QStringLiteral("NameEdit"), 113, mapPanel, kLongestMap);
    addField(QStringLiteral("Name:"), mapName_);
    startAddress_ = addEdit(QStringLiteral("StartAddressEdit"), 81, mapPanel);
    addField(QStringLiteral("Start Address:"), startAddress_);
    // The end label shows the editor's text and is updated by every refresh; it has no field of
    // its own.
    endLabel_ = label(editor_.endLabel, mapPanel);
    endLabel_->setObjectName(QStringLiteral("EndAddressLabel"));
    mapGrid->addWidget(endLabel_, mapGrid->rowCount(), 0, 1, 2);
    // Width, height and tileset take values from 1 up to the editor's largest map field.
    width_ = addSpin(QStringLiteral("XSizeSpin"), 1, CatalogueEditor::kLargestMapField, mapPanel);
    addField(QStringLiteral("X Size:"), width_);
    height_ = addSpin(QStringLiteral("YSizeSpin"), 1, CatalogueEditor::kLargestMapField, mapPanel);
    addField(QStringLiteral("Y Size:"), height_);
    tileset_ = addSpin(QStringLiteral("TilesetNumberSpin"), 1, CatalogueEditor::kLargestMapField,
                       mapPanel);
    addField(QStringLiteral("Tileset Number:"), tileset_);
    comment_ = addEdit(QStringLiteral("CommentEdit"), 97, mapPanel, kLongestComment);
    addField(QStringLiteral("Comment:"), comment_);
    auto* mapButtons = new QHBoxLayout;
    mapButtons->addWidget(addButton(QStringLiteral("SaveMapButton"), QStringLiteral("Save"),
                                    mapPanel, &CatalogueEditor::saveMap));
    mapButtons->addWidget(addButton(QStringLiteral("NewMapButton"), QStringLiteral("New"), mapPanel,
                                    &CatalogueEditor::newMap));
    mapButtons->addWidget(addButton(QStringLiteral("DeleteMapButton"), QStringLiteral("Delete"),
                                    mapPanel, &CatalogueEditor::deleteMap));
    mapGrid->addLayout(mapButtons, mapGrid->rowCount(), 0, 1, 2);
    row->addWidget(mapPanel);

    // Event entries, with Copy and Paste below.
    auto* eventColumn = new QVBoxLayout;
    QFrame* eventPanel = panel(this);
    auto* eventGrid = compact(new QGridLayout(eventPanel));
    QLabel* eventsLabel = label(QStringLiteral("Events:"), eventPanel);
    eventGrid->addWidget(eventsLabel, 0, 0, 1, 2);
    events_ = addList(QStringLiteral("EventList"), 129, eventPanel);
    labelFor(eventsLabel, events_);
    eventGrid->addWidget(events_, 1, 0, 1, 2);
    const auto addEventField = [eventGrid, eventPanel](const QString& caption, QWidget* field) {
        addLabelled(eventGrid, eventPanel, caption, field);
    };
    // Table counts may be zero, unlike the map fields, which start at 1.
    warps_ =
        addSpin(QStringLiteral("NumberOfWarpsSpin"), 0, CatalogueEditor::kLargestCount, eventPanel);
    addEventField(QStringLiteral("Number Of waps:"), warps_);
    warpAddress_ = addEdit(QStringLiteral("WarpsAddressEdit"), 73, eventPanel);
    addEventField(QStringLiteral("Warps Address:"), warpAddress_);
    signposts_ = addSpin(QStringLiteral("NumberOfSingpostsSpin"), 0, CatalogueEditor::kLargestCount,
                         eventPanel);
    addEventField(QStringLiteral("Number Of Singposts:"), signposts_);
    signpostAddress_ = addEdit(QStringLiteral("SingpostsAddressEdit"), 57, eventPanel);
    addEventField(QStringLiteral("Singposts Address:"), signpostAddress_);
    people_ = addSpin(QStringLiteral("NumberOfPeopleSpin"), 0, CatalogueEditor::kLargestCount,
                      eventPanel);
    addEventField(QStringLiteral("Number Of People:"), people_);
    personAddress_ = addEdit(QStringLiteral("PeopleAddressEdit"), 57, eventPanel);
    addEventField(QStringLiteral("People Address:"), personAddress_);
    auto* eventButtons = new QHBoxLayout;
    // The event buttons are kept as members because refresh enables and disables them from the
    // editor's flags.
    newEvent_ = addButton(QStringLiteral("NewEventButton"), QStringLiteral(">>New"), eventPanel,
                          &CatalogueEditor::newEvent);
    saveEvent_ = addButton(QStringLiteral("SaveEventButton"), QStringLiteral("Save"), eventPanel,
                           &CatalogueEditor::saveEvent);
    deleteEvent_ = addButton(QStringLiteral("DeleteEventButton"), QStringLiteral("Delete"),
                             eventPanel, &CatalogueEditor::deleteEvent);
    eventButtons->addWidget(newEvent_);
    eventButtons->addWidget(saveEvent_);
    eventButtons->addWidget(deleteEvent_);
    eventGrid->addLayout(eventButtons, eventGrid->rowCount(), 0, 1, 2);
    eventColumn->addWidget(eventPanel);
    auto* clipboardButtons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("CopyMapButton"));
    // Copy puts the editor's text for the current record on the system clipboard; Paste hands the
    // clipboard text to the editor.
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(editor_.copy()); });
    auto* paste = new QPushButton(QStringLiteral("Paste"), this);
    paste->setObjectName(QStringLiteral("PasteMapButton"));
    connect(paste, &QPushButton::clicked, this,
            [this] { editor_.paste(QGuiApplication::clipboard()->text()); });
    clipboardButtons->addWidget(copy);
    clipboardButtons->addWidget(paste);
    eventColumn->addLayout(clipboardButtons);
    row->addLayout(eventColumn);

    // Encounter entries above the flag descriptions.
    auto* rightColumn = new QVBoxLayout;
    QFrame* encounterPanel = panel(this);
    auto* encounterGrid = compact(new QGridLayout(encounterPanel));
    // The encounter grid has three columns, one for each of its three buttons.
    QLabel* encountersLabel = label(QStringLiteral("Pok\u00E9mons:"), encounterPanel);
    encounterGrid->addWidget(encountersLabel, 0, 0, 1, 3);
    encounters_ = addList(QStringLiteral("PokemonList"), 105, encounterPanel);
    labelFor(encountersLabel, encounters_);
    encounterGrid->addWidget(encounters_, 1, 0, 1, 3);
    QLabel* addressLabel = label(QStringLiteral("Address:"), encounterPanel);
    encounterGrid->addWidget(addressLabel, 2, 0);
    encounterAddress_ = addEdit(QStringLiteral("PokemonAddress"), 105, encounterPanel);
    labelFor(addressLabel, encounterAddress_);
    // The address field spans the two columns beside its caption.
    encounterGrid->addWidget(encounterAddress_, 2, 1, 1, 2);
    encounterGrid->addWidget(addButton(QStringLiteral("NewPokemonButton"), QStringLiteral(">>New"),
                                       encounterPanel, &CatalogueEditor::newEncounter),
                             3, 0);
    encounterGrid->addWidget(addButton(QStringLiteral("SavePokemonButton"), QStringLiteral("Save"),
                                       encounterPanel, &CatalogueEditor::saveEncounter),
                             3, 1);
    encounterGrid->addWidget(addButton(QStringLiteral("DeletePokemonButton"),
                                       QStringLiteral("Delete"), encounterPanel,
                                       &CatalogueEditor::deleteEncounter),
                             3, 2);
    rightColumn->addWidget(encounterPanel);
    QFrame* flagPanel = panel(this);
    auto* flagGrid = compact(new QGridLayout(flagPanel));
    QLabel* flagsLabel = label(QStringLiteral("Shown/Hidden:"), flagPanel);
    flagGrid->addWidget(flagsLabel, 0, 0, 1, 2);
    flags_ = addList(QStringLiteral("ShowHideList"), 113, flagPanel);
    labelFor(flagsLabel, flags_);
    flagGrid->addWidget(flags_, 1, 0, 1, 2);
    QLabel* descriptionLabel = label(QStringLiteral("Description:"), flagPanel);
    flagGrid->addWidget(descriptionLabel, 2, 0);
    description_ = addEdit(QStringLiteral("ShowHideDescriptionEdit"), 89, flagPanel);
    labelFor(descriptionLabel, description_);
    flagGrid->addWidget(description_, 2, 1);
    rightColumn->addWidget(flagPanel);
    row->addLayout(rightColumn);

    // The user's edits reach the editor's fields.
    connect(categories_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectCategory(categories_->row(item)); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectContent(contents_->row(item)); });
    connect(maps_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectMap(maps_->row(item)); });
    connect(events_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectEvent(events_->row(item)); });
    connect(encounters_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectEncounter(encounters_->row(item)); });
    connect(flags_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_.selectFlag(flags_->row(item)); });
    // textEdited is emitted only for the user's own edits, not for text set by refresh.
    connect(categoryName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.categoryName = text; });
    connect(mapName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.map.name = text; });
    connect(startAddress_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.map.startAddress = text; });
    connect(comment_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.map.comment = text; });
    // valueChanged is also emitted for values set in code, which is why showValue blocks signals.
    connect(width_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.map.width = value; });
    connect(height_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.map.height = value; });
    connect(tileset_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.map.tileset = value; });
    connect(warps_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.event.warps = value; });
    connect(signposts_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.event.signposts = value; });
    connect(people_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.event.people = value; });
    connect(warpAddress_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.event.warpAddress = text; });
    connect(signpostAddress_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.event.signpostAddress = text; });
    connect(personAddress_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.event.personAddress = text; });
    connect(encounterAddress_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.encounterAddress = text; });
    // The flag description goes straight to the editor's slot instead of into a field.
    connect(description_, &QLineEdit::textEdited, &editor_,
            &CatalogueEditor::changeFlagDescription);
    // Every change of the editor repaints the whole window from its fields.
    connect(&editor_, &CatalogueEditor::changed, this, &IniEditorWindow::refresh);

    refresh();
    // At least 713 by 399: a size hint of 740 by 380 gives 740 by 399.
    setFixedSize(QSize(713, 399).expandedTo(sizeHint()));
}

// Creates a list of fixed height whose width follows its panel.
QListWidget* IniEditorWindow::addList(const QString& objectName, int height, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    // As wide as its panel, which its widest field sets.
    list->setFixedHeight(height);
    list->setMinimumWidth(kListWidth);
    // An ignored horizontal policy lets the layout give the list the panel's full width, while its
    // minimum of 153 pixels still holds.
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Uniform sizes let the view measure one row instead of every row.
    list->setUniformItemSizes(true);
    return list;
}

// Creates a line edit at least `width` pixels wide, widened to show `longest` whole.
QLineEdit* IniEditorWindow::addEdit(const QString& objectName, int width, QWidget* parent,
                                    const QString& longest) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // The frame and the edit's own margins, and a pixel for the cursor.
    constexpr int kMargins = 2 * 2 + 2 * 2 + 1;
    edit->setFixedWidth(std::max(width, edit->fontMetrics().horizontalAdvance(longest) + kMargins));
    return edit;
}

// Creates a numeric field of fixed width and the given range.
NumberField* IniEditorWindow::addSpin(const QString& objectName, int minimum, int maximum,
                                      QWidget* parent) {
    auto* spin = new NumberField(parent);
    spin->setObjectName(objectName);
    spin->setRange(minimum, maximum);
    spin->setFixedWidth(kSpinWidth);
    return spin;
}

QPushButton* IniEditorWindow::addButton(const QString& objectName, const QString& caption,
                                        QWidget* parent, void (CatalogueEditor::*operation)()) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // As narrow as the caption allows, so the five panels fit beside each other.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    // The editor is the receiver, so the operation runs in the editor's context.
    connect(button, &QPushButton::clicked, &editor_, operation);
    return button;
}

// Copies every editor field into its control: lists through showEntries, texts through showText
// and numbers through showValue, each with signals blocked.
void IniEditorWindow::refresh() {
    showEntries(categories_, editor_.categories());
    showEntries(contents_, editor_.contents());
    showEntries(maps_, editor_.maps());
    showEntries(events_, editor_.events());
    showEntries(encounters_, editor_.encounters());
    showEntries(flags_, editor_.flags());
    showText(categoryName_, editor_.categoryName);
    showText(mapName_, editor_.map.name);
    showText(startAddress_, editor_.map.startAddress);
    endLabel_->setText(editor_.endLabel);
    showValue(width_, editor_.map.width);
    showValue(height_, editor_.map.height);
    showValue(tileset_, editor_.map.tileset);
    showText(comment_, editor_.map.comment);
    showValue(warps_, editor_.event.warps);
    showValue(signposts_, editor_.event.signposts);
    showValue(people_, editor_.event.people);
    showText(warpAddress_, editor_.event.warpAddress);
    showText(signpostAddress_, editor_.event.signpostAddress);
    showText(personAddress_, editor_.event.personAddress);
    // The editor decides which event buttons can be used.
    newEvent_->setEnabled(editor_.newEventEnabled);
    saveEvent_->setEnabled(editor_.saveEventEnabled);
    deleteEvent_->setEnabled(editor_.deleteEventEnabled);
    showText(encounterAddress_, editor_.encounterAddress);
    showText(description_, editor_.flagDescription);
}

void IniEditorWindow::showEvent(QShowEvent* event) {
    // Read when the window becomes visible, not when it comes back from the task bar.
    if (!event->spontaneous()) {
        // The flag list is taken from the callback at each opening, so it reflects the current
        // descriptions.
        editor_.open(flagList_());
        // From here on, deactivation reports the categories.
        opened_ = true;
    }
    SecondaryWindow::showEvent(event);
}

bool IniEditorWindow::event(QEvent* event) {
    // Also when the window is closed; never before its lists were first filled.
    if (event->type() == QEvent::WindowDeactivate && opened_)
        Q_EMIT deactivated(editor_.categories().entries());
    // The base class still handles every event, including the ones reported here.
    return SecondaryWindow::event(event);
}

} // namespace tarnwick
