/*
 * Creates a hidden top-level window with the given object name, title and size, belonging to its
 * owner.
 */
#include "gui/secondary_windows.h"

namespace tarnwick {

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption,
                                 QSize clientSize, QWidget* owner)
    : QWidget(owner, Qt::Window) {
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(clientSize);
    hide();
}

} // namespace tarnwick
