#pragma once

#include "gui/map_view.h"

namespace tarnwick {

// EventBox: the event picture; the mouse names, selects and drags events.
class EventView : public PictureView {
    Q_OBJECT
public:
    explicit EventView(Editor& editor, QWidget* parent = nullptr);

protected:
    const QImage& picture() const override { return editor_.eventPicture(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool pictureChanged_ = false;
};

} // namespace tarnwick
