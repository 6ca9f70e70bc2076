#include "gui/event_view.h"

#include "core/view/view_drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

EventView::EventView(Editor& editor, QWidget* parent)
    : PictureView(editor, QStringLiteral("EventBox"), parent) {
    setAccessibleName(QStringLiteral("Event view"));
    setFocusPolicy(Qt::StrongFocus);
    connect(&editor_, &Editor::eventPictureChanged, this, [this] {
        // A hidden view takes the picture when it is shown: asking for it draws it.
        if (isVisible())
            showPicture(editor_.eventPicture().rect());
        else
            pictureChanged_ = true;
    });
}

void EventView::showEvent(QShowEvent* event) {
    PictureView::showEvent(event);
    if (pictureChanged_) {
        pictureChanged_ = false;
        showPicture(editor_.eventPicture().rect());
    }
}

void EventView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = picturePoint(event);
    editor_.eventMouseMove(at.x(), at.y());
}

void EventView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = picturePoint(event);
    editor_.eventMousePress(at.x(), at.y(), editorButton(event->button()));
}

// The view keeps the mouse from the press on, so the release ends the drag wherever it happens.
void EventView::mouseReleaseEvent(QMouseEvent*) {
    editor_.eventMouseRelease();
}

void EventView::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<QPoint> step = arrowStep(event)) {
        editor_.moveEventCursor(step->x(), step->y());
    } else if (event->key() == Qt::Key_Space) {
        editor_.pickOrDropAtEventCursor();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        editor_.openSelectedEvent();
    } else {
        PictureView::keyPressEvent(event);
        return;
    }
    constexpr int kStep = EventPicture::kCellPixels;
    keepInSight(QRect(editor_.eventCursor() * kStep, QSize(kStep, kStep)));
    update();
}

void EventView::focusInEvent(QFocusEvent* event) {
    PictureView::focusInEvent(event);
    update();
}

void EventView::focusOutEvent(QFocusEvent* event) {
    PictureView::focusOutEvent(event);
    update();
}

void EventView::paintOverlays(QPainter& painter) {
    // The step cursor shows while the view has the keyboard.
    if (!hasFocus())
        return;
    constexpr int kStep = EventPicture::kCellPixels;
    const QRect step = cellsInView(QRect(editor_.eventCursor(), QSize(1, 1)), kStep, scale());
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(step.adjusted(1, 1, -1, -1));
}

} // namespace tarnwick
