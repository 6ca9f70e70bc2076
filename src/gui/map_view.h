#pragma once

#include "core/editor.h"

#include <QWidget>

namespace tarnwick {

// The editor's name for a mouse button (every button but the left and the right is "middle").
Editor::MouseButton editorButton(Qt::MouseButton button);

// MapBox: shows the editor's map picture at its own size and hands the mouse to the editor.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(Editor& editor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pictureChanged(const QRect& area);

    Editor& editor_;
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
