#pragma once

#include <QColor>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace tarnwick {

// Height of one item of the owner-drawn lists.
inline constexpr int kGradientItemHeight = 13;

// Draws one list item the owner-drawn way: a top-to-bottom gradient from `start` to `end` over
// the item rectangle, its bottom edge included as the last line, then `text` at the top-left
// corner without inset, drawn opaque on its own text box (text width × font line height) in the
// base colour, or in the highlight colour with highlighted glyphs when `selected`.
void drawGradientItem(QPainter& painter, const QRect& rect, const QString& text, QColor start,
                      bool selected, const QPalette& palette, const QFont& font,
                      QColor end = Qt::white);

// Paints list rows with drawGradientItem, 13 pixels high.
class GradientItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GradientItemDelegate(QColor start, QObject* parent = nullptr, QColor end = Qt::white);

    QColor startColour() const { return start_; }
    QColor endColour() const { return end_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor start_;
    QColor end_;
};

// A drop-down list whose popup rows and closed box both use drawGradientItem.
class GradientComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit GradientComboBox(QColor start, QWidget* parent = nullptr, QColor end = Qt::white);

    QColor startColour() const { return start_; }
    // A long list: it drops down `rows` rows at a time instead of a popup as high as the
    // screen, and the box is as wide as `widestText` characters, so that its size needs no
    // measuring of every entry.
    void setLongList(int rows, int widestText);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor start_;
    QColor end_;
    bool dropDown_ = false;
};

} // namespace tarnwick
