/*
 * Loads the bundled demo ROM into the full window set, with a scripted prompter standing in for
 * dialogs, and then walks every map of every configured category. For each map it checks the map
 * picture's size, checks that each cell finds a block image, and checks that each event's centre
 * lies on the event picture with an icon drawn over the map. It then saves an untouched copy
 * through Save As and compares its bytes with the source file. The prompter's list of shown
 * messages is checked after loading and again after the walk, so any message raised along the way
 * fails the test.
 */
#include "gui/application_windows.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

// The bundled demo opens as the README promises.
class DemoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheDemoRomLoaded() {
        // The demo is read from the source tree through the build's TARNWICK_SOURCE_DIR, not from
        // installed data.
        const QDir demo(QStringLiteral(TARNWICK_SOURCE_DIR "/data/demo"));
        const QString romPath = demo.filePath(QStringLiteral("Demo.gbc"));
        ScriptedPrompter prompter;
        ApplicationWindows windows(demo, &prompter);
        QVERIFY(windows.workbench().session().loadRomFile(romPath));
        MainWindow& main = windows.mainWindow();

        // Loading fills the main map box with at least three entries and leaves each listed menu
        // action checked.
        QVERIFY(main.findChild<QComboBox*>("MainBox")->count() >= 3);
        for (const char* item :
             {"POKDEX1", "POKEMON1", "POKGEAR1", "PACK1", "PLAYER1", "SAVE1", "OPTION1", "EXIT2"})
            QVERIFY2(main.menuAction(item)->isChecked(), item);
        // The scripted prompter records each message the program shows, so an empty list means
        // loading raised none.
        QVERIFY(prompter.shown.isEmpty());

        // Every map of every category draws from its blocks.
        Workbench& editor = windows.workbench();
        int maps = 0;
        int eventCount = 0;
        for (const QString& category : windows.workbench().session().config().categories()) {
            for (const QString& map : editor.session().categoryMaps(category)) {
                // On failure, the last message shown by the program is appended to the map name.
                QVERIFY2(editor.session().chooseMap(map),
                         qPrintable(map + ": " + prompter.lastText()));
                const CurrentMap& current = editor.document().map();
                // Map pictures take 64 pixels per block along each side.
                QCOMPARE(editor.pictures().mapPicture().size(),
                         QSize(current.width * 64, current.height * 64));
                // Stored cell values count blocks from 1, so the image index is the value less
                // one, and every cell must find an image for the map's tileset.
                for (int i = 0; i < current.cellCount(); ++i)
                    QVERIFY2(editor.pictures().blockImages().image(
                                 current.tileset, editor.document().cellGrid().cell(i) - 1),
                             qPrintable(map + " has a cell without a block"));
                // Every event lies on the map with its icon drawn where its record says.
                const EventTables& events = editor.document().eventTables();
                for (const EventKind kind : EventTables::kKinds)
                    for (int number = 1; number <= events.count(kind); ++number) {
                        const EventRef event{kind, number};
                        // Events sit on 32 pixel steps, half a block each. The centre of step (x,
                        // y) is (x*32+16, y*32+16).
                        const QPoint centre(events.x(event) * 32 + 16, events.y(event) * 32 + 16);
                        QVERIFY2(editor.pictures().eventPicture().valid(centre),
                                 qPrintable(map + ": an event off the map"));
                        // The icon must change the centre pixel. If the event picture matches the
                        // map picture there, no icon was drawn.
                        QVERIFY2(editor.pictures().eventPicture().pixel(centre) !=
                                     editor.pictures().mapPicture().pixel(centre),
                                 qPrintable(map + ": an event without its icon"));
                        eventCount += 1;
                    }
                ++maps;
            }
        }
        // Requiring at least five maps and twenty events keeps the walk from passing on a nearly
        // empty configuration.
        QVERIFY(maps >= 5);
        QVERIFY(eventCount >= 20);
        QVERIFY(prompter.shown.isEmpty());

        // Saving the untouched demo elsewhere gives the same bytes.
        QTemporaryDir out;
        const QString copy = QDir(out.path()).filePath("copy.gbc");
        // The queued file name answers the save prompt that saveRomAs raises through the prompter.
        prompter.fileNames.push_back(copy);
        QVERIFY(windows.workbench().session().saveRomAs());
        // Byte equality shows that loading and saving change nothing in an unedited ROM.
        QVERIFY(readFile(copy) == readFile(romPath));
    }
};

QTEST_MAIN(DemoTest)
#include "demo_test.moc"
