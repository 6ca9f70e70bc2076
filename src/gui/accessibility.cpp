/*
 * Prepares windows for assistive technology and the keyboard. A Qt accessibility factory gives the
 * picture views an interface whose Value text is asked of the view each time. A layout walk lists
 * Tab-reachable controls in reading order. captionedControls gathers every caption together with a
 * setter, so that withMnemonics can assign Alt+letters. prepareKeyboard runs both and chains
 * setTabOrder through the walk's order. The menu, label and hint helpers work through the same
 * mnemonic and hint functions.
 */
#include "gui/accessibility.h"

#include "core/config/hints.h"
#include "core/view/mnemonics.h"
#include "gui/event_view.h"
#include "gui/map_view.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>

namespace tarnwick {

namespace {

// A picture view: a graphic with a name and, as its value, what the editor says of it.
class PictureAccessible : public QAccessibleWidget {
public:
    PictureAccessible(QWidget* widget, std::function<QString()> value)
        : QAccessibleWidget(widget, QAccessible::Graphic), value_(std::move(value)) {}

    // The value function is called on every Value request, so a screen reader gets the description
    // as it is at that moment.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return value_();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> value_;
};

// Matches on the fully qualified class name. Any other class gets null, which makes Qt fall back
// to its other factories or its default interface.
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

// Walks a window's layouts in the order a reader meets their controls.
class LayoutWalk {
public:
    explicit LayoutWalk(QWidget* window) : window_(window) {}

    QList<QWidget*> controls() {
        widget(window_);
        return controls_;
    }

private:
    // Skips null widgets, other windows, widgets belonging to another window, and widgets already
    // listed, so a widget reached twice is listed once. A widget is added before its children, so
    // a tab widget with Tab focus comes before its tab bar.
    void widget(QWidget* w) {
        if (!w || (w->isWindow() && w != window_) || w->window() != window_ ||
            controls_.contains(w))
            return;
        // A widget that hands its focus to another (a tab widget to its tab bar) stands where
        // that one is met, as Tab goes through it.
        if (w != window_ && (w->focusPolicy() & Qt::TabFocus))
            controls_ << w;
        // Only the central widget of a main window is walked.
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            widget(main->centralWidget());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // The tab bar comes before the pages, and every page is walked, not only the current
            // one.
            widget(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i)
                widget(tabs->widget(i));
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                widget(stack->widget(i));
        } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            for (int i = 0; i < splitter->count(); ++i)
                widget(splitter->widget(i));
        } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            widget(scroll->widget());
        } else if (w->layout()) {
            layout(w->layout());
        }
    }

    void item(QLayoutItem* entry) {
        if (!entry)
            return;
        if (entry->widget())
            widget(entry->widget());
        else if (entry->layout())
            layout(entry->layout());
    }

    void layout(QLayout* l) {
        // Each row gives label, field, then spanning item; itemAt returns null for an empty role,
        // and item ignores null.
        if (auto* form = qobject_cast<QFormLayout*>(l)) {
            for (int row = 0; row < form->rowCount(); ++row)
                for (const auto role :
                     {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                    item(form->itemAt(row, role));
            return;
        }
        QList<int> order;
        for (int i = 0; i < l->count(); ++i)
            order << i;
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            // Row by row, each from the left, whatever order the cells were added in.
            const auto place = [grid](int i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return std::pair(row, column);
            };
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return place(a) < place(b); });
        }
        for (const int i : order)
            item(l->itemAt(i));
    }

    QWidget* window_;
    QList<QWidget*> controls_;
};

// The caption a control shows and takes an Alt+letter in, with a way to set it.
struct Captioned {
    QString text;
    // Writes a marked caption back to its control.
    std::function<void(const QString&)> set;
    // Only labels are moved behind the other controls by the partition below.
    bool isLabel = false;
};

QList<Captioned> captionedControls(QWidget* window) {
    QList<Captioned> result;
    // findChildren searches recursively, so nested controls are included; the window() check drops
    // those that sit in separate windows parented here.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            // The arrows of spin boxes and scroll bars, the tab bar's scroll buttons: no text.
            if (!button->text().isEmpty())
                result.append({button->text(), [button](const QString& t) { button->setText(t); }});
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            // Only labels with a buddy take a letter, and rich-text labels are excluded.
            if (label->buddy() && label->textFormat() != Qt::RichText && !label->text().isEmpty())
                result.append(
                    {label->text(), [label](const QString& t) { label->setText(t); }, true});
        } else if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            for (int i = 0; i < tabs->count(); ++i)
                result.append(
                    {tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); }});
        }
    }
    // Buttons, check boxes and tabs first: a window with more labels than letters leaves its
    // last labels without, whose fields Tab still reaches.
    std::stable_partition(result.begin(), result.end(),
                          [](const Captioned& c) { return !c.isLabel; });
    return result;
}

} // namespace

// Submenus are marked recursively as they are met, each on its own, so letters only need to be
// unique within one menu. marked[i] is applied to items[i] by position.
void giveMnemonics(QMenu* menu) {
    QList<QAction*> items;
    QStringList captions;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        items << action;
        captions << action->text();
        if (action->menu())
            giveMnemonics(action->menu());
    }
    const QStringList marked = withMnemonics(captions);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setText(marked[i]);
}

// Every bar action's text is taken, and the letters of the marked titles are joined in bar order.
QString giveMnemonics(QMenuBar* bar) {
    QStringList captions;
    for (QAction* action : bar->actions())
        captions << action->text();
    const QStringList marked = withMnemonics(captions);
    QString letters;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        bar->actions()[i]->setText(marked[i]);
        letters += mnemonicOf(marked[i]);
        if (QMenu* menu = bar->actions()[i]->menu())
            giveMnemonics(menu);
    }
    return letters;
}

QList<QWidget*> controlsInLayoutOrder(QWidget* window) {
    return LayoutWalk(window).controls();
}

// Only captions that withMnemonics changed are written back. Tab order is then chained pairwise:
// each control is followed by the next one in layout order.
void prepareKeyboard(QWidget* window, const QString& taken) {
    const QList<Captioned> controls = captionedControls(window);
    QStringList captions;
    for (const Captioned& control : controls)
        captions << control.text;
    const QStringList marked = withMnemonics(captions, taken);
    for (qsizetype i = 0; i < controls.size(); ++i)
        if (marked[i] != controls[i].text)
            controls[i].set(marked[i]);

    const QList<QWidget*> order = controlsInLayoutOrder(window);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void labelFor(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    // Only item views with no accessible name get one. Example: "&Maps:" becomes "Maps".
    if (qobject_cast<QAbstractItemView*>(field) && field->accessibleName().isEmpty()) {
        QString name = label->text();
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        field->setAccessibleName(name.trimmed());
    }
}

void describeByHints(QWidget* window) {
    // Only empty descriptions are filled, so a repeated call leaves the ones already set as they
    // are.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (!widget->statusTip().isEmpty() && widget->accessibleDescription().isEmpty())
            widget->setAccessibleDescription(longHint(widget->statusTip()));
}

void installViewAccessibility() {
    // The static flag makes every later call return without installing the factory again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(viewFactory);
}

} // namespace tarnwick
