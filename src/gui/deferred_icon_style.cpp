/*
 * Gives the application a proxy style that returns, for the two toolbar extension button icons, an
 * icon whose engine fetches the real icon from the base style only when first painted or measured.
 * All other icons come from QProxyStyle as usual. Each engine method goes through icon(), which
 * loads once and keeps the result. deferStyleIcons installs the proxy over the current style,
 * using that style's name.
 */
#include "gui/deferred_icon_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace tarnwick {
namespace {

// An icon that asks its style for the real one the first time it is drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QProxyStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // A clone copies the loaded flag and any icon already fetched, so it does not fetch again.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // loaded_ is set before the fetch, so even a null result is fetched only once. When the style
    // is gone, an empty icon is returned.
    const QIcon& icon() {
        if (!loaded_ && style_) {
            loaded_ = true;
            icon_ = style_->baseStyle()->standardIcon(which_);
        }
        return icon_;
    }

    // A QPointer becomes null if the style is destroyed, so an engine that outlives its style does
    // not reach a deleted object.
    QPointer<const QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                      const QWidget* widget) const {
    // Only these two pixmaps are deferred; every other request returns at once from the proxied
    // style.
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(this, which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void deferStyleIcons() {
    // The check keeps repeated calls from stacking one proxy on another.
    if (!qobject_cast<DeferredIconStyle*>(QApplication::style()))
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

} // namespace tarnwick
