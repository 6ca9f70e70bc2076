#pragma once

// Start-up measurement, used by tarnwick and by benchmarks/startup/minimal_window.cpp alike so
// that both report the same instant. It is off unless TARNWICK_STARTUP_PROBE is set:
//   TARNWICK_STARTUP_PROBE=<CLOCK_MONOTONIC nanoseconds taken just before exec>
//   TARNWICK_STARTUP_PROBE=1   (the process's start time from /proc/self/stat, 10 ms steps)
// After the first paint of the watched widget, the probe reads the widget's visible part back
// from the screen. The read is a round trip to the window system, so every drawing request sent
// before it has been carried out; when the pixels read equal the widget's own rendering, the
// probe prints
//   startup-probe: <milliseconds> ms at <x>,<y> <width>x<height>
//   startup-probe: window "<caption>"
// (the time since start, the part of the screen it checked, and the caption of the window, which
// names the map shown) and quits the program.
// TARNWICK_STARTUP_PROBE_HOLD=<milliseconds> keeps the program on screen that long before it
// quits, for an outside screen grab to compare with.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace tarnwick::startup_probe {

inline std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The process's start as CLOCK_MONOTONIC nanoseconds, or -1 when unknown.
inline std::int64_t processStartNanoseconds(const char* setting) {
    const std::string value(setting);
    if (value.size() > 3 && value.find_first_not_of("0123456789") == std::string::npos)
        return std::stoll(value);
    // Field 22 of /proc/self/stat: clock ticks from boot to the start, on the monotonic clock
    // plus the time suspended, which is none on a machine that measures.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(afterName + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const std::int64_t sinceBoot = std::int64_t{boot.tv_sec} * 1'000'000'000 + boot.tv_nsec;
    const std::int64_t started = std::stoll(field) * (1'000'000'000 / sysconf(_SC_CLK_TCK));
    return monotonicNanoseconds() - (sinceBoot - started);
}

class Probe : public QObject {
public:
    Probe(QWidget* watched, std::int64_t startNanoseconds, int holdMilliseconds)
        : QObject(watched), watched_(watched), start_(startNanoseconds), hold_(holdMilliseconds) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The paint event is delivered before the back buffer is flushed; check after that.
        if (object == watched_ && event->type() == QEvent::Paint && !done_)
            QTimer::singleShot(0, this, &Probe::check);
        return false;
    }

private:
    void check() {
        if (done_ || !watched_ || !watched_->isVisible())
            return;
        const QRect visible = watched_->visibleRegion().boundingRect();
        if (visible.isEmpty())
            return;
        const QRect onScreen(watched_->mapToGlobal(visible.topLeft()), visible.size());
        QScreen* screen = watched_->screen();
        // A one-pixel read is the shortest round trip; the whole part is compared after it.
        screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1);
        const std::int64_t now = monotonicNanoseconds();
        const QImage shown =
            screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            watched_->grab(visible).toImage().convertToFormat(QImage::Format_RGB32);
        if (shown != expected) {
            // Not there yet: look again shortly, in case no further paint event comes.
            QTimer::singleShot(1, this, &Probe::check);
            return;
        }
        done_ = true;
        std::printf("startup-probe: %.2f ms at %d,%d %dx%d\n", double(now - start_) / 1e6,
                    onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
        std::printf("startup-probe: window \"%s\"\n",
                    qPrintable(watched_->window()->windowTitle()));
        std::fflush(stdout);
        QTimer::singleShot(hold_, qApp, &QCoreApplication::quit);
    }

    QPointer<QWidget> watched_;
    std::int64_t start_;
    int hold_;
    bool done_ = false;
};

// Watches `widget` when TARNWICK_STARTUP_PROBE is set; does nothing otherwise.
inline void watchFirstPaint(QWidget* widget) {
    const char* setting = std::getenv("TARNWICK_STARTUP_PROBE");
    if (!setting || !*setting || !widget)
        return;
    const char* hold = std::getenv("TARNWICK_STARTUP_PROBE_HOLD");
    new Probe(widget, processStartNanoseconds(setting), hold ? std::atoi(hold) : 0);
}

} // namespace tarnwick::startup_probe
