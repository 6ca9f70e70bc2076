// Every label, field, button and box of every window shows its whole text at the default size,
// with the longest names a real game's catalogue has. TARNWICK_SCREENSHOTS=FOLDER also saves a
// picture of each window there.

#include "core/config/windows1252.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// The room a line edit or a spin box has for its text.
int textRoom(const QWidget* field) {
    // For example, a line edit 100 pixels wide has 92 pixels for its text.
    constexpr int kMargins = 2 * 2 + 2 * 2; // the frame and the edit's own margins
    // For a spin box, the room is its inner line edit's width less 4, since the arrows take the
    // rest. A spin box without one is given its full width.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) {
        const auto* edit = spin->findChild<QLineEdit*>();
        return edit ? edit->width() - 4 : field->width();
    }
    return field->width() - kMargins;
}

QString describe(const QWidget* widget) {
    // The string keeps a "%3" that the caller fills with the control's text.
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What of a window's visible controls does not show its whole text.
QStringList clipped(QWidget* window) {
    QStringList problems;
    // findChildren searches the whole tree, so controls inside group boxes and tab pages are
    // checked too. isVisibleTo skips whatever is hidden, such as the pages that are not current.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        QString text;
        int needed = 0, room = 0, neededHeight = 0;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapping label's size hint is not the width of one line of its text, so it can't
            // be measured this way.
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            text = label->text();
            // Labels and check boxes are measured by their size hint, which includes indicators
            // and margins. Only labels set neededHeight, so only their height is checked.
            needed = label->sizeHint().width();
            room = label->width();
            neededHeight = label->sizeHint().height();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                continue; // measured as its spin box
            text = edit->text();
            // A line edit may show an empty text, which needs 0 pixels and so always fits.
            needed = metrics.horizontalAdvance(text);
            room = textRoom(edit);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            text = spin->text();
            needed = metrics.horizontalAdvance(text);
            room = textRoom(spin);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            text = check->text();
            needed = check->sizeHint().width();
            room = check->width();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
            // The '&' marks a mnemonic and is not drawn, so it is removed before measuring. Six
            // pixels are allowed for the button's frame.
            needed = metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6;
            room = button->width();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            text = group->title();
            // Twelve pixels are allowed beside a group box's title.
            needed = metrics.horizontalAdvance(text) + 12;
            room = group->width();
        } else {
            continue;
        }
        // Within the window too: a control may be larger than its text and still be cut off by
        // the window's edge.
        const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const int shown = window->rect().intersected(inWindow).width();
        // The window's edge cuts into the room. "widget->width() - room" is the control's own
        // margin, taken off the part still shown: a 100-wide edit with 92 of room and only 60
        // pixels inside the window keeps 60 − 8 = 52.
        room = std::min(room, shown - (widget->width() - room));
        // A label is also flagged when it is less tall than its size hint. For the other controls
        // neededHeight stays 0, so that test never fails for them.
        if (needed > room || widget->height() < neededHeight)
            problems << describe(widget).arg(text) + QStringLiteral(": needs %1 × %2, has %3 × %4")
                                                         .arg(needed)
                                                         .arg(neededHeight)
                                                         .arg(room)
                                                         .arg(widget->height());
    }
    return problems;
}

} // namespace

class LayoutTest : public WindowTest {
    Q_OBJECT

private:
    // Problems gather over every window looked at, so one failure at the end lists them all.
    QStringList problems_;

    void look(QWidget* window, const QString& what) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The "^" pattern matches the start of each line, so each problem is prefixed with the
        // window's name.
        problems_ << clipped(window).replaceInStrings(QRegularExpression("^"), what + ": ");
        const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOTS");
        // The picture is saved only when the variable names a folder; otherwise nothing is
        // written.
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(what + ".png"));
    }

private Q_SLOTS:
    void init() {
        // The longest names a game's generated catalogue has, and maps without events or wild
        // Pokémon, so that the pages say so.
        fixture_->writeText("Main.Ini", "[CHERRYGROVE CITY (2)]\n1=CHERRYGROVE CITY 10\n"
                                        "2=INDIGO PLATEAU 12\n");
        // Windows-1252, as the files are.
        writeFile(fixture_->dir(), "Maps.Ini",
                  encodeWindows1252(QStringLiteral(
                      "[CHERRYGROVE CITY 10]\r\nStart Offset=$ACDB5\r\nX Size=20\r\n"
                      "Y Size=18\r\nTileset=1\r\nComment=Pok\u00E9mon Silver, group 26, "
                      "map 11\r\n[INDIGO PLATEAU 12]\r\nStart Offset=$100\r\nX Size=4\r\n"
                      "Y Size=4\r\nTileset=1\r\n")));
        // A tileset with its sheet and block table at 0x200 lets the map pages draw.
        fixture_->writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        fixture_->writeSheet("sheet.bmp");
        fixture_->writeBlockTable(0x200, 10);
        // Only the first map gets events. INDIGO PLATEAU 12 has none, so its events page shows the
        // longest "sorry" text.
        fixture_->writeText("Events.ini", "[CHERRYGROVE CITY 10]\nWarps=1\nWarp Offset=$9A6D2\n"
                                          "Singposts=1\nSingpost Offset=$9A6E9\nPeoples=1\n"
                                          "People Offset=$9A6F4\n");
        // A ROM of 0x100000 bytes, large enough for every offset the files name.
        fixture_->rom = patternedRom(0x100000);
        open();
    }
    void cleanup() { close(); }

    void everyControlOfEveryWindowShowsItsWholeText() {
        // Choosing the map without events puts the "sorry" labels on screen for measuring.
        choose(child<QComboBox>("MainBox"), "CHERRYGROVE CITY (2)");
        choose(child<QComboBox>("SubBox"), "INDIGO PLATEAU 12");
        auto* pages = child<QTabWidget>("TabbedNotebook1");
        // Each page is made current before looking, because clipped only sees the controls of the
        // page that is current.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            look(&main(), QStringLiteral("Main window, page %1").arg(page + 1));
        }
        // These names are matched to secondaryWindows by index, so they must follow its order.
        const QStringList names = {"Block editor", "Warp",       "Signpost", "Person",
                                   "Rebuild",      "Ini editor", "Try Map"};
        const auto& secondary = windows_->secondaryWindows();
        for (size_t i = 0; i < secondary.size(); ++i) {
            // In the Ini editor the longest map name is selected, so its fields hold the longest
            // text.
            if (secondary[i]->objectName() == "IniForm") {
                secondary[i]->show();
                // The longest name and its record in the fields.
                auto* maps = secondary[i]->findChild<QListWidget*>("MapList");
                const auto items = maps->findItems("CHERRYGROVE CITY 10", Qt::MatchExactly);
                QVERIFY(!items.isEmpty());
                QTest::mouseClick(maps->viewport(), Qt::LeftButton, {},
                                  maps->visualItemRect(items.first()).center());
                QCOMPARE(secondary[i]->findChild<QLineEdit*>("NameEdit")->text(),
                         QString("CHERRYGROVE CITY 10"));
            }
            look(secondary[i], names[static_cast<qsizetype>(i)]);
        }
        // Checking once after every window has been looked at keeps the problems of later windows
        // from being hidden by an earlier failure.
        if (!problems_.isEmpty())
            QFAIL(qPrintable(problems_.join('\n')));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
