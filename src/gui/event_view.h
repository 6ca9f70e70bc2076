#pragma once

#include "gui/map_view.h"

namespace tarnwick {

// EventBox: the event picture; the mouse names, selects and drags events.
class EventView : public PictureView {
    Q_OBJECT
public:
    explicit EventView(Workbench& bench, QWidget* parent = nullptr);

protected:
    const QImage& picture() const override { return bench_.pictures().eventPicture(); }
    QSize pictureSize() const override { return bench_.pictures().eventPictureSize(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The arrow keys move the step cursor (carrying a picked-up event), Space picks up or puts
    // down the event there, Enter shows the selected event's dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintOverlays(QPainter& painter) override;
    // On a step of the map: "Add Warp", "Add Signpost", "Add Person"; on an event, "Delete" too.
    // From the keyboard (the Menu key, Shift+F10) about the step cursor.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool pictureChanged_ = false;
};

} // namespace tarnwick
