/*
 * Draws the current map with the ring of neighbouring maps around it, draws the block palette, and
 * passes the pointer and the keys to the workbench's input pieces. PictureView sizes itself to the
 * scaled picture plus a margin on each side for the ring, repaints only the view pixels a change
 * touches, and converts between widget and picture pixels. MapView adds the overlays, the context
 * menu and the key routing to the workbench's map input. BlockPaletteView lays the palette's
 * single-column picture out in as many columns as its room allows and moves the choice by keys and
 * mouse. ZoomScrollArea zooms on Ctrl+wheel while keeping the point under the pointer in place;
 * the views scroll only when they sit in a scroll area's viewport.
 */
#include "gui/map_view.h"

#include "core/pictures/map_picture.h"
#include "core/rom/hex_text.h"
#include "core/view/view_drawing.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace tarnwick {

// Subclasses connect their own signals after these, so on a zoom change the resize here runs
// before their handlers.
PictureView::PictureView(Workbench& bench, const QString& objectName, QWidget* parent)
    : QWidget(parent), bench_(bench) {
    setObjectName(objectName);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No size until showPicture sets the scaled picture's size plus the margins.
    setFixedSize(0, 0);
    connect(&bench_.view().zoom(), &ViewZoom::changed, this,
            [this] { showPicture(QRect(QPoint(), pictureSize())); });
    // The ring around the map comes, goes or changes with the map.
    connect(&bench_.pictures(), &MapPictures::surroundingsChanged, this, [this] {
        showPicture(QRect(QPoint(), pictureSize()));
        update();
        // With a ring, the view starts at the map's top-left corner, the ring beyond the edges.
        QScrollArea* area = scrollArea();
        // Scrolling by the margin puts the map's top-left corner at the viewport's top-left
        // corner, so the ring starts just out of sight.
        if (area && margin() > 0) {
            area->horizontalScrollBar()->setValue(margin());
            area->verticalScrollBar()->setValue(margin());
        }
    });
}

QScrollArea* PictureView::scrollArea() const {
    // The view lies in a scroll area's viewport.
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

// In view pixels; it grows with the scale and is zero when there is no ring.
int PictureView::margin() const {
    return surroundingsMargin(bench_.pictures().surroundings(), scale());
}

// Resizes first, so the update below falls inside the widget; the area is in picture pixels and is
// moved by the margin, so with a margin of 16 at scale 1 the area (0,0,32,32) repaints
// (16,16,32,32).
void PictureView::showPicture(const QRect& area) {
    const int around = margin();
    const QSize size = viewSize(pictureSize(), scale()) + QSize(2 * around, 2 * around);
    if (this->size() != size)
        setFixedSize(size);
    if (scale() == 1.0) {
        update(area.translated(around, around));
        return;
    }
    // The view pixels of the picture's area, with one more on each side for the rounding.
    const QRect shown(viewLength(area.left(), scale()), viewLength(area.top(), scale()),
                      viewLength(area.width(), scale()), viewLength(area.height(), scale()));
    update(shown.adjusted(-1, -1, 1, 1).translated(around, around));
}

// The ring is painted in widget coordinates; after the translate, everything is painted in map
// coordinates scaled to view pixels.
void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int around = margin();
    if (around > 0)
        drawSurroundings(painter, bench_.pictures().surroundings(), bench_.pictures().blockImages(),
                         event->rect(), scale());
    // The picture and what lies over it, the map's corner at the margin.
    painter.translate(around, around);
    QRect exposed = event->rect().translated(-around, -around);
    // With a ring the exposed area can reach past the map, and the picture is drawn only for its
    // part that lies on the map.
    if (around > 0)
        exposed = exposed.intersected(QRect(QPoint(), viewSize(pictureSize(), scale())));
    drawScaledPicture(painter, pictureArea(pictureAreaOf(exposed, scale(), pictureSize())), exposed,
                      scale());
    paintOverlays(painter);
}

// The pixel's cell is looked up in the ring; a missing cell or a negative neighbour index gives
// nullopt, and otherwise the result holds the neighbour's name, the cell in that map and the
// pixel's offset inside the cell.
std::optional<PictureView::Neighbour> PictureView::neighbourAt(QPoint picturePixel) const {
    const MapSurroundings& around = bench_.pictures().surroundings();
    const QPoint cell = MapInput::cellAt(picturePixel);
    const MapSurroundings::Cell* ring = around.cellAt(cell);
    if (!ring || ring->neighbour < 0)
        return std::nullopt;
    return Neighbour{around.names()[ring->neighbour], ring->neighbourCell,
                     picturePixel - cell * BlockImageCache::kBlockSize};
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto neighbour = neighbourAt(picturePoint(event));
    if (!neighbour) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Sends the same pixel in the neighbour's map and the pointer's place in window coordinates,
    // the pair of values that scrollToPicturePoint takes.
    Q_EMIT neighbourOpened(neighbour->map,
                           neighbour->cell * BlockImageCache::kBlockSize + neighbour->within,
                           mapTo(window(), ViewZoom::widgetPixel(event->position())));
}

// Returns whether it wrote the status line, so a caller can tell that the pointer is over the
// ring.
bool PictureView::sayNeighbourAt(QPoint picturePixel) {
    const auto neighbour = neighbourAt(picturePixel);
    if (!neighbour)
        return false;
    bench_.status().set(QStringLiteral("%1 (%2, %3), a neighbour: double click to open it")
                            .arg(neighbour->map)
                            .arg(neighbour->cell.x())
                            .arg(neighbour->cell.y()));
    return true;
}

void PictureView::scrollToPicturePoint(QPoint picturePixel, QPoint windowPoint) {
    QScrollArea* area = scrollArea();
    if (!area)
        return;
    QWidget* viewport = area->viewport();
    // The picture pixel goes where the pointer is in the viewport.
    const QPoint inViewport = viewport->mapFrom(window(), windowPoint);
    const QPoint inView(margin() + ViewZoom::toView(picturePixel.x(), scale()),
                        margin() + ViewZoom::toView(picturePixel.y(), scale()));
    // The bar values are the pixel's place in the view minus the pointer's place in the viewport:
    // a pixel at view x 300 with the pointer at viewport x 100 gives a horizontal value of 200.
    area->horizontalScrollBar()->setValue(inView.x() - inViewport.x());
    area->verticalScrollBar()->setValue(inView.y() - inViewport.y());
}

void PictureView::keepInSight(const QRect& pictureArea) {
    QScrollArea* area = scrollArea();
    if (!area)
        return;
    const QRect shown =
        QRect(viewLength(pictureArea.left(), scale()), viewLength(pictureArea.top(), scale()),
              viewLength(pictureArea.width(), scale()), viewLength(pictureArea.height(), scale()))
            .translated(margin(), margin());
    // ensureVisible takes a centre and half-extents, so the area plus 4 pixels on each side is
    // brought into the viewport.
    area->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 4,
                        shown.height() / 2 + 4);
}

// A unit step for each arrow key; any other key gives nullopt.
std::optional<QPoint> arrowStep(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

// True when focus came from Tab, Shift+Tab or a shortcut.
bool byKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Both Return keys give Enter; a key without a trigger gives nullopt, so the caller passes it on.
std::optional<InputTrigger> keyTrigger(const QKeyEvent* event) {
    if (arrowStep(event))
        return InputTrigger::Arrow;
    switch (event->key()) {
    case Qt::Key_Space:
        return InputTrigger::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return InputTrigger::Enter;
    default:
        return std::nullopt;
    }
}

QPoint PictureView::picturePoint(const QMouseEvent* event) const {
    // Removes the margin and the scale, so the ring's pixels come out beyond the map's range.
    return ViewZoom::toPicture(event->position(), margin(), scale());
}

MapView::MapView(Workbench& bench, QWidget* parent)
    : PictureView(bench, QStringLiteral("MapBox"), parent) {
    setCursor(Qt::DragMoveCursor);
    setAccessibleName(QStringLiteral("Map view"));
    setFocusPolicy(Qt::StrongFocus);
    connect(&bench_.pictures(), &MapPictures::mapPictureChanged, this, &MapView::showPicture);
    connect(&bench_.view(), &MapViewState::overlayChanged, this, &MapView::showOverlays);
    // Keeps the stored overlay area in the new scale, so the next showOverlays clears the right
    // pixels.
    connect(&bench_.view().zoom(), &ViewZoom::changed, this,
            [this] { overlayArea_ = mapOverlayArea(bench_.mapInput().overlay(), scale()); });
}

QString MapView::describePointed() const {
    const std::optional<QPoint> cell = bench_.view().hoveredCell();
    return cell ? bench_.document().describeCell(cell->x(), cell->y()) : QStringLiteral("No cell");
}

// Repaints the union of the old and new overlay areas, two pixels wider, so the overlay's old
// place is cleared and its new one drawn.
void MapView::showOverlays() {
    const QRect area = mapOverlayArea(bench_.mapInput().overlay(), scale());
    const QRect changed = (overlayArea_ | area).adjusted(-2, -2, 2, 2);
    overlayArea_ = area;
    if (!changed.isEmpty())
        update(changed.translated(margin(), margin()));
}

// Called from paintEvent with the painter already moved by the margin.
void MapView::paintOverlays(QPainter& painter) {
    const CurrentMap& map = bench_.document().map();
    drawMapOverlays(painter, bench_.mapInput().overlay(), bench_.pictures().blockImages(),
                    map.tileset, QSize(map.width, map.height), scale());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    bench_.mapInput().mouseMove(picturePoint(event));
    sayNeighbourAt(picturePoint(event));
}

// The routing table decides what the button and the modifiers do.
void MapView::mousePressEvent(QMouseEvent* event) {
    bench_.mapInput().mousePress(picturePoint(event), buttonTrigger(event->button()),
                                 event->modifiers());
}

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    // A plain right click opens no menu here; with the mouse the menu needs Ctrl held.
    if (event->reason() == QContextMenuEvent::Mouse &&
        !event->modifiers().testFlag(Qt::ControlModifier))
        return;
    QPoint pixel = ViewZoom::toPicture(QPointF(event->pos()), margin(), scale());
    QPoint menuAt = event->globalPos();
    // From the keyboard (the Menu key, Shift+F10) the menu is about the cell cursor.
    if (event->reason() != QContextMenuEvent::Mouse && bench_.view().hoveredCell()) {
        const QPoint cell = *bench_.view().hoveredCell();
        // The centre of the hovered cell: with 16-pixel blocks, cell (3,2) gives pixel (56,40),
        // and the menu opens at that point scaled and moved by the margin.
        pixel = QPoint(cell.x() * kBlockPixels + kBlockPixels / 2,
                       cell.y() * kBlockPixels + kBlockPixels / 2);
        menuAt = mapToGlobal(QPoint(qRound(pixel.x() * scale()), qRound(pixel.y() * scale())) +
                             QPoint(margin(), margin()));
    }
    QMenu menu(this);
    QAction* here = menu.addAction(QStringLiteral("&Play Test From Here"));
    here->setObjectName(QStringLiteral("PlayTestFromHere1"));
    // The pixel is captured now, so the play test starts where the menu was asked for, whatever
    // the pointer does later.
    connect(here, &QAction::triggered, &bench_, [this, pixel] { bench_.playTest().run(pixel); });
    menu.exec(menuAt);
}

void MapView::mouseReleaseEvent(QMouseEvent*) {
    bench_.mapInput().mouseRelease();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPoint> step = arrowStep(event);
    const std::optional<InputTrigger> key = keyTrigger(event);
    // Keys with no trigger, or that the map input refuses, go to the base class; a non-arrow key
    // passes a zero step.
    if (!key || !bench_.mapInput().key(*key, event->modifiers(), step.value_or(QPoint()))) {
        PictureView::keyPressEvent(event);
        return;
    }
    // After an accepted key the cursor's cell is scrolled into sight, so arrow moves can't leave
    // it off-screen.
    if (const std::optional<QPoint> cell = bench_.view().hoveredCell())
        keepInSight(QRect(*cell * BlockImageCache::kBlockSize,
                          QSize(BlockImageCache::kBlockSize, BlockImageCache::kBlockSize)));
}

void MapView::leaveEvent(QEvent* event) {
    // Lets the map input drop the hover state once the pointer leaves the view.
    bench_.mapInput().mouseLeave();
    PictureView::leaveEvent(event);
}

BlockPaletteView::BlockPaletteView(Workbench& bench, QWidget* parent)
    : QWidget(parent), bench_(bench) {
    setObjectName(QStringLiteral("BlockPalette"));
    setAccessibleName(QStringLiteral("Block palette"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(0, 0);
    connect(&bench_.pictures(), &MapPictures::paletteChanged, this, [this] {
        followSize();
        update();
    });
    // A new choice changes only the highlight, so a plain repaint is enough.
    connect(&bench_.view(), &MapViewState::selectedBlockChanged, this,
            qOverload<>(&QWidget::update));
}

QString BlockPaletteView::describeChosen() const {
    return QStringLiteral("Block %1 chosen").arg(hexText(bench_.view().selectedBlock(), 2));
}

int BlockPaletteView::blocks() const {
    // The palette picture is one column of blocks: a height of 512 with 16-pixel blocks gives 32
    // blocks.
    return bench_.pictures().paletteSize().height() / BlockImageCache::kBlockSize;
}

void BlockPaletteView::followSize() {
    // Until a tileset is built the palette has no room at all.
    if (!bench_.pictures().paletteSize().isValid())
        setFixedSize(bench_.pictures().paletteSize());
    else
        setFixedSize(PaletteLayout::size(blocks(), columns_));
}

void BlockPaletteView::setRoomWidth(int width) {
    const int columns = PaletteLayout::columnsFor(width);
    // Resizing and repainting happen only when the width changes the column count.
    if (columns == columns_)
        return;
    columns_ = columns;
    followSize();
    update();
}

void BlockPaletteView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& picture = bench_.pictures().palettePicture();
    if (columns_ == 1) {
        painter.drawImage(event->rect(), picture, event->rect());
    } else {
        // The background fills the empty places after the last block.
        painter.fillRect(event->rect(), palette().window());
        const int size = BlockImageCache::kBlockSize;
        for (int k = 0; k < blocks(); ++k) {
            // Block k moves from row k of the picture to column k % columns_, row k / columns_:
            // with 3 columns, block 7 lands in column 1, row 2.
            const QRect target((k % columns_) * size, (k / columns_) * size, size, size);
            if (target.intersects(event->rect()))
                painter.drawImage(target, picture, QRect(0, k * size, size, size));
        }
    }
    drawPaletteChoice(painter, bench_.view().selectedBlock(), columns_);
}

void BlockPaletteView::keyPressEvent(QKeyEvent* event) {
    const int size = BlockImageCache::kBlockSize;
    // At least one row, so Page Up and Page Down always move.
    const int shownRows = std::max(1, visibleRegion().boundingRect().height() / size);
    const int page = shownRows * columns_;
    int steps = 0;
    if (const std::optional<QPoint> step = arrowStep(event)) {
        // Up and down move by a whole row of columns_ blocks.
        steps = step->x() + step->y() * columns_;
    } else {
        switch (event->key()) {
        case Qt::Key_PageUp:
            steps = -page;
            break;
        case Qt::Key_PageDown:
            steps = page;
            break;
        case Qt::Key_Home:
            // Home and End step by the full block count, as far as any move can go.
            steps = -blocks();
            break;
        case Qt::Key_End:
            steps = blocks();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
    }
    const int row = bench_.paletteChoice().step(steps);
    // A negative row skips the scrolling and the accessibility notice.
    if (row < 0)
        return;
    // The chosen block stays in sight in the scroll area around the palette.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            const QPoint centre =
                mapTo(scroll->widget(), QPoint((row % columns_) * size + size / 2,
                                               (row / columns_) * size + size / 2));
            scroll->ensureVisible(centre.x(), centre.y(), size / 2, size / 2);
            break;
        }
    // Tells screen readers which block is now chosen.
    QAccessibleValueChangeEvent changed(this, describeChosen());
    QAccessible::updateAccessibility(&changed);
}

void BlockPaletteView::mouseMoveEvent(QMouseEvent* event) {
    // Only the y of the pixel in the single-column picture is passed, which is the block's place
    // in that column.
    bench_.paletteChoice().hover(
        PaletteLayout::toPicture(ViewZoom::widgetPixel(event->position()), blocks(), columns_).y());
}

void BlockPaletteView::mousePressEvent(QMouseEvent* event) {
    bench_.paletteChoice().press(
        PaletteLayout::toPicture(ViewZoom::widgetPixel(event->position()), blocks(), columns_).y());
}

ZoomScrollArea::ZoomScrollArea(ViewZoom& zoom, QWidget* parent) : QScrollArea(parent), zoom_(zoom) {
    // The view inside takes the keyboard and keeps its cursor in sight.
    setFocusPolicy(Qt::NoFocus);
}

// Keeps the content under anchor, a viewport point, in place: the scroll values and scale are read
// before the zoom runs, and nothing moves when the zoom leaves the scale unchanged, as at a zoom
// limit.
void ZoomScrollArea::zoomAbout(QPoint anchor, const std::function<void()>& zoom) {
    const double before = zoom_.scale();
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    zoom();
    const double after = zoom_.scale();
    if (after == before)
        return;
    horizontalScrollBar()->setValue(ViewZoom::anchoredScroll(h, anchor.x(), before, after));
    verticalScrollBar()->setValue(ViewZoom::anchoredScroll(v, anchor.y(), before, after));
}

void ZoomScrollArea::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Accepted so that Ctrl+wheel does not also scroll; each event zooms one step whatever its
    // size, and a purely horizontal wheel does nothing.
    event->accept();
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    const QPoint anchor = viewport()->mapFrom(this, ViewZoom::widgetPixel(event->position()));
    zoomAbout(anchor, [this, steps] {
        if (steps > 0)
            zoom_.zoomIn();
        else
            zoom_.zoomOut();
    });
}

} // namespace tarnwick
