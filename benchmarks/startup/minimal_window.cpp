// The yardstick for Tarnwick's start-up: the least a Qt Widgets program does to put a window
// of the main window's size on the screen. Run by measure.py with TARNWICK_STARTUP_PROBE set.
#include "app/startup_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.move(211, 138);
    window.resize(508, 396);
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    window.show();
    tarnwick::startup_probe::watchFirstPaint(central);
    return application.exec();
}
