#include "gui/accessibility.h"

#include "core/config/hints.h"
#include "gui/event_view.h"
#include "gui/map_view.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <functional>

namespace tarnwick {

namespace {

// A picture view: a graphic with a name and, as its value, what the editor says of it.
class PictureAccessible : public QAccessibleWidget {
public:
    PictureAccessible(QWidget* widget, std::function<QString()> value)
        : QAccessibleWidget(widget, QAccessible::Graphic), value_(std::move(value)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return value_();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> value_;
};

QAccessibleInterface* viewFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("tarnwick::MapView") ||
        className == QLatin1String("tarnwick::EventView")) {
        auto* view = static_cast<PictureView*>(object);
        return new PictureAccessible(view, [view] { return view->describePointed(); });
    }
    if (className == QLatin1String("tarnwick::BlockPaletteView")) {
        auto* palette = static_cast<BlockPaletteView*>(object);
        return new PictureAccessible(palette, [palette] { return palette->describeChosen(); });
    }
    return nullptr;
}

} // namespace

void labelFor(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    if (qobject_cast<QAbstractItemView*>(field) && field->accessibleName().isEmpty()) {
        QString name = label->text();
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        field->setAccessibleName(name.trimmed());
    }
}

void describeByHints(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (!widget->statusTip().isEmpty() && widget->accessibleDescription().isEmpty())
            widget->setAccessibleDescription(longHint(widget->statusTip()));
}

void installViewAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(viewFactory);
}

} // namespace tarnwick
