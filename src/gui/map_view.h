#pragma once

#include "core/editor/editor.h"

#include <QWidget>

namespace tarnwick {

// The editor's name for a mouse button (every button but the left and the right is "middle").
Editor::MouseButton editorButton(Qt::MouseButton button);

// A view of one of the editor's pictures at the picture's own size.
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(Editor& editor, const QString& objectName, QWidget* parent);

protected:
    virtual const QImage& picture() const = 0;
    // Follows the picture's size and repaints `area` of it.
    void showPicture(const QRect& area);
    void paintEvent(QPaintEvent* event) override;

    Editor& editor_;
};

// MapBox: the map picture; the mouse paints and picks blocks.
class MapView : public PictureView {
    Q_OBJECT
public:
    explicit MapView(Editor& editor, QWidget* parent = nullptr);

protected:
    const QImage& picture() const override { return editor_.mapPicture(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// BlockPalette: the column of block images; a press selects a block.
class BlockPaletteView : public QWidget {
    Q_OBJECT
public:
    explicit BlockPaletteView(Editor& editor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Editor& editor_;
};

} // namespace tarnwick
