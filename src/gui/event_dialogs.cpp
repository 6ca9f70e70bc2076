/*
 * Gives the event dialogs a shared EventDialog base: a tool window whose grid of labelled number
 * boxes each stands for one byte index of the selected event's record. Any change to a box writes
 * that byte through setEventByte at once. load() reads the bytes back with signals blocked
 * whenever the window is activated, or, while it is visible, when the view selects an event or the
 * tables reload. It then calls the subclass's loadFields for the controls that are not plain
 * bytes. The warp, signpost and person dialogs differ in kind, fields, colours and size, and each
 * calls finishLayout after adding its rows. EventBuilderWindow edits the three record counts for a
 * rebuild of the event structure and shows the bytes needed next to the bytes available.
 */
#include "gui/event_dialogs.h"

#include "gui/accessibility.h"
#include "gui/number_field.h"

#include "core/pictures/gradient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace tarnwick {
namespace {

// Byte indexes within a record: 11 and 12 for a person's flag number and flag use, 2 for a
// signpost's kind. kTiedToFlag is the flag-use value that loadFields reads as tied.
constexpr int kPersonFlagByte = 11;
constexpr int kPersonFlagUseByte = 12;
constexpr int kSignpostKindByte = 2;
constexpr int kTiedToFlag = 6;

} // namespace

EventDialog::EventDialog(Workbench& bench, EventKind kind, const QString& objectName,
                         const QString& baseCaption, QColor left, QColor right, QWidget* owner)
    : SecondaryWindow(objectName, baseCaption, QSize(), owner), bench_(bench), kind_(kind),
      fields_(new QWidget(this)), baseCaption_(baseCaption), left_(left), right_(right),
      grid_(new QGridLayout(fields_)) {
    // A tool window with a title and a close button only.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Shown by a press on the event view: the drag that press starts must go on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(fields_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    // A hidden dialog is not reloaded here. It reloads when it is next activated.
    connect(&bench_.view(), &MapViewState::eventSelected, this, [this] {
        if (isVisible())
            load();
    });
    connect(&bench_.document(), &MapDocument::eventTablesLoaded, this, [this] {
        if (isVisible())
            load();
    });
}

// Each call adds a row below those already there, so the order of calls sets the order on screen.
QSpinBox* EventDialog::addSpin(const QString& objectName, const QString& label, int index,
                               bool bounded) {
    auto* box = new NumberField(fields_);
    box->setObjectName(objectName);
    // Unbounded boxes take any integer; the record keeps its low 8 bits.
    if (bounded)
        box->setRange(0, 255);
    else
        box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    auto* caption = new QLabel(label, fields_);
    caption->setTextFormat(Qt::PlainText);
    labelFor(caption, box);
    const int row = grid_->rowCount();
    grid_->addWidget(caption, row, 0);
    grid_->addWidget(box, row, 1);
    // Remembers the box with its byte index, so load() can refill it.
    spins_.append({box, index});
    // Every change, including each typed digit, is written at once. load() blocks the box, so
    // refilling it does not write back.
    connect(box, &QSpinBox::valueChanged, this, [this, index](int value) {
        bench_.document().setEventByte(bench_.view().selectedEvent(), kind_, index, value);
    });
    return box;
}

void EventDialog::addRow(QWidget* widget) {
    // The widget spans both the caption column and the box column.
    grid_->addWidget(widget, grid_->rowCount(), 0, 1, 2);
}

void EventDialog::finishLayout(QSize clientSize) {
    // Called after all rows are added. The dialog is fixed at the given size, or at the size hint
    // where that is larger.
    setFixedSize(clientSize.expandedTo(sizeHint()));
}

void EventDialog::load() {
    const EventRef selected = bench_.view().selectedEvent();
    // A selected event counts only when it is of this dialog's kind and exists in the tables. Warp
    // number 3 gives the title "Warp3:".
    const bool exists = selected.kind == kind_ && bench_.document().eventTables().exists(selected);
    setWindowTitle(exists ? baseCaption_ + QString::number(selected.number) + u':'
                          : baseCaption_ + QStringLiteral(" (none selected)"));
    // With nothing selected, the fields are disabled but keep their last values.
    fields_->setEnabled(exists);
    if (!exists)
        return;
    for (const Spin& spin : spins_) {
        const QSignalBlocker blocker(spin.box);
        spin.box->setValue(bench_.document().eventTables().byte(selected, spin.index));
    }
    // Subclass fields load after the plain bytes.
    loadFields();
}

bool EventDialog::event(QEvent* event) {
    // Each activation rereads the record, so a dialog coming to the front shows the current event.
    if (event->type() == QEvent::WindowActivate)
        load();
    return SecondaryWindow::event(event);
}

void EventDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window is painted with a left-to-right gradient between the two colours.
    fillGradient(painter, 0, 0, width(), height(), left_, right_, 0);
}

WarpDialog::WarpDialog(Workbench& bench, QWidget* owner)
    : EventDialog(bench, EventKind::Warp, QStringLiteral("WarpForm"), QStringLiteral("Warp"),
                  QColor(0, 0, 255), QColor(255, 0, 255), owner) {
    // The boxes are added warp-to, map, bank, so map shows above bank. Tab still goes warp-to,
    // bank, map.
    QSpinBox* warpTo = addSpin(QStringLiteral("WarpToSpin"), QStringLiteral("Warp To:"), 2, true);
    QSpinBox* map = addSpin(QStringLiteral("MapSpin"), QStringLiteral("Map:"), 4, false);
    QSpinBox* bank = addSpin(QStringLiteral("MapBankSpin"), QStringLiteral("Map Bank:"), 3, true);
    setTabOrder(warpTo, bank);
    setTabOrder(bank, map);
    finishLayout(QSize(120, 102));
}

// A warp has nothing beyond its byte boxes.
void WarpDialog::loadFields() {}

SignpostDialog::SignpostDialog(Workbench& bench, QWidget* owner)
    : EventDialog(bench, EventKind::Signpost, QStringLiteral("SingpostForm"),
                  QStringLiteral("Singpost"), QColor(255, 0, 0), QColor(255, 255, 0), owner),
      hidden_(new QCheckBox(QStringLiteral("Hidden Item"), fields_)) {
    // The text block and bank take any integer.
    addSpin(QStringLiteral("TextBlockSpin"), QStringLiteral("Text Block:"), 3, false);
    addSpin(QStringLiteral("TextBankSpin"), QStringLiteral("Text Bank:"), 4, false);
    hidden_->setObjectName(QStringLiteral("HiddenCheck"));
    addRow(hidden_);
    // clicked comes only from the user, so loadFields' setChecked does not write.
    connect(hidden_, &QCheckBox::clicked, this, [this](bool ticked) {
        bench_.document().setSignpostHiddenItem(bench_.view().selectedEvent(), ticked);
    });
    finishLayout(QSize(216, 69));
}

void SignpostDialog::loadFields() {
    // Any kind but 0 shows as a hidden item; only a click stores 7 or 0.
    hidden_->setChecked(bench_.document().eventTables().byte(bench_.view().selectedEvent(),
                                                             kSignpostKindByte) != 0);
}

PersonDialog::PersonDialog(Workbench& bench, QWidget* owner)
    : EventDialog(bench, EventKind::Person, QStringLiteral("PeopleForm"), QStringLiteral("People"),
                  QColor(255, 255, 0), QColor(0, 255, 255), owner),
      hidden_(new QCheckBox(QStringLiteral("Hidden"), fields_)), when_(new QComboBox(fields_)) {
    // The byte indexes of the person record's fields.
    addSpin(QStringLiteral("PictureSpin"), QStringLiteral("Picture Number:"), 0, true);
    addSpin(QStringLiteral("FaceSpin"), QStringLiteral("Facing:"), 3, true);
    addSpin(QStringLiteral("MoveSpin"), QStringLiteral("Movement:"), 4, true);
    addSpin(QStringLiteral("FuncSpin"), QStringLiteral("Function:"), 7, true);
    addSpin(QStringLiteral("TextBlockSpin"), QStringLiteral("Text Block:"), 9, true);
    addSpin(QStringLiteral("TextBankSpin"), QStringLiteral("Text Bank:"), 10, true);
    hidden_->setObjectName(QStringLiteral("HiddenCheck"));
    addRow(hidden_);
    auto* whenLabel = new QLabel(QStringLiteral("This people is shown/hidden when/if:"), fields_);
    whenLabel->setTextFormat(Qt::PlainText);
    labelFor(whenLabel, when_);
    addRow(whenLabel);
    when_->setObjectName(QStringLiteral("WhenBox"));
    // The list is enabled only while Hidden is ticked.
    when_->setEnabled(false);
    addRow(when_);
    addSpin(QStringLiteral("Unk1Spin"), QStringLiteral("Unknown1:"), 5, true);
    addSpin(QStringLiteral("Unk2Spin"), QStringLiteral("Unknown2:"), 6, true);
    addSpin(QStringLiteral("Unk3Spin"), QStringLiteral("Unknown3:"), 8, true);
    // The flag list comes from the configuration and is read again whenever the data folder
    // changes.
    setFlagDescriptions(bench.session().config().flagDescriptions());
    connect(&bench.session(), &RomSession::dataFolderChanged, this,
            [this] { setFlagDescriptions(bench_.session().config().flagDescriptions()); });

    // Ticking passes the list's current index, so the person is tied to the flag already shown.
    connect(hidden_, &QCheckBox::clicked, this, [this](bool ticked) {
        bench_.document().setPersonHidden(bench_.view().selectedEvent(), ticked,
                                          when_->currentIndex());
        when_->setEnabled(ticked);
    });
    // Picking a flag writes its index as the person's flag.
    connect(when_, &QComboBox::activated, this, [this](int index) {
        bench_.document().setPersonFlag(bench_.view().selectedEvent(), index);
    });
    finishLayout(QSize(193, 383));
}

// Keeps the shown index across the refill; blocking stops the refill from counting as a choice.
void PersonDialog::setFlagDescriptions(const QStringList& descriptions) {
    const QSignalBlocker blocker(when_);
    const int shown = when_->currentIndex();
    when_->clear();
    when_->addItems(descriptions);
    when_->setCurrentIndex(shown);
}

QStringList PersonDialog::flagDescriptions() const {
    QStringList descriptions;
    for (int i = 0; i < when_->count(); ++i)
        descriptions << when_->itemText(i);
    return descriptions;
}

void PersonDialog::loadFields() {
    const EventRef person = bench_.view().selectedEvent();
    // A person counts as hidden only when the flag-use byte equals kTiedToFlag.
    const bool tied =
        bench_.document().eventTables().byte(person, kPersonFlagUseByte) == kTiedToFlag;
    hidden_->setChecked(tied);
    when_->setEnabled(tied);
    // An untied person leaves the list showing what it showed before.
    if (tied) {
        const QSignalBlocker blocker(when_);
        // The flag byte is used directly as the list index.
        when_->setCurrentIndex(bench_.document().eventTables().byte(person, kPersonFlagByte));
    }
}

EventBuilderWindow::EventBuilderWindow(Workbench& bench, QWidget* owner)
    : SecondaryWindow(QStringLiteral("EventBuilder"), QStringLiteral("Build Events"), QSize(),
                      owner),
      bench_(bench) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);

    auto* countFrame = new QFrame(this);
    countFrame->setFrameShape(QFrame::StyledPanel);
    auto* countGrid = new QGridLayout(countFrame);
    // Each count box takes 0..kMaxRecords, and any change recomputes the bytes needed.
    const auto addCount = [&](const QString& objectName, const QString& label) {
        auto* box = new NumberField(countFrame);
        box->setObjectName(objectName);
        box->setRange(0, EventTables::kMaxRecords);
        const int row = countGrid->rowCount();
        auto* caption = new QLabel(label, countFrame);
        labelFor(caption, box);
        countGrid->addWidget(caption, row, 0);
        countGrid->addWidget(box, row, 1);
        connect(box, &QSpinBox::valueChanged, this, &EventBuilderWindow::showBytesNeeded);
        return box;
    };
    warps_ = addCount(QStringLiteral("WarpNum"), QStringLiteral("Number Of Warp:"));
    signposts_ = addCount(QStringLiteral("SingNum"), QStringLiteral("Number Of Singpost:"));
    people_ = addCount(QStringLiteral("PeopNum"), QStringLiteral("Number Of People:"));
    column->addWidget(countFrame);

    auto* sizes = new QFrame(this);
    sizes->setFrameShape(QFrame::StyledPanel);
    auto* sizeColumn = new QVBoxLayout(sizes);
    needed_ = new QLabel(QStringLiteral("Bytes Needed:"), sizes);
    needed_->setObjectName(QStringLiteral("Need"));
    available_ = new QLabel(QStringLiteral("Bytes Available:"), sizes);
    available_->setObjectName(QStringLiteral("Avail"));
    sizeColumn->addWidget(needed_);
    sizeColumn->addWidget(available_);
    column->addWidget(sizes);

    auto* button = new QPushButton(QStringLiteral("Re-Build Events"), this);
    button->setObjectName(QStringLiteral("Button1"));
    column->addWidget(button);
    connect(button, &QPushButton::clicked, this,
            [this] { bench_.eventStructure().rebuild(counts()); });
    connect(&bench_.eventStructure(), &EventStructure::rebuilt, this, &QWidget::close);
    setFixedSize(QSize(188, 216).expandedTo(sizeHint()));
}

EventCounts EventBuilderWindow::counts() const {
    // Counts are given in the order warps, signposts, people.
    return {warps_->value(), signposts_->value(), people_->value()};
}

void EventBuilderWindow::showBytesNeeded() {
    needed_->setText(QStringLiteral("Bytes Needed: %1").arg(EventRebuild::bytesNeeded(counts())));
}

void EventBuilderWindow::showEvent(QShowEvent* event) {
    // Read when the window becomes visible, not when it comes back from the task bar.
    if (event->spontaneous()) {
        SecondaryWindow::showEvent(event);
        return;
    }
    // The boxes start at the current record counts.
    const EventLocation& location = bench_.document().eventTables().location();
    warps_->setValue(location.warpCount);
    signposts_->setValue(location.signpostCount);
    people_->setValue(location.personCount);
    // Called directly, because setValue emits no signal when a count is unchanged, and the label
    // would then go stale.
    showBytesNeeded();
    // The space available is read once each time the window opens.
    available_->setText(
        QStringLiteral("Bytes Available: %1").arg(bench_.eventStructure().rebuildBytesAvailable()));
    SecondaryWindow::showEvent(event);
}

} // namespace tarnwick
