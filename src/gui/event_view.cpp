#include "gui/event_view.h"

#include "gui/map_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

EventView::EventView(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("EventBox"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(0, 0);
    connect(&editor_, &Editor::eventPictureChanged, this, [this] {
        const QSize size = editor_.eventPicture().size();
        if (this->size() != size)
            setFixedSize(size);
        update();
    });
}

void EventView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), editor_.eventPicture(), event->rect());
}

void EventView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    editor_.eventMouseMove(at.x(), at.y());
}

void EventView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    editor_.eventMousePress(at.x(), at.y(), editorButton(event->button()));
}

// The view keeps the mouse from the press on, so the release ends the drag wherever it happens.
void EventView::mouseReleaseEvent(QMouseEvent*) {
    editor_.eventMouseRelease();
}

} // namespace tarnwick
