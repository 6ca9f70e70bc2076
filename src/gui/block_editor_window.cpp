/*
 * Builds the block editor window from three picture boxes: the block list inside a scroll area,
 * the chosen block enlarged, and the tile sheet. Each box asks the workbench for its picture at
 * every paint. Each box turns mouse moves and presses, or arrow keys with Space and Enter, into
 * pixel points and hands them to the workbench's block editing. The window repaints when block
 * editing signals a change (showBlock) or when the palette changes. fitSheet resizes the sheet
 * box, and the window around it, to the current sheet's height. open() shows the window only after
 * block editing agrees to open.
 */
#include "gui/block_editor_window.h"

#include "core/view/view_drawing.h"
#include "gui/map_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <functional>

namespace tarnwick {
namespace {

// A sheet of 96 tiles (6 rows) shows in a box two pixel rows taller, as it always has.
constexpr int kSmallSheetHeight = 96;
constexpr int kSmallSheetBox = 98;
// The pixel height of a sheet holding the most tiles: its number of rows (kMaxTiles /
// kTilesPerRow) times the tile size. fitSheet never makes the sheet box taller than this.
constexpr int kFullSheetHeight =
    TileSheet::kTileSize * TileSheet::kMaxTiles / TileSheet::kTilesPerRow;

// A picture drawn from its top-left corner, handing the mouse on. On the keyboard a cursor
// goes from cell to cell of the picture with the arrow keys, and Space or Enter presses there.
class PictureBox : public QWidget {
public:
    using Picture = std::function<QImage()>;
    using Mouse = std::function<void(int x, int y)>;

    // `cell` is the size of one keyboard step. `press` is called without a check, so every box is
    // given one. `move` may be empty, as the tile box passes it.
    PictureBox(const QString& objectName, QSize cell, Picture picture, Mouse move, Mouse press,
               QWidget* parent)
        : QWidget(parent), cell_(cell), picture_(std::move(picture)), move_(std::move(move)),
          press_(std::move(press)) {
        setObjectName(objectName);
        // Move events then arrive with no button held, so the hover labels follow the pointer.
        setMouseTracking(true);
        // Both Tab and a click give focus, which the keyboard cursor needs.
        setFocusPolicy(Qt::StrongFocus);
    }

    QPoint cursor() const { return cursor_; }

protected:
    // picture_ runs on every paint, so the box always shows the workbench's current image. Any
    // area beyond the image is filled with the window colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(0, 0, picture_());
        // The keyboard's cursor shows once the keyboard is used here.
        if (hasFocus() && keyboardUsed_)
            drawCellCursor(painter, cellRect());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (move_) {
            const QPoint at = ViewZoom::widgetPixel(event->position());
            move_(at.x(), at.y());
        }
    }
    // A press acts for any mouse button, and the keyboard's cursor follows it.
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = ViewZoom::widgetPixel(event->position());
        // The cell comes from integer division. With 32-pixel cells, pixel (40, 70) puts the
        // cursor on column 1, row 2.
        cursor_ = QPoint(at.x() / cell_.width(), at.y() / cell_.height());
        // A mouse press hides the keyboard cursor until the next key or keyboard focus.
        keyboardUsed_ = false;
        update();
        press_(at.x(), at.y());
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // The key presses at the centre of the cursor's cell, so the handler gets the same kind of
        // point a click inside that cell would give.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            keyboardUsed_ = true;
            update();
            const QPoint centre = cellRect().center();
            press_(centre.x(), centre.y());
            return;
        }
        const std::optional<QPoint> step = arrowStep(event);
        // Other keys go to the base class, so Tab still moves focus on.
        if (!step) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Only whole cells count, and there is at least one, so the clamp's upper bound never
        // drops below 0. A 64-pixel-wide box with 32-pixel cells has 2 columns, and x stays in
        // 0..1.
        const int columns = std::max(1, width() / cell_.width());
        const int rows = std::max(1, height() / cell_.height());
        cursor_ = QPoint(std::clamp(cursor_.x() + step->x(), 0, columns - 1),
                         std::clamp(cursor_.y() + step->y(), 0, rows - 1));
        keyboardUsed_ = true;
        const QRect cell = cellRect();
        // The hover handler is fed the cell centre, so the labels follow the keyboard as they
        // follow the mouse.
        if (move_)
            move_(cell.center().x(), cell.center().y());
        // In the block list's scroll area the cursor stays in sight.
        if (auto* scroll = qobject_cast<QScrollArea*>(
                parentWidget() ? parentWidget()->parentWidget() : nullptr))
            scroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2,
                                  cell.height() / 2);
        update();
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // Focus that arrives by keyboard shows the cursor at once, without waiting for a key.
        if (byKeyboard(event->reason()))
            keyboardUsed_ = true;
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        // Repaints so the cursor disappears, since paintEvent draws it only while the box has
        // focus.
        update();
    }

private:
    // The pixel rectangle of the cursor's cell, used both for drawing and for the point a key
    // press sends.
    QRect cellRect() const {
        return QRect(cursor_.x() * cell_.width(), cursor_.y() * cell_.height(), cell_.width(),
                     cell_.height());
    }

    QSize cell_;
    Picture picture_;
    Mouse move_;
    Mouse press_;
    QPoint cursor_;
    // Set by keys and by keyboard focus, cleared by a mouse press. The cursor is drawn only while
    // this is set.
    bool keyboardUsed_ = false;
};

} // namespace

BlockEditorWindow::BlockEditorWindow(Workbench& bench, QWidget* owner)
    : SecondaryWindow(QStringLiteral("BlockEditorForm"), QStringLiteral("Block Editor"), QSize(),
                      owner),
      bench_(bench) {
    // The window opens at a fixed screen position.
    move(299, 281);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The width fits the 64-pixel block list plus the frame. No horizontal bar is shown, so only
    // vertical scrolling happens.
    scroll->setFixedWidth(85);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The block list inside takes the keyboard and keeps its cursor in sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    const QSize block(BlockImageCache::kBlockSize, BlockImageCache::kBlockSize);
    const QSize tile(TileSheet::kTileSize, TileSheet::kTileSize);
    // One cell per block, one column. Only y matters: hovering shows that block's label and
    // offset, and a press chooses that block.
    blocks_ = new PictureBox(
        QStringLiteral("BlockBox"), block, [this] { return bench_.pictures().palettePicture(); },
        [this](int, int y) {
            blockLabel_->setText(bench_.blockEditing().blockLabel(y));
            offsetLabel_->setText(bench_.blockEditing().blockOffsetLabel(y));
        },
        [this](int, int y) { bench_.blockEditing().chooseBlock(y); }, scroll);
    blocks_->setCursor(Qt::PointingHandCursor);
    scroll->setWidget(blocks_);
    grid->addWidget(scroll, 0, 0, 3, 1);

    // The enlarged block. It has no hover handler; a press places the current tile at the pressed
    // point.
    tile_ = new PictureBox(
        QStringLiteral("TileBox"), tile, [this] { return bench_.blockEditing().picture(); }, {},
        [this](int x, int y) { bench_.blockEditing().placeTile(x, y); }, this);
    tile_->setFixedSize(65, 65);
    grid->addWidget(tile_, 0, 1);

    auto* labels = new QVBoxLayout;
    tileLabel_ = new QLabel(QStringLiteral("Tile:"), this);
    tileLabel_->setObjectName(QStringLiteral("Label1"));
    blockLabel_ = new QLabel(QStringLiteral("Block:"), this);
    blockLabel_->setObjectName(QStringLiteral("Label2"));
    offsetLabel_ = new QLabel(QStringLiteral("Offset:"), this);
    offsetLabel_->setObjectName(QStringLiteral("Label3"));
    // A minimum width keeps the window from reflowing as the label texts change.
    for (QLabel* label : {tileLabel_, blockLabel_, offsetLabel_}) {
        label->setMinimumWidth(90);
        labels->addWidget(label);
    }
    grid->addLayout(labels, 0, 2);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Button1"));
    save->setFixedSize(73, 65);
    connect(save, &QPushButton::clicked, &bench_, [this] { bench_.blockEditing().save(); });
    grid->addWidget(save, 0, 3);

    // The sheet and two rows below it, which give tiles 96 to 111; a sheet of more tiles (up to
    // 256, in 16 rows) is shown whole, and the window grows to hold it.
    sheet_ = new PictureBox(
        QStringLiteral("Image1"), tile, [this] { return bench_.pictures().tileSheet().picture(); },
        [this](int x, int y) { tileLabel_->setText(BlockEditing::tileLabel(x, y)); },
        [this](int x, int y) { bench_.blockEditing().pickSheetTile(x, y); }, this);
    // Starts at the small box; fitSheet enlarges it once a bigger sheet is loaded.
    sheet_->setFixedSize(256, kSmallSheetBox);
    // The sheet spans rows 1–2 and columns 1–3, under the tile box, labels and Save.
    grid->addWidget(sheet_, 1, 1, 2, 3);

    // Every block editing change retitles the window and repaints all three boxes.
    connect(&bench_.blockEditing(), &BlockEditing::changed, this, &BlockEditorWindow::showBlock);
    // The palette follows a new tile sheet, which may have another size.
    connect(&bench_.pictures(), &MapPictures::paletteChanged, this, [this] {
        fitSheet();
        blocks_->update();
        sheet_->update();
    });
    // The window is fixed at 367 × 194, or at the layout's size hint where that is larger.
    setFixedSize(QSize(367, 194).expandedTo(sizeHint()));
}

void BlockEditorWindow::open() {
    // When block editing's open() fails, the window stays as it was.
    if (!bench_.blockEditing().open())
        return;
    show();
    raise();
    activateWindow();
}

void BlockEditorWindow::showBlock() {
    setWindowTitle(QStringLiteral("Block Editor - Tileset%1")
                       .arg(bench_.blockEditing().blockEditor().tileset()));
    // The block list is as tall as the palette picture, so the scroll area can reach every block.
    blocks_->setFixedSize(64, bench_.pictures().paletteSize().height());
    // The sheet is resized before the repaints, so they draw at the new size.
    fitSheet();
    blocks_->update();
    tile_->update();
    sheet_->update();
}

void BlockEditorWindow::fitSheet() {
    const int sheetHeight = bench_.pictures().tileSheet().picture().height();
    // A sheet exactly kSmallSheetHeight high or lower keeps the 98-pixel box. A taller one gets
    // its own height, capped at kFullSheetHeight.
    const QSize sheetBox(256, sheetHeight > kSmallSheetHeight
                                  ? std::min(sheetHeight, kFullSheetHeight)
                                  : kSmallSheetBox);
    // Only a real size change relays out the window, so an ordinary block change does not resize
    // it.
    if (sheet_->size() != sheetBox) {
        sheet_->setFixedSize(sheetBox);
        // Invalidating first lets sizeHint count the new sheet size before the window's fixed size
        // is recomputed.
        layout()->invalidate();
        setFixedSize(QSize(367, 194).expandedTo(sizeHint()));
    }
}

} // namespace tarnwick
