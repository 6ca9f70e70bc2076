#pragma once

#include "core/editor.h"

#include <QWidget>

namespace tarnwick {

// EventBox: shows the editor's event picture at its own size and hands the mouse to the editor.
class EventView : public QWidget {
    Q_OBJECT
public:
    explicit EventView(Editor& editor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Editor& editor_;
};

} // namespace tarnwick
