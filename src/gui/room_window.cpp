/*
 * Builds a top-level window that lists each bank of the loaded ROM with its free bytes, free range
 * count, largest range and its start, and the tables placed there. A total of free bytes sits
 * below the list. refresh reads the room from the workbench's event structure and rebuilds the
 * list. It runs on the Refresh button and whenever the program shows the window.
 */
#include "gui/room_window.h"

#include "core/rom/hex_text.h"
#include "core/session/room_report.h"
#include "core/workbench/workbench.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnwick {

RoomWindow::RoomWindow(Workbench& bench, QWidget* owner)
    : QWidget(owner, Qt::Window), bench_(bench) {
    setObjectName(QStringLiteral("RoomForm"));
    setWindowTitle(QStringLiteral("Room in Rom"));
    auto* column = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("RoomList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Bank"), QStringLiteral("Free bytes"),
                            QStringLiteral("Ranges"), QStringLiteral("Largest"),
                            QStringLiteral("From"), QStringLiteral("Placed by Tarnwick")});
    list_->setAccessibleName(QStringLiteral("Room in the ROM, by bank"));
    list_->setToolTip(QStringLiteral("The free bytes of each bank, where new and growing tables "
                                     "go, and the tables Tarnwick placed there"));
    column->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("RoomTotal"));
    buttons->addWidget(total_, 1);
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("RefreshRoom"));
    connect(refresh, &QPushButton::clicked, this, &RoomWindow::refresh);
    buttons->addWidget(refresh);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseRoom"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    column->addLayout(buttons);
    resize(720, 420);
}

// The list is cleared first, so with no ROM it stays empty beside the message.
void RoomWindow::refresh() {
    list_->clear();
    if (!bench_.session().hasRom()) {
        total_->setText(QStringLiteral("No ROM is loaded."));
        return;
    }
    const RomRoom room = bench_.eventStructure().room();
    // Summed in 64 bits over all banks for the total label.
    std::int64_t total = 0;
    for (const RoomOfBank& bank : roomOfBanks(room)) {
        total += bank.free;
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QStringLiteral("$") + hexText(bank.bank, 2));
        item->setText(1, QString::number(bank.free));
        item->setText(2, QString::number(bank.ranges));
        item->setText(3, QString::number(bank.largest.length));
        // A bank without free bytes leaves the start column blank.
        item->setText(4, bank.free > 0 ? QStringLiteral("$") + hexText(bank.largest.start, 1)
                                       : QString());
        item->setText(5, bank.placed.join(QStringLiteral(", ")));
        // The tooltip gives the placed tables one per line, since the joined cell text may be cut
        // off.
        item->setToolTip(5, bank.placed.join(QLatin1Char('\n')));
        // Columns 1 to 3 hold counts and are aligned right.
        for (int column = 1; column <= 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The column widths follow the new contents on every refresh.
    for (int column = 0; column < list_->columnCount(); ++column)
        list_->resizeColumnToContents(column);
    total_->setText(QStringLiteral("%1 bytes free in the ROM.").arg(total));
}

void RoomWindow::showEvent(QShowEvent* event) {
    // Only show events sent by the program refresh the list. Spontaneous ones from the window
    // system leave it as it was.
    if (!event->spontaneous())
        refresh();
    QWidget::showEvent(event);
}

} // namespace tarnwick
