/*
 * Builds the wild encounter page lazily: build() runs once, either from the constructor or on the
 * first show. It makes one group per time of day plus the randomizer, then connects to the
 * document and view. User edits go to the workbench's encounter choice or to the document. The
 * page listens back for encountersLoaded (showTables), encounterSlotChanged (showSlot) and
 * encounterSlotChosen (showChosenSlot). While it writes to its own controls, it blocks their
 * signals, so shown values are not sent back as edits. pauseRepainting is given to the document as
 * its way to wait while windows repaint.
 */
#include "gui/encounter_page.h"
#include "gui/number_field.h"

#include "gui/gradient_list.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnwick {

namespace {

// Computed on the first call only, over every species name. The character count sizes the species
// drop-down's width.
int longestSpeciesName() {
    static const int longest = [] {
        qsizetype characters = 0;
        for (const QString& name : speciesNames())
            characters = std::max(characters, name.size());
        return static_cast<int>(characters);
    }();
    return longest;
}

struct TimeOfDayLook {
    const char* group;
    const char* caption;
    const char* list;
    const char* hint;
    const char* combo;
    const char* level;
    QColor start;
};

// Indexed by static_cast of a TimeOfDay, so the entries must stay in the enum's order. The colour
// starts the slot list's gradient, which ends in kSlotEnd.
const TimeOfDayLook kLooks[] = {
    {"GroupBox1", "Morning", "MorningBox", "Wild Pok\u00E9mon in morning", "MorningCombo",
     "MorningLevel", QColor(0, 255, 255)},
    {"GroupBox2", "Day", "DayBox", "Wild Pok\u00E9mon in day", "DayCombo", "DayLevel",
     QColor(255, 255, 0)},
    {"GroupBox3", "Night", "NightBox", "Wild Pok\u00E9mon in night", "NightCombo", "NightLevel",
     QColor(0, 0, 128)},
};
const QColor kSlotEnd(128, 128, 128);
const QColor kSpeciesStart(255, 155, 0);

// Every range box takes 1..255 and starts at the given value.
QSpinBox* rangeBox(const QString& objectName, int value, QWidget* parent) {
    auto* box = new NumberField(parent);
    box->setObjectName(objectName);
    box->setRange(1, 255);
    box->setValue(value);
    return box;
}

} // namespace

// Handles pending events, but not user input, every ten milliseconds or less until the deadline.
// For 25 ms it sleeps 10, 10 and then 5. Clicks and keys wait until the loop ends.
void pauseRepainting(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(deadline.remainingTime(), 10)));
    }
}

EncounterPage::EncounterPage(Workbench& bench, QWidget* parent, bool buildNow)
    : QWidget(parent), bench_(bench) {
    // The pause is installed even when building is deferred, so the document can use it before the
    // page exists.
    bench_.document().setPause(pauseRepainting);
    if (buildNow)
        build();
}

void EncounterPage::showEvent(QShowEvent* event) {
    // Builds before the base show handling, so the controls exist when the page first appears.
    // Later shows return at once from build().
    build();
    QWidget::showEvent(event);
}

void EncounterPage::build() {
    if (built_)
        return;
    // Set first, so a nested call during building returns instead of building twice.
    built_ = true;
    noData_ = new QLabel(
        QStringLiteral("Sorry this map hasn't wild Pok\u00E9mon data or it isn't found yet."),
        this);
    noData_->setObjectName(QStringLiteral("Label1"));
    noData_->setTextFormat(Qt::PlainText);
    // The label is outside the layout. showTables hides the groups whenever it shows the label.
    noData_->move(8, 16);
    noData_->adjustSize(); // placed by hand: as large as its whole text

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    auto* column = new QVBoxLayout;
    // Groups stack in kTimesOfDay order.
    for (const TimeOfDay time : kTimesOfDay)
        column->addWidget(buildTimeOfDay(time, this));
    column->addStretch();
    row->addLayout(column);
    auto* side = new QVBoxLayout;
    side->addWidget(buildRandomizer(this));
    side->addStretch();
    row->addLayout(side);
    row->addStretch();

    connect(&bench_.document(), &MapDocument::encountersLoaded, this, &EncounterPage::showTables);
    connect(&bench_.document(), &MapDocument::encounterSlotChanged, this, &EncounterPage::showSlot);
    connect(&bench_.view(), &MapViewState::encounterSlotChosen, this,
            &EncounterPage::showChosenSlot);
    // Fills the controls from the current document at once, rather than waiting for the next load
    // signal.
    showTables();
}

QGroupBox* EncounterPage::buildTimeOfDay(TimeOfDay time, QWidget* parent) {
    const TimeOfDayLook& look = kLooks[static_cast<size_t>(time)];
    TimeControls& controls = this->controls(time);
    controls.group = new QGroupBox(QString::fromUtf8(look.caption), parent);
    controls.group->setObjectName(QString::fromLatin1(look.group));
    auto* layout = new QHBoxLayout(controls.group);

    controls.slots = new QListWidget(controls.group);
    controls.slots->setObjectName(QString::fromLatin1(look.list));
    controls.slots->setAccessibleName(QString::fromUtf8(look.caption) + QStringLiteral(" slots"));
    controls.slots->setStatusTip(QString::fromUtf8(look.hint));
    controls.slots->setItemDelegate(new GradientItemDelegate(look.start, controls.slots, kSlotEnd));
    controls.slots->setUniformItemSizes(true);
    QFont listFont = controls.slots->font();
    listFont.setPointSize(8);
    controls.slots->setFont(listFont);
    QPalette listPalette = controls.slots->palette();
    listPalette.setColor(QPalette::Text, Qt::black);
    controls.slots->setPalette(listPalette);
    // One empty row per slot. Rows are 0-based and slots 1-based, so slot k is row k − 1, and
    // showSlot writes its text.
    for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k)
        controls.slots->addItem(QString());
    // The height fits every row exactly: slot count × row height, plus the frame on both sides.
    // With the bar off, no scrolling is needed.
    controls.slots->setFixedSize(150, EncounterTables::kSlotsPerTable * kGradientItemHeight +
                                          2 * controls.slots->frameWidth());
    controls.slots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(controls.slots);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Pok\u00E9mon:"), controls.group), 0, 0);
    auto* species = new GradientComboBox(kSpeciesStart, controls.group, Qt::white);
    controls.species = species;
    controls.species->setObjectName(QString::fromLatin1(look.combo));
    controls.species->addItems(speciesNames());
    // No species is shown and the box stays disabled until showChosenSlot fills it for a chosen
    // slot.
    controls.species->setCurrentIndex(-1);
    controls.species->setEnabled(false);
    // A drop-down of 20 rows rather than a popup the height of the screen.
    species->setLongList(20, longestSpeciesName());
    boxes->addWidget(controls.species, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Level:"), controls.group), 1, 0);
    controls.level = new NumberField(controls.group);
    controls.level->setObjectName(QString::fromLatin1(look.level));
    controls.level->setStatusTip(QStringLiteral("Pok\u00E9mon's level"));
    controls.level->setRange(1, 255);
    controls.level->setValue(1);
    controls.level->setEnabled(false);
    boxes->addWidget(controls.level, 1, 1);
    boxes->setRowStretch(2, 1);
    layout->addLayout(boxes);

    // A click on the chosen row chooses it again, as a move to another row does.
    connect(controls.slots, &QListWidget::currentRowChanged, this,
            [this, time](int row) { bench_.encounterChoice().chooseSlot(time, row + 1); });
    // Row 0 is slot 1, as in the currentRowChanged handler.
    connect(controls.slots, &QListWidget::itemClicked, this, [this, time](QListWidgetItem* item) {
        bench_.encounterChoice().chooseSlot(time, this->controls(time).slots->row(item) + 1);
    });
    // activated comes only from the user, so showChosenSlot's setCurrentIndex does not trigger
    // this.
    connect(controls.species, &QComboBox::activated, this,
            [this, time](int index) { bench_.encounterChoice().setSpecies(time, index); });
    // valueChanged also fires on programmatic changes, which is why showChosenSlot blocks the
    // box's signals while it sets the level.
    connect(controls.level, &QSpinBox::valueChanged, this,
            [this, time](int value) { bench_.encounterChoice().setLevel(time, value); });
    return controls.group;
}

QGroupBox* EncounterPage::buildRandomizer(QWidget* parent) {
    randomize_ = new QGroupBox(QStringLiteral("Randomize"), parent);
    randomize_->setObjectName(QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(randomize_);
    grid->addWidget(new QLabel(QStringLiteral("Pok\u00E9mon Range:"), randomize_), 0, 0, 1, 3);
    minSpecies_ = rangeBox(QStringLiteral("MinPoke"), 1, randomize_);
    maxSpecies_ = rangeBox(QStringLiteral("MaxPoke"), 250, randomize_);
    grid->addWidget(minSpecies_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("-"), randomize_), 1, 1);
    grid->addWidget(maxSpecies_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Level Range:"), randomize_), 2, 0, 1, 3);
    minLevel_ = rangeBox(QStringLiteral("MinLev"), 20, randomize_);
    maxLevel_ = rangeBox(QStringLiteral("MaxLev"), 70, randomize_);
    grid->addWidget(minLevel_, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("-"), randomize_), 3, 1);
    grid->addWidget(maxLevel_, 3, 2);
    auto* button = new QPushButton(QStringLiteral("Randomize"), randomize_);
    button->setObjectName(QStringLiteral("Button1"));
    grid->addWidget(button, 4, 0, 1, 3);
    connect(button, &QPushButton::clicked, this, [this] {
        // The four bounds go in the order min species, max species, min level, max level. Nothing
        // here checks that min ≤ max.
        bench_.document().randomizeEncounters(
            {minSpecies_->value(), maxSpecies_->value(), minLevel_->value(), maxLevel_->value()});
    });
    return randomize_;
}

void EncounterPage::showTables() {
    // The groups and the randomizer show only when the map has encounter data; otherwise only the
    // label shows.
    const bool shown = bench_.document().hasEncounters();
    for (TimeControls& controls : times_)
        controls.group->setVisible(shown);
    randomize_->setVisible(shown);
    // The groups would let the label show through.
    noData_->setVisible(!shown);
    // Rewrites the text of every slot of all three times.
    for (const TimeOfDay time : kTimesOfDay)
        for (int k = 1; k <= EncounterTables::kSlotsPerTable; ++k)
            showSlot(time, k);
}

void EncounterPage::showSlot(TimeOfDay time, int k) {
    TimeControls& controls = this->controls(time);
    // Slot k lives in row k − 1.
    controls.slots->item(k - 1)->setText(
        EncounterTables::rowText(bench_.document().encounterTables().slot(time, k)));
    // The randomizer moves the selection down the list as it fills it.
    if (const int selected = bench_.view().selectedSlot(time);
        selected > 0 && controls.slots->currentRow() != selected - 1) {
        // Blocking keeps the moved selection from calling chooseSlot again. A selected slot of 0
        // or less leaves the list's selection unchanged.
        const QSignalBlocker blocker(controls.slots);
        controls.slots->setCurrentRow(selected - 1);
    }
}

void EncounterPage::showChosenSlot(TimeOfDay time) {
    TimeControls& controls = this->controls(time);
    const int k = bench_.view().selectedSlot(time);
    // Reads the slot the view has selected for this time.
    const EncounterSlot slot = bench_.document().encounterTables().slot(time, k);
    const QSignalBlocker speciesBlocker(controls.species);
    // A species with no name shows as no selection. Species n sits at index n − 1, so species 25
    // is index 24.
    controls.species->setCurrentIndex(speciesName(slot.species).isEmpty() ? -1 : slot.species - 1);
    const QSignalBlocker levelBlocker(controls.level);
    // The level comes from the view's levelShown, not from the slot record read above.
    controls.level->setValue(bench_.view().levelShown(time));
    // The boxes stay enabled from the first chosen slot on.
    controls.species->setEnabled(true);
    controls.level->setEnabled(true);
}

} // namespace tarnwick
