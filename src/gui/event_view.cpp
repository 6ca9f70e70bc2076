#include "gui/event_view.h"

#include <QMouseEvent>

namespace tarnwick {

EventView::EventView(Editor& editor, QWidget* parent)
    : PictureView(editor, QStringLiteral("EventBox"), parent) {
    setAccessibleName(QStringLiteral("Event view"));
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

} // namespace tarnwick
