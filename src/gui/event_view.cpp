/*
 * Shows the event picture and turns input on it into workbench calls. Mouse moves, presses and
 * releases, and the handled keys, go to the event input; the context menu and the Delete key add
 * or remove events through the event structure. The view repaints when the view state's event
 * cursor moves. When the pictures report a new picture, a visible view shows it at once, while a
 * hidden one only sets a flag that showEvent acts on. The step cursor is a yellow overlay drawn
 * only while the view has the focus and the view state marks the cursor shown.
 */
#include "gui/event_view.h"

#include "core/view/view_drawing.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

EventView::EventView(Workbench& bench, QWidget* parent)
    : PictureView(bench, QStringLiteral("EventBox"), parent) {
    setAccessibleName(QStringLiteral("Event view"));
    setFocusPolicy(Qt::StrongFocus);
    // Each cursor move repaints the view, so the overlay follows the cursor.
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
    // Clearing the flag first means the picture is shown once per change, not again on every later
    // show.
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

void EventView::contextMenuEvent(QContextMenuEvent* event) {
    if (!bench_.document().hasMap())
        return;
    constexpr int kStep = EventPicture::kCellPixels;
    QPoint step = bench_.view().eventCursor();
    // The keyboard's menu opens at the centre of the cursor's step, shifted from picture to widget
    // coordinates by the margin and then mapped to the screen.
    QPoint menuAt = mapToGlobal(cellsInView(QRect(step, QSize(1, 1)), kStep, scale()).center() +
                                QPoint(margin(), margin()));
    bool onMap = true;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QPoint pixel = ViewZoom::toPicture(QPointF(event->pos()), margin(), scale());
        step = EventInput::stepAt(pixel);
        menuAt = event->globalPos();
        // Checked on the pixel itself, so a point in the margin left of or above the picture is
        // off the map whatever step it maps to.
        onMap = pixel.x() >= 0 && pixel.y() >= 0;
    }
    const CurrentMap& map = bench_.document().map();
    // The step grid is twice the map's size each way: a map of width 10 allows steps x from 0 to
    // 19.
    onMap = onMap && step.x() >= 0 && step.y() >= 0 && step.x() < 2 * map.width &&
            step.y() < 2 * map.height;
    const EventRef hit = bench_.document().eventTables().hit(step.x(), step.y());
    QMenu menu(this);
    if (hit.kind != EventKind::None) {
        QAction* remove = menu.addAction(QStringLiteral("&Delete"));
        remove->setObjectName(QStringLiteral("DeleteEvent1"));
        // The hit is captured by value when the menu is built; the bench is the context object of
        // the connection.
        connect(remove, &QAction::triggered, &bench_,
                [this, hit] { bench_.eventStructure().remove(hit); });
        menu.addSeparator();
    }
    const struct {
        EventKind kind;
        const char* caption;
        const char* name;
    } additions[] = {{EventKind::Warp, "Add &Warp", "AddWarp1"},
                     {EventKind::Signpost, "Add &Signpost", "AddSignpost1"},
                     {EventKind::Person, "Add &Person", "AddPerson1"}};
    for (const auto& addition : additions) {
        QAction* add = menu.addAction(QString::fromLatin1(addition.caption));
        add->setObjectName(QString::fromLatin1(addition.name));
        // Off the map the add entries are still listed, but disabled.
        add->setEnabled(onMap);
        connect(add, &QAction::triggered, &bench_,
                [this, kind = addition.kind, step] { bench_.eventStructure().add(kind, step); });
    }
    menu.exec(menuAt);
}

void EventView::keyPressEvent(QKeyEvent* event) {
    // Delete: the selected event goes, after the questions.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const EventRef selected = bench_.view().selectedEvent();
        if (bench_.document().eventTables().exists(selected))
            bench_.eventStructure().remove(selected);
        return;
    }
    const std::optional<QPoint> step = arrowStep(event);
    const std::optional<InputTrigger> key = keyTrigger(event);
    // A key without a trigger, or one the event input does not handle, goes to the base class. A
    // missing arrow step is passed as a zero step.
    if (!key || !bench_.eventInput().key(*key, event->modifiers(), step.value_or(QPoint()))) {
        PictureView::keyPressEvent(event);
        return;
    }
    constexpr int kStep = EventPicture::kCellPixels;
    // Scrolls so the cursor's step stays visible: step (3, 5) becomes a one-cell square whose
    // corner is (3, 5) times the cell size in picture pixels.
    keepInSight(QRect(bench_.view().eventCursor() * kStep, QSize(kStep, kStep)));
    update();
}

void EventView::focusInEvent(QFocusEvent* event) {
    PictureView::focusInEvent(event);
    // Reached by Tab: the step cursor shows where the keys will act.
    if (byKeyboard(event->reason()))
        bench_.view().setEventCursor(bench_.view().eventCursor(), true);
    // Repaints so the overlay appears or disappears with the focus.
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
    // Inset by one pixel so the two-pixel pen stays inside the step.
    painter.drawRect(step.adjusted(1, 1, -1, -1));
}

} // namespace tarnwick
