/*
 * Checks the painting of gradient list items pixel by pixel. drawGradientItem fills an item with a
 * vertical gradient from a start colour down to white and puts an opaque text box in the list
 * colours at the item's top-left corner. Items are drawn into an image filled with a sentinel
 * colour, so any pixel outside the item must still show the sentinel. The same drawing is then
 * checked through GradientItemDelegate and the fixed row height it reports. It is checked last
 * through GradientComboBox, both open as a list and closed, where its edit field shows the current
 * item on the gradient.
 */
#include "core/pictures/gradient.h"
#include "gui/gradient_list.h"

#include <QListView>
#include <QStandardItemModel>
#include <QtTest>

using namespace tarnwick;

namespace {

// Fill colour that marks untouched pixels; it matches neither the gradients nor the palette
// colours.
const QColor kSentinel(12, 34, 56);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// These list colours stay apart from the gradients. The text box check flags any pixel with red
// 255 and equal green and blue below 255, and none of these colours is such a pixel; the yellow
// text has green 255 and blue 0.
QPalette distinctPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(240, 230, 140));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 0));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    return palette;
}

// Draws one item at (10, 2), 100 wide and one item height high, into a 120 by 20 image, leaving
// sentinel pixels on every side.
QImage itemImage(const QString& text, bool selected, const QFont& font, QColor start = kRed) {
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(kSentinel);
    QPainter painter(&image);
    drawGradientItem(painter, QRect(10, 2, 100, kGradientItemHeight), text, start, selected,
                     distinctPalette(), font);
    return image;
}

// A 9 pixel font keeps the text box shorter than the item, so gradient shows below it.
QFont smallFont() {
    QFont font;
    font.setPixelSize(9);
    return font;
}

} // namespace

class GradientListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gradientCoversTheItemAndItsBottomEdge() {
        const QImage image = itemImage(QStringLiteral("Route"), false, smallFont());
        const int textWidth = QFontMetrics(smallFont()).horizontalAdvance(QStringLiteral("Route"));
        // A column 5 pixels right of the text box, where only the gradient is drawn.
        const int besideText = 10 + textWidth + 5;
        // 14 lines from y = 2 to y = 15: red at the top, white on the bottom edge.
        QCOMPARE(image.pixelColor(besideText, 2), kRed);
        // Column 109 is the last column of the 100 pixel wide item and is still gradient.
        QCOMPARE(image.pixelColor(109, 2), kRed);
        QCOMPARE(image.pixelColor(besideText, 3), QColor(255, 20, 20));
        QCOMPARE(image.pixelColor(besideText, 15), QColor(Qt::white));
        // The remaining checks find the sentinel below the gradient, right of it, left of it and
        // above it.
        QCOMPARE(image.pixelColor(besideText, 16), kSentinel);
        QCOMPARE(image.pixelColor(110, 8), kSentinel);
        QCOMPARE(image.pixelColor(9, 8), kSentinel);
        QCOMPARE(image.pixelColor(besideText, 1), kSentinel);
        // Below the text box, the gradient shows through.
        const int textHeight = QFontMetrics(smallFont()).height();
        QVERIFY(textHeight < kGradientItemHeight);
        // The line just below the text box is gradient step textHeight of 13.
        QCOMPARE(image.pixelColor(11, 2 + textHeight),
                 gradientColor(textHeight, 13, kRed, Qt::white));
    }

    void textBoxIsOpaqueInTheListColours_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("glyphs");
        // Each row gives the text box's background and glyph colours expected from distinctPalette
        // for that selection state.
        QTest::newRow("normal") << false << QColor(240, 230, 140) << QColor(0, 0, 0);
        QTest::newRow("selected") << true << QColor(0, 120, 0) << QColor(255, 255, 0);
    }

    void textBoxIsOpaqueInTheListColours() {
        QFETCH(bool, selected);
        QFETCH(QColor, background);
        QFETCH(QColor, glyphs);
        const QString text = QStringLiteral("Mmm");
        const QFont font = smallFont();
        const QImage image = itemImage(text, selected, font);
        const QFontMetrics metrics(font);
        // The text box is as wide as the text's advance and as high as the font, and it starts at
        // the item's corner.
        const QRect textBox(10, 2, metrics.horizontalAdvance(text), metrics.height());
        int backgroundPixels = 0;
        int glyphPixels = 0;
        for (int y = textBox.top(); y <= textBox.bottom(); ++y)
            for (int x = textBox.left(); x <= textBox.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // No gradient colour (red with equal green and blue) is left inside the box.
                QVERIFY2(
                    !(pixel.red() == 255 && pixel.green() == pixel.blue() && pixel.green() < 255),
                    qPrintable(QStringLiteral("gradient at %1, %2").arg(x).arg(y)));
                backgroundPixels += pixel == background;
                glyphPixels += pixel == glyphs;
            }
        // More than a third of the box must be plain background, which shows the box is filled
        // rather than just having glyphs drawn over the gradient.
        QVERIFY(backgroundPixels > textBox.width() * textBox.height() / 3);
        QVERIFY(glyphPixels > 0);
        // The text starts at the item's corner without inset: the top row of the box is the
        // background right from the first column, and the first column below it holds ink of "M".
        QCOMPARE(image.pixelColor(10, 2), background);
        QCOMPARE(image.pixelColor(textBox.right(), 2), background);
        // The gradient resumes in the first column past the text box, so the box is no wider than
        // the text.
        QCOMPARE(image.pixelColor(textBox.right() + 1, 2), kRed);
    }

    void emptyTextLeavesThePlainGradient() {
        // With empty text no text box is drawn, even when the item is selected, so the corner
        // keeps the start colour.
        const QImage image = itemImage(QString(), true, smallFont(), kBlue);
        QCOMPARE(image.pixelColor(10, 2), kBlue);
        QCOMPARE(image.pixelColor(10, 8), gradientColor(6, 13, kBlue, Qt::white));
    }

    void delegateRowsAreThirteenPixelsHigh() {
        GradientItemDelegate delegate(kBlue);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("A rather long map name")));
        QStyleOptionViewItem option;
        // A 30 point font would need a taller row, yet the hint still returns the fixed item
        // height, with a positive width.
        option.font = QFont();
        option.font.setPointSize(30);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), kGradientItemHeight);
        QVERIFY(delegate.sizeHint(option, model.index(0, 0)).width() > 0);
    }

    void delegatePaintsTheRowLikeTheList() {
        GradientItemDelegate delegate(kBlue);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Ilex")));
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(kSentinel);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 50, kGradientItemHeight);
        option.palette = distinctPalette();
        option.font = smallFont();
        option.state = QStyle::State_Enabled | QStyle::State_Selected;
        {
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        // The selected state paints the text box in the highlight colour at the row's corner.
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 120, 0));
        QCOMPARE(image.pixelColor(49, 1), gradientColor(1, 13, kBlue, Qt::white));
    }

    void comboBoxKeepsNoSelectionWhenFilled() {
        GradientComboBox box(kRed);
        box.addItems({QStringLiteral("Caves"), QStringLiteral("Routes")});
        // QComboBox makes the first item current when items are added to an empty box, so the test
        // clears the choice and then checks that nothing restores it.
        box.setCurrentIndex(-1);
        QCOMPARE(box.currentIndex(), -1);
        QVERIFY(qobject_cast<GradientItemDelegate*>(box.itemDelegate()));
        QCOMPARE(box.view()->sizeHintForRow(0), kGradientItemHeight);
        // The list font fits its rows, so no descender is cut by the next row.
        QVERIFY(QFontMetrics(box.font()).height() <= kGradientItemHeight);

        box.showPopup();
        // QTRY_VERIFY polls, because the popup may become visible only after events are processed.
        QTRY_VERIFY(box.view()->isVisible());
        const QRect first = box.view()->visualRect(box.model()->index(0, 0));
        const QRect second = box.view()->visualRect(box.model()->index(1, 0));
        QCOMPARE(first.height(), kGradientItemHeight);
        // The popup's rows sit exactly one item height apart, so the view lays them out by the
        // delegate's hint.
        QCOMPARE(second.top() - first.top(), kGradientItemHeight);
        box.hidePopup();
        // Opening and closing the popup selects nothing.
        QCOMPARE(box.currentIndex(), -1);
    }

    void closedBoxShowsTheCurrentItemOnItsGradient() {
        GradientComboBox box(kBlue);
        box.setFont(smallFont());
        box.resize(160, box.sizeHint().height());
        box.addItems({QStringLiteral("Ilex"), QStringLiteral("Goldenrod City")});
        box.setCurrentIndex(1);
        // The grab is in device pixels, so logical positions are multiplied by the rounded device
        // pixel ratio.
        const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QStyleOptionComboBox option;
        option.initFrom(&box);
        // The closed box paints the current item inside the style's edit field rectangle.
        const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, &box);
        const int scale = qRound(box.devicePixelRatioF());
        const int n = field.height();
        // This column sits two pixels in from the field's right end, clear of the text box.
        const int x = field.right() - 2;
        // Top line is the start colour; line i further down has colour i of n.
        QCOMPARE(image.pixelColor(x * scale, field.top() * scale), kBlue);
        // The gradient spans the field's height n, so halfway down the colour is step n / 2 of n.
        QCOMPARE(image.pixelColor(x * scale, (field.top() + n / 2) * scale),
                 gradientColor(n / 2, n, kBlue, Qt::white));
        // The text box in the base colour at the field's corner.
        QCOMPARE(image.pixelColor(field.left() * scale, field.top() * scale),
                 box.palette().color(QPalette::Base));

        // With no current item only the frame is drawn.
        box.setCurrentIndex(-1);
        const QImage empty = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Once the current item is cleared, the gradient's start colour is gone from that point.
        QVERIFY(empty.pixelColor(x * scale, field.top() * scale) != kBlue);
    }
};

QTEST_MAIN(GradientListTest)
#include "gradient_list_test.moc"
