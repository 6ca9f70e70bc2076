#include "gui/gradient_list.h"

#include "core/pictures/gradient.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tarnwick {

void drawGradientItem(QPainter& painter, const QRect& rect, const QString& text, QColor start,
                      bool selected, const QPalette& palette, const QFont& font, QColor end) {
    painter.save();
    fillGradient(painter, rect.left(), rect.top(), rect.left() + rect.width(),
                 rect.top() + rect.height(), start, end,
                 static_cast<std::uint8_t>(GradientDirection::TopToBottom));
    if (!text.isEmpty()) {
        // An opaque text box of the text's own size, so the gradient still shows beside the text
        // and below it when the font is lower than the item.
        const QFontMetrics metrics(font);
        const QRect textBox(rect.topLeft(),
                            QSize(metrics.horizontalAdvance(text), metrics.height()));
        painter.fillRect(textBox, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter.setFont(font);
        painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QPoint(rect.left(), rect.top() + metrics.ascent()), text);
    }
    painter.restore();
}

GradientItemDelegate::GradientItemDelegate(QColor start, QObject* parent, QColor end)
    : QStyledItemDelegate(parent), start_(start), end_(end) {}

void GradientItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    drawGradientItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), start_,
                     option.state.testFlag(QStyle::State_Selected), option.palette, option.font,
                     end_);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(QPalette::Highlight);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize GradientItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kGradientItemHeight};
}

GradientComboBox::GradientComboBox(QColor start, QWidget* parent, QColor end)
    : QComboBox(parent), start_(start), end_(end) {
    // The lists' 8-point font is about 13 pixels high, so a text fits its 13-pixel row.
    QFont listFont = font();
    listFont.setPointSize(8);
    setFont(listFont);
    setItemDelegate(new GradientItemDelegate(start, this, end));
    // Uniform sizes make the view take every row's height from the delegate.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

void GradientComboBox::setLongList(int rows, int widestText) {
    setMaxVisibleItems(rows);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(widestText);
    dropDown_ = true;
}

void GradientComboBox::showPopup() {
    // The drop-down form is a style setting, made when the list is first opened: setting a
    // style on a widget costs more than the rest of making it.
    if (dropDown_ && styleSheet().isEmpty())
        setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    QComboBox::showPopup();
}

void GradientComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() < 0) {
        // A name that is no entry of the list (a tried map) shows as plain text.
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, placeholderText());
        return;
    }
    // The gradient's last line falls one row below the field: clip it to keep the frame intact.
    painter.setClipRect(field);
    // Like a closed list box, the item shows as selected while the box has the focus.
    drawGradientItem(painter, field, currentText(), start_, hasFocus(), palette(), font(), end_);
}

} // namespace tarnwick
