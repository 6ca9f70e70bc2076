#pragma once

#include <QProxyStyle>

namespace tarnwick {

// The application's style, with the menu bar's overflow button icon read when it is first
// drawn rather than when the menu bar is made. Reading a style icon from its file makes Qt load
// every image format plugin to ask whether it knows the file, which would delay the first
// window; the button shows only when the window is too narrow for the menus.
class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style a DeferredIconStyle over the style it has.
void deferStyleIcons();

} // namespace tarnwick
