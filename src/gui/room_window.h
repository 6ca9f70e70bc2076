#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace tarnwick {

class Workbench;

// Tools → "Room in Rom...": per bank, the free bytes of the loaded ROM and the tables this
// program placed there, as the ROM is now (read again each time it is shown, and by "Refresh").
class RoomWindow : public QWidget {
    Q_OBJECT
public:
    RoomWindow(Workbench& bench, QWidget* owner);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workbench& bench_;
    QTreeWidget* list_;
    QLabel* total_;
};

} // namespace tarnwick
