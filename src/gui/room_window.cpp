#include "gui/room_window.h"

#include "core/session/room_report.h"
#include "core/workbench/workbench.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarnwick {

RoomWindow::RoomWindow(Workbench& bench, QWidget* owner)
    : QWidget(owner, Qt::Window), bench_(bench) {
    setObjectName(QStringLiteral("RoomForm"));
    setWindowTitle(QStringLiteral("Room in Rom"));
    auto* column = new QVBoxLayout(this);
    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("RoomList"));
    list_->setReadOnly(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setAccessibleName(QStringLiteral("Room in the ROM, by bank"));
    list_->setToolTip(QStringLiteral("The free bytes of each bank, where new and growing tables "
                                     "go, and the tables Tarnwick placed there"));
    column->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("RefreshRoom"));
    connect(refresh, &QPushButton::clicked, this, &RoomWindow::refresh);
    buttons->addWidget(refresh);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseRoom"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    column->addLayout(buttons);
    resize(560, 380);
}

void RoomWindow::refresh() {
    if (!bench_.session().hasRom()) {
        list_->setPlainText(QStringLiteral("No ROM is loaded."));
        return;
    }
    list_->setPlainText(roomReport(bench_.eventStructure().room()).join(QLatin1Char('\n')));
}

void RoomWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        refresh();
    QWidget::showEvent(event);
}

} // namespace tarnwick
