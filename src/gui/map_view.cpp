#include "gui/map_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

Editor::MouseButton editorButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return Editor::MouseButton::Left;
    case Qt::RightButton:
        return Editor::MouseButton::Right;
    default:
        return Editor::MouseButton::Middle;
    }
}

PictureView::PictureView(Editor& editor, const QString& objectName, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(objectName);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(0, 0);
}

void PictureView::showPicture(const QRect& area) {
    const QSize size = picture().size();
    if (this->size() != size)
        setFixedSize(size);
    update(area);
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture(), event->rect());
}

MapView::MapView(Editor& editor, QWidget* parent)
    : PictureView(editor, QStringLiteral("MapBox"), parent) {
    setCursor(Qt::DragMoveCursor);
    connect(&editor_, &Editor::mapPictureChanged, this, &MapView::showPicture);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    editor_.mapMouseMove(at.x(), at.y());
}

void MapView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Shift+click fills the connected region, Ctrl+Shift+click replaces the value everywhere.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() == Qt::LeftButton && modifiers.testFlag(Qt::ShiftModifier)) {
        if (modifiers.testFlag(Qt::ControlModifier))
            editor_.replaceEverywhere(at.x(), at.y());
        else
            editor_.fillRegion(at.x(), at.y());
        return;
    }
    editor_.mapMousePress(at.x(), at.y(), editorButton(event->button()));
}

void MapView::mouseReleaseEvent(QMouseEvent*) {
    editor_.mapMouseRelease();
}

BlockPaletteView::BlockPaletteView(Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("BlockPalette"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(0, 0);
    connect(&editor_, &Editor::paletteChanged, this, [this] {
        setFixedSize(editor_.paletteSize());
        update();
    });
}

void BlockPaletteView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), editor_.palettePicture(), event->rect());
}

void BlockPaletteView::mouseMoveEvent(QMouseEvent* event) {
    editor_.paletteMouseMove(event->position().toPoint().y());
}

void BlockPaletteView::mousePressEvent(QMouseEvent* event) {
    editor_.paletteMousePress(event->position().toPoint().y());
}

} // namespace tarnwick
