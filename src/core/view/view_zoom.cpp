/*
 * Holds the views' zoom as a percent clamped to 25 to 400 plus a fit flag. show is the one place
 * that changes them, and it emits changed only on a real change. Steps, Actual Size and setPercent
 * leave fit mode. fitMap enters it, and fitTo keeps it current, so views call fitTo whenever the
 * picture or the room changes. The static helpers convert between widget and picture pixels and
 * clamp far-out values to kFarPixel, so the integer casts cannot overflow.
 */
#include "core/view/view_zoom.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

void ViewZoom::show(int percent, bool fit) {
    percent = std::clamp(percent, kMinPercent, kMaxPercent);
    if (percent == percent_ && fit == fit_)
        return;
    percent_ = percent;
    fit_ = fit;
    Q_EMIT changed();
}

void ViewZoom::zoomIn() {
    // Takes the first step above the current percent, so Fit at 37 % zooms in to 50. At 400 the
    // loop finds none, and show only leaves fit mode.
    for (const int step : kSteps)
        if (step > percent_)
            return show(step, false);
    show(percent_, false);
}

void ViewZoom::zoomOut() {
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step)
        if (*step < percent_)
            return show(*step, false);
    show(percent_, false);
}

void ViewZoom::setPercent(int percent) {
    show(percent, false);
}

void ViewZoom::fitMap() {
    show(percent_, true);
}

void ViewZoom::fitTo(QSize picture, QSize room) {
    if (fit_)
        show(fitPercent(picture, room), true);
}

int ViewZoom::fitPercent(QSize picture, QSize room) {
    // With nothing to fit, the percent is 100.
    if (picture.isEmpty() || room.isEmpty())
        return 100;
    // In whole percents, rounded down, so that the scaled picture is never larger than the room.
    const auto across = std::int64_t{room.width()} * 100 / picture.width();
    // For example, a 640×480 picture in a 500×300 room gives 78 across and 62 down, so 62 %.
    const auto down = std::int64_t{room.height()} * 100 / picture.height();
    return static_cast<int>(
        std::clamp<std::int64_t>(std::min(across, down), kMinPercent, kMaxPercent));
}

QString ViewZoom::statusText() const {
    return fit_ ? QStringLiteral("Fit %1%").arg(percent_) : QStringLiteral("%1%").arg(percent_);
}

QString ViewZoom::settingText() const {
    return fit_ ? QStringLiteral("fit") : QString::number(percent_);
}

void ViewZoom::restore(const QString& text) {
    if (text == QLatin1String("fit"))
        return fitMap();
    bool ok = false;
    const int percent = text.toInt(&ok);
    if (ok)
        setPercent(percent);
}

namespace {

// A coordinate kept within the far pixels on either side; not a number counts as far out.
double withinFar(double value) {
    constexpr double far = ViewZoom::kFarPixel;
    return std::isnan(value) ? far : std::clamp(value, -far, far);
}

} // namespace

int ViewZoom::toPicture(int widget, double scale) {
    // The pixel whose centre a scaled drawing samples at this widget pixel.
    return static_cast<int>(withinFar(std::floor((widget + 0.5) / scale)));
}

QPoint ViewZoom::toPicture(QPointF widget, int margin, double scale) {
    const QPoint at =
        QPointF(withinFar(widget.x()), withinFar(widget.y())).toPoint() - QPoint(margin, margin);
    if (scale == 1.0)
        return at;
    return {toPicture(at.x(), scale), toPicture(at.y(), scale)};
}

int ViewZoom::toView(int picture, double scale) {
    // Rounds up, unlike viewLength, so a scaled length is never cut short.
    return static_cast<int>(std::ceil(picture * scale));
}

int ViewZoom::anchoredScroll(int scroll, int pointer, double oldScale, double newScale) {
    // For example, with scroll 100 and pointer 50 going from 100 % to 200 %, picture point 150
    // moves to 300, so the scroll becomes 250.
    const double pictureAt = (static_cast<double>(scroll) + pointer) / oldScale;
    // The result is kept at 0 or more, since a scroll bar value starts at 0.
    return static_cast<int>(std::max(0.0, withinFar(std::round(pictureAt * newScale) - pointer)));
}

} // namespace tarnwick
