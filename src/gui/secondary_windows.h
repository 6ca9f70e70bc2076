#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace tarnwick {

// A secondary window: created once at start, hidden, shown by its command and only hidden
// again when closed, so that it keeps its state.
class SecondaryWindow : public QWidget {
    Q_OBJECT
public:
    SecondaryWindow(const QString& objectName, const QString& caption, QSize clientSize,
                    QWidget* owner);
};

} // namespace tarnwick
