#include "gui/block_editor_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <functional>

namespace tarnwick {
namespace {

// A picture drawn from its top-left corner, handing the mouse on.
class PictureBox : public QWidget {
public:
    using Picture = std::function<QImage()>;
    using Mouse = std::function<void(int x, int y)>;

    PictureBox(const QString& objectName, Picture picture, Mouse move, Mouse press, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture)), move_(std::move(move)),
          press_(std::move(press)) {
        setObjectName(objectName);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(0, 0, picture_());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (move_)
            move_(event->position().toPoint().x(), event->position().toPoint().y());
    }
    // A press acts for any mouse button.
    void mousePressEvent(QMouseEvent* event) override {
        press_(event->position().toPoint().x(), event->position().toPoint().y());
    }

private:
    Picture picture_;
    Mouse move_;
    Mouse press_;
};

} // namespace

BlockEditorWindow::BlockEditorWindow(Editor& editor, QWidget* owner)
    : SecondaryWindow(QStringLiteral("BlockEditorForm"), QStringLiteral("Block Editor"), QSize(),
                      owner),
      editor_(editor) {
    move(299, 281);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setFixedWidth(85);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    blocks_ = new PictureBox(
        QStringLiteral("BlockBox"), [this] { return editor_.palettePicture(); },
        [this](int, int y) {
            blockLabel_->setText(editor_.blockLabel(y));
            offsetLabel_->setText(editor_.blockOffsetLabel(y));
        },
        [this](int, int y) { editor_.chooseEditorBlock(y); }, scroll);
    blocks_->setCursor(Qt::PointingHandCursor);
    scroll->setWidget(blocks_);
    grid->addWidget(scroll, 0, 0, 3, 1);

    tile_ = new PictureBox(
        QStringLiteral("TileBox"), [this] { return editor_.blockEditorPicture(); }, {},
        [this](int x, int y) { editor_.placeBlockTile(x, y); }, this);
    tile_->setFixedSize(65, 65);
    grid->addWidget(tile_, 0, 1);

    auto* labels = new QVBoxLayout;
    tileLabel_ = new QLabel(QStringLiteral("Tile:"), this);
    tileLabel_->setObjectName(QStringLiteral("Label1"));
    blockLabel_ = new QLabel(QStringLiteral("Block:"), this);
    blockLabel_->setObjectName(QStringLiteral("Label2"));
    offsetLabel_ = new QLabel(QStringLiteral("Offset:"), this);
    offsetLabel_->setObjectName(QStringLiteral("Label3"));
    for (QLabel* label : {tileLabel_, blockLabel_, offsetLabel_}) {
        label->setMinimumWidth(90);
        labels->addWidget(label);
    }
    grid->addLayout(labels, 0, 2);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Button1"));
    save->setFixedSize(73, 65);
    connect(save, &QPushButton::clicked, &editor_, [this] { editor_.saveBlock(); });
    grid->addWidget(save, 0, 3);

    // The sheet and two rows below it, which give tiles 96 to 111.
    sheet_ = new PictureBox(
        QStringLiteral("Image1"), [this] { return editor_.tileSheet().picture(); },
        [this](int x, int y) { tileLabel_->setText(Editor::tileLabel(x, y)); },
        [this](int x, int y) { editor_.pickSheetTile(x, y); }, this);
    sheet_->setFixedSize(256, 98);
    grid->addWidget(sheet_, 1, 1, 2, 3);

    connect(&editor_, &Editor::blockEditorChanged, this, &BlockEditorWindow::showBlock);
    connect(&editor_, &Editor::paletteChanged, blocks_, [this] { blocks_->update(); });
    setFixedSize(QSize(367, 194).expandedTo(sizeHint()));
}

void BlockEditorWindow::open() {
    if (!editor_.openBlockEditor())
        return;
    show();
    raise();
    activateWindow();
}

void BlockEditorWindow::showBlock() {
    setWindowTitle(QStringLiteral("Block Editor - Tileset%1").arg(editor_.blockEditor().tileset()));
    blocks_->setFixedSize(64, editor_.paletteSize().height());
    blocks_->update();
    tile_->update();
    sheet_->update();
}

} // namespace tarnwick
