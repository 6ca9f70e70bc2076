/*
 * Builds a fixed-size tool window with an address field and three number fields for width, height
 * and tileset, each limited to 1..50. The Try button passes their current values to the session's
 * tryMap, and Cancel closes the window.
 */
#include "gui/try_map_window.h"

#include "gui/accessibility.h"
#include "gui/number_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tarnwick {
namespace {

// A tried map fits the cells buffer (50 × 50 cells) and the block image cache (50 tilesets).
constexpr int kLargest = 50;

} // namespace

TryMapWindow::TryMapWindow(Workbench& bench, QWidget* owner)
    : SecondaryWindow(QStringLiteral("TryForm"), QStringLiteral("Try Map"), QSize(), owner),
      bench_(bench), address_(new QLineEdit(this)) {
    // Replacing the flags gives a tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    move(185, 107);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    address_->setObjectName(QStringLiteral("Edit1"));
    address_->setFixedWidth(70);
    auto* addressLabel = new QLabel(QStringLiteral("Map Start Address:"), this);
    labelFor(addressLabel, address_);
    grid->addWidget(addressLabel, 0, 0);
    grid->addWidget(address_, 0, 1, Qt::AlignRight);
    // Each call appends a label and its field in the next grid row, so the order of the calls
    // below is the order on screen.
    const auto addSpin = [this, grid](const char* objectName, const char* caption) {
        auto* spin = new NumberField(this);
        spin->setObjectName(QString::fromLatin1(objectName));
        spin->setRange(1, kLargest);
        const int row = grid->rowCount();
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        labelFor(label, spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(spin, row, 1, Qt::AlignRight);
        return spin;
    };
    width_ = addSpin("SpinEdit1", "X Size:");
    height_ = addSpin("SpinEdit2", "Y Size:");
    tileset_ = addSpin("SpinEdit3", "Tileset Number:");
    auto* tryButton = new QPushButton(QStringLiteral("Try"), this);
    tryButton->setObjectName(QStringLiteral("Button1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    const int row = grid->rowCount();
    grid->addWidget(tryButton, row, 0);
    grid->addWidget(cancel, row, 1);
    // The address goes to tryMap as typed. The number fields' values are already within 1..50.
    connect(tryButton, &QPushButton::clicked, this, [this] {
        bench_.session().tryMap(address_->text(), width_->value(), height_->value(),
                                tileset_->value());
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // The window is at least 172 × 132, larger if the layout needs it, and cannot be resized.
    setFixedSize(QSize(172, 132).expandedTo(sizeHint()));
}

} // namespace tarnwick
