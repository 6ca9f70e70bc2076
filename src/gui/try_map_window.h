#pragma once

#include "core/workbench/workbench.h"
#include "gui/secondary_windows.h"

class QLineEdit;
class QSpinBox;

namespace tarnwick {

// TryForm: any ROM address shown as the map "Testing map" of a chosen size and tileset.
class TryMapWindow : public SecondaryWindow {
    Q_OBJECT
public:
    TryMapWindow(Workbench& bench, QWidget* owner);

private:
    Workbench& bench_;
    QLineEdit* address_;
    QSpinBox* width_;
    QSpinBox* height_;
    QSpinBox* tileset_;
};

} // namespace tarnwick
