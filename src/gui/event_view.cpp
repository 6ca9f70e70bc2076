#include "gui/event_view.h"

#include "core/view/view_drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

EventView::EventView(Workbench& bench, QWidget* parent)
    : PictureView(bench, QStringLiteral("EventBox"), parent) {
    setAccessibleName(QStringLiteral("Event view"));
    setFocusPolicy(Qt::StrongFocus);
    connect(&bench_.view(), &MapViewState::eventCursorChanged, this, qOverload<>(&QWidget::update));
    connect(&bench_.pictures(), &MapPictures::eventPictureChanged, this, [this] {
        // A hidden view takes the picture when it is shown: asking for it draws it.
        if (isVisible())
            showPicture(QRect(QPoint(), pictureSize()));
        else
            pictureChanged_ = true;
    });
}

void EventView::showEvent(QShowEvent* event) {
    PictureView::showEvent(event);
    if (pictureChanged_) {
        pictureChanged_ = false;
        showPicture(QRect(QPoint(), pictureSize()));
    }
}

void EventView::mouseMoveEvent(QMouseEvent* event) {
    bench_.eventInput().mouseMove(picturePoint(event));
    sayNeighbourAt(picturePoint(event));
}

void EventView::mousePressEvent(QMouseEvent* event) {
    bench_.eventInput().mousePress(picturePoint(event), buttonTrigger(event->button()),
                                   event->modifiers());
}

// The view keeps the mouse from the press on, so the release ends the drag wherever it happens.
void EventView::mouseReleaseEvent(QMouseEvent*) {
    bench_.eventInput().mouseRelease();
}

void EventView::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPoint> step = arrowStep(event);
    const std::optional<InputTrigger> key = keyTrigger(event);
    if (!key || !bench_.eventInput().key(*key, event->modifiers(), step.value_or(QPoint()))) {
        PictureView::keyPressEvent(event);
        return;
    }
    constexpr int kStep = EventPicture::kCellPixels;
    keepInSight(QRect(bench_.view().eventCursor() * kStep, QSize(kStep, kStep)));
    update();
}

void EventView::focusInEvent(QFocusEvent* event) {
    PictureView::focusInEvent(event);
    // Reached by Tab: the step cursor shows where the keys will act.
    if (byKeyboard(event->reason()))
        bench_.view().setEventCursor(bench_.view().eventCursor(), true);
    update();
}

void EventView::focusOutEvent(QFocusEvent* event) {
    PictureView::focusOutEvent(event);
    update();
}

void EventView::paintOverlays(QPainter& painter) {
    // The step cursor shows while the view has the keyboard, once a key was used on it.
    if (!hasFocus() || !bench_.view().eventCursorShown())
        return;
    constexpr int kStep = EventPicture::kCellPixels;
    const QRect step = cellsInView(QRect(bench_.view().eventCursor(), QSize(1, 1)), kStep, scale());
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(step.adjusted(1, 1, -1, -1));
}

} // namespace tarnwick
