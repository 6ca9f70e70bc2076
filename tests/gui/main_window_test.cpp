/*
 * Tests the main window and the windows built with it through ApplicationWindows. Each test makes
 * its own set over a temporary folder that init refills with a Main.Ini of three categories and a
 * settings file with Grid on. A ScriptedPrompter answers the dialogs that menu actions open,
 * taking its queued file names and answers in order, and records each message shown so tests can
 * check it. The tests cover the starting menus, enabled states and status panels, and what loading
 * ROMs from patchableRom or SyntheticGoldRom changes. They also cover configuration generation,
 * making the secondary windows later, the application identity, the stored grid setting, status
 * tips and the deferred icon style.
 */
#include "core/rom/patches.h"
#include "core/view/mnemonics.h"
#include "gold_silver_fixture.h"
#include "gui/application_windows.h"
#include "gui/deferred_icon_style.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // The one folder is shared by every test; init empties and refills it, so each test starts
    // from the same two files.
    QTemporaryDir folder_;

    void writeIni(const QString& name, const QByteArray& text) {
        QVERIFY(!writeFile(QDir(folder_.path()), name, text).isEmpty());
    }

    // Separators are skipped and mnemonics removed, so menus can be compared with plain caption
    // lists.
    static QStringList captions(const QMenu* menu) {
        QStringList result;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                result << withoutMnemonic(action->text());
        return result;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(folder_.isValid());
        // Removing and making the folder again drops any files an earlier test left, such as ROMs
        // or a generated configuration.
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
        // The categories are written as towns, Routes, Caves, while the main box must list them
        // sorted. "[Caves]" has no maps and still counts.
        writeIni("Main.Ini", "[towns]\r\n1=B Town\r\n[Routes]\r\n1=Route\r\n[Caves]\r\n");
        // Grid=1 is why the Grid action starts checked.
        writeIni(QString::fromUtf8("Pokémons.ini"), "[Settings]\r\nGrid=1\r\n");
    }

    void startsWithTheStatedWindowsMenuAndStatus() {
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        MainWindow& main = windows.mainWindow();

        // "[*]" is Qt's placeholder for the modified mark; with no map open, the title holds only
        // the program's name.
        QCOMPARE(main.windowTitle(), QString("Tarnwick[*]"));
        QStringList secondary;
        for (QWidget* window : windows.secondaryWindows()) {
            secondary << window->objectName();
            QVERIFY(!window->isVisible());
        }
        // Other tests index into this order: 3 is the person window, 5 the Ini editor and 6 Try
        // Map.
        QCOMPARE(secondary, (QStringList{"BlockEditorForm", "WarpForm", "SingpostForm",
                                         "PeopleForm", "EventBuilder", "IniForm", "TryForm"}));

        QStringList menus;
        for (QAction* action : main.menuBar()->actions())
            menus << action->text().remove('&');
        QCOMPARE(menus, (QStringList{"File", "Edit", "View", "Settings", "Tools", "Help"}));
        const auto menu = [&](int i) { return main.menuBar()->actions()[i]->menu(); };
        QCOMPARE(captions(menu(0)), (QStringList{"Load Rom...", "Save Rom", "Save Rom As...",
                                                 "Export Patch...", "Apply Patch...", "Recent Roms",
                                                 "Load Map...", "Save Map...", "Exit"}));
        QCOMPARE(captions(menu(1)), (QStringList{"Undo", "Redo", "Copy Cells", "Paste Cells"}));
        QCOMPARE(captions(menu(2)), (QStringList{"Zoom In", "Zoom Out", "Actual Size", "Fit Map",
                                                 "25%", "50%", "100%", "200%", "400%"}));
        QCOMPARE(captions(menu(3)), (QStringList{"Grid", "Show Neighbours", "Emulator..."}));
        QCOMPARE(
            captions(menu(4)),
            (QStringList{"Block Editor...", "Save Map Pic...", "Save Tileset Pic...",
                         "Save World Pic...", "Make All Marts Free...", "Re-Build Events...",
                         "Room in Rom...", "Shown Start Menu Options", "Try Map...", "Play Test",
                         "Free Memory", "Ini editor...", "Generate Configuration from Rom..."}));
        QCOMPARE(captions(menu(5)), (QStringList{"Read Me...", "About..."}));
        const auto* startMenu = main.menuAction("ShownStartMenuOptions1")->menu();
        QCOMPARE(captions(startMenu), (QStringList{QString::fromUtf8("POKéDEX"), "POKEMON",
                                                   QString::fromUtf8("POKéGEAR"), "PACK", "PLAYER",
                                                   "SAVE", "OPTION", "EXIT"}));

        const QStringList disabledAtStart = {"BlockEditor1",    "SaveMapPic1",
                                             "SaveTilesetPic1", "MakeAllMartsFree1",
                                             "ReBuildEvents1",  "ShownStartMenuOptions1",
                                             "TryMap1",         "GenerateConfiguration1",
                                             "ExportPatch1",    "Undo1",
                                             "Redo1",           "ClearRecent1",
                                             "SaveWorldPic1"};
        // Every named action outside this list must start enabled, and every action in it
        // disabled.
        for (QAction* action : main.findChildren<QAction*>()) {
            // The start-menu entries are skipped, since their checked state comes from a loaded
            // ROM and not from this list.
            if (action->objectName().isEmpty() || action->isSeparator() ||
                startMenu->actions().contains(action))
                continue;
            QCOMPARE(action->isEnabled(), !disabledAtStart.contains(action->objectName()));
        }
        QVERIFY(main.menuAction("Grid1")->isCheckable());
        QVERIFY(main.menuAction("Grid1")->isChecked());

        auto* mainBox = main.findChild<QComboBox*>("MainBox");
        auto* subBox = main.findChild<QComboBox*>("SubBox");
        QVERIFY(!mainBox->isEnabled());
        QVERIFY(!subBox->isEnabled());
        // Without a ROM both boxes are disabled and no category is chosen.
        QCOMPARE(mainBox->currentIndex(), -1);
        QStringList categories;
        for (int i = 0; i < mainBox->count(); ++i)
            categories << mainBox->itemText(i);
        QCOMPARE(categories, (QStringList{"Caves", "Routes", "towns"}));

        auto* pages = main.findChild<QTabWidget*>("TabbedNotebook1");
        QCOMPARE(pages->count(), 3);
        QCOMPARE(withoutMnemonic(pages->tabText(0)), QString("Map"));
        QCOMPARE(withoutMnemonic(pages->tabText(1)), QString("Events"));
        QCOMPARE(withoutMnemonic(pages->tabText(2)), QString::fromUtf8("Wild Pokémons"));
        QCOMPARE(main.findChild<QLabel*>("SorryLabel")->text(),
                 QString("Sorry events for this map haven't found yet."));
        QCOMPARE(
            main.findChild<QLabel*>("Label1")->text(),
            QString::fromUtf8("Sorry this map hasn't wild Pokémon data or it isn't found yet."));
        QVERIFY(main.findChild<QProgressBar*>("Progress")->isHidden());
        // Panel 0 gives the prompt to load a ROM; panel 1 is where hints go, and it starts empty.
        QCOMPARE(main.statusPanelText(0), QString("Click \"File/Load...\" to load rom."));
        QCOMPARE(main.statusPanelText(1), QString());
    }

    void loadingARomEnablesItsCommandsAndReadsTheStartMenu() {
        QByteArray rom = patchableRom(100000);
        rom.replace(76841, 3, QByteArray(3, '\0')); // POKéGEAR hidden
        const QString romPath = writeFile(QDir(folder_.path()), "game.gbc", rom);

        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        MainWindow& main = windows.mainWindow();

        // An empty file name is taken as a cancelled dialog, so nothing is loaded and Try Map
        // stays disabled.
        prompter.fileNames.push_back(QString());
        main.menuAction("LoadRom1")->trigger();
        QVERIFY(!main.menuAction("TryMap1")->isEnabled());

        prompter.fileNames.push_back(romPath);
        main.menuAction("LoadRom1")->trigger();
        // After a load, the sub box stays disabled until a category is chosen. The picture and
        // rebuild actions stay disabled until a map is open.
        QCOMPARE(main.statusPanelText(0), QString("Select map."));
        QVERIFY(main.findChild<QComboBox*>("MainBox")->isEnabled());
        QVERIFY(!main.findChild<QComboBox*>("SubBox")->isEnabled());
        for (const char* name : {"BlockEditor1", "MakeAllMartsFree1", "ShownStartMenuOptions1",
                                 "TryMap1", "GenerateConfiguration1"})
            QVERIFY2(main.menuAction(name)->isEnabled(), name);
        for (const char* name : {"SaveMapPic1", "SaveTilesetPic1", "ReBuildEvents1"})
            QVERIFY2(!main.menuAction(name)->isEnabled(), name);

        // Each start-menu entry is checked according to the ROM's bytes: the entry whose three
        // bytes were zeroed starts unchecked.
        QVERIFY(main.menuAction("POKDEX1")->isChecked());
        QVERIFY(!main.menuAction("POKGEAR1")->isChecked());
        // Unchecking PACK writes three zero bytes into the ROM at 76829. Checking POKGEAR again
        // writes the three bytes given below at 76841.
        main.menuAction("PACK1")->trigger();
        QVERIFY(!main.menuAction("PACK1")->isChecked());
        QCOMPARE(windows.workbench().session().rom().bytes().mid(76829, 3), QByteArray(3, '\0'));
        main.menuAction("POKGEAR1")->trigger();
        QVERIFY(main.menuAction("POKGEAR1")->isChecked());
        QCOMPARE(windows.workbench().session().rom().bytes().mid(76841, 3),
                 QByteArray("\xCD\x67\x6C", 3));

        // "Try Map..." and "Ini editor..." show their windows.
        main.menuAction("TryMap1")->trigger();
        QVERIFY(windows.secondaryWindows()[6]->isVisible());
        main.menuAction("Inieditor1")->trigger();
        QVERIFY(windows.secondaryWindows()[5]->isVisible());
    }

    // A ROM whose bytes at a patch's places are other code: the patch is not offered, and its
    // hint says what was found where. Another ROM that fits offers it again.
    void patchesThatDoNotFitAreDisabledWithTheirReason() {
        QByteArray rom = patchableRom(100000);
        // Three other bytes are put at one of the marts patch's places, so that patch no longer
        // fits.
        rom.replace(90705, 3, QByteArray("\xCD\x52\x62", 3));
        const QString moved = writeFile(QDir(folder_.path()), "moved.gbc", rom);
        const QString fits = writeFile(QDir(folder_.path()), "fits.gbc", patchableRom(100000));
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        MainWindow& main = windows.mainWindow();

        prompter.fileNames.push_back(moved);
        main.menuAction("LoadRom1")->trigger();
        QAction* marts = main.menuAction("MakeAllMartsFree1");
        QVERIFY(!marts->isEnabled());
        // The hint gives the offset both ways, since 90705 is 0x16251, and the three bytes found
        // there.
        QVERIFY2(marts->toolTip().contains("at offset 90705 (16251 hexadecimal) it holds CD 52 62"),
                 qPrintable(marts->toolTip()));
        QCOMPARE(marts->statusTip(), marts->toolTip());
        // The start-menu patch uses other places, so it stays offered, and its entries still read
        // from the ROM.
        QVERIFY(main.menuAction("ShownStartMenuOptions1")->isEnabled());
        QVERIFY(main.menuAction("PACK1")->isChecked());

        prompter.fileNames.push_back(fits);
        main.menuAction("LoadRom1")->trigger();
        // Loading a fitting ROM enables the action again and clears its hint.
        QVERIFY(marts->isEnabled());
        QVERIFY(marts->statusTip().isEmpty());
    }

    void generatingAConfigurationSwitchesTheWindowsToIt() {
        // Entry 3 of this file names WhenBox item 3 for the starting folder.
        writeIni("HideShow.ini", "[Hidden/Shown]\r\n3=rival\r\n");
        SyntheticGoldRom gold;
        const QString romPath = writeFile(QDir(folder_.path()), "gold.gbc", gold.bytes());
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        MainWindow& main = windows.mainWindow();
        auto* when = windows.secondaryWindows()[3]->findChild<QComboBox*>("WhenBox");
        QCOMPARE(when->itemText(3), QString("rival"));

        // Loading the ROM offers its own configuration beside it; the answer here is No.
        prompter.fileNames.push_back(romPath);
        // The No declines the configuration offered on loading; lastText checks that the offer was
        // made.
        prompter.answers.push_back(Prompter::Answer::No);
        main.menuAction("LoadRom1")->trigger();
        QVERIFY(prompter.lastText().startsWith(QString::fromUtf8("This is Pokémon Gold")));

        const QString target = QDir(folder_.path()).filePath("generated");
        // The folder name and the Yes are queued for the dialogs the generation opens.
        prompter.fileNames.push_back(target);
        prompter.answers.push_back(Prompter::Answer::Yes);
        main.menuAction("GenerateConfiguration1")->trigger();
        auto* mainBox = main.findChild<QComboBox*>("MainBox");
        auto* subBox = main.findChild<QComboBox*>("SubBox");
        QCOMPARE(mainBox->count(), 2);
        QCOMPARE(mainBox->itemText(0), QString("NEW BARK TOWN"));
        // The new folder opens on its first map, the home town.
        QCOMPARE(mainBox->currentIndex(), 0);
        QVERIFY(subBox->isEnabled());
        QCOMPARE(subBox->currentText(), QString("NEW BARK TOWN"));
        QCOMPARE(main.windowTitle(), QString("Tarnwick - NEW BARK TOWN[*]"));
        // The new folder has no entry for flag 3, so the item falls back to its number. Grid, too,
        // follows the new folder's settings.
        QCOMPARE(when->itemText(3), QString("3"));
        QVERIFY(!main.menuAction("Grid1")->isChecked());

        QVERIFY(main.openMap("ROUTE 29"));
        QCOMPARE(main.windowTitle(), QString("Tarnwick - ROUTE 29[*]"));
        // Opening another map renames the window and resizes the map box to the new map.
        QCOMPARE(main.findChild<QWidget*>("MapBox")->size(), QSize(3 * 64, 2 * 64));
    }

    void theProgramMakesItsHiddenWindowsAfterTheMainWindow() {
        // As the program starts: the main window first, the rest once it is on screen.
        ApplicationWindows windows(QDir(folder_.path()), nullptr,
                                   ApplicationWindows::Secondary::Later);
        MainWindow& main = windows.mainWindow();
        QVERIFY(windows.secondaryWindows().empty());
        QVERIFY(!main.findChild<QComboBox*>("MorningCombo"));
        QVERIFY(main.menuAction("LoadRom1"));

        windows.createSecondaryWindows();
        QCOMPARE(windows.secondaryWindows().size(), size_t{7});
        QVERIFY(main.findChild<QComboBox*>("MorningCombo"));
        QCOMPARE(windows.secondaryWindows()[0]->objectName(), QString("BlockEditorForm"));
        // A second call makes nothing more: there are still seven windows.
        windows.createSecondaryWindows();
        QCOMPARE(windows.secondaryWindows().size(), size_t{7});

        // Shown before that, the Wild Pokémons page fills itself.
        ApplicationWindows early(QDir(folder_.path()), nullptr,
                                 ApplicationWindows::Secondary::Later);
        auto* pages = early.mainWindow().findChild<QTabWidget*>("TabbedNotebook1");
        early.mainWindow().show();
        // Showing that page before createSecondaryWindows builds its contents there and then, so
        // NightCombo exists and the label is visible.
        pages->setCurrentIndex(2);
        QVERIFY(early.mainWindow().findChild<QComboBox*>("NightCombo"));
        QVERIFY(early.mainWindow().findChild<QLabel*>("Label1")->isVisible());
    }

    // Qt adds " — <display name>" to every caption when the program sets a display name of its
    // own; the caption already names the program ("Tarnwick - Town"), so none is set: the
    // display name is only the application name, whatever that is.
    void theCaptionNamesTheProgramOnce() {
        // The current name is kept and restored at the end, so later tests see it unchanged.
        const QString name = QCoreApplication::applicationName();
        setApplicationIdentity();
        QCOMPARE(QCoreApplication::applicationName(), QString("Tarnwick"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString(TARNWICK_VERSION));
        QCoreApplication::setApplicationName("Another");
        // With no display name of its own, the display name follows whatever the application name
        // is.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Another"));
        QCoreApplication::setApplicationName(name);
    }

    void gridItemTogglesAndStoresTheSetting() {
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        QAction* grid = windows.mainWindow().menuAction("Grid1");
        grid->trigger();
        QVERIFY(!grid->isChecked());
        // A fresh Config read from the folder shows each toggle was written to the settings file
        // at once.
        QVERIFY(!Config(QDir(folder_.path())).grid());
        grid->trigger();
        QVERIFY(grid->isChecked());
        QVERIFY(Config(QDir(folder_.path())).grid());
    }

    void hintsGoToTheSecondPanel() {
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        // The tip is split at '|' and only the part after it goes to panel 1. An empty tip clears
        // the panel.
        QStatusTipEvent tip("Town|the starting town");
        QApplication::sendEvent(&windows.mainWindow(), &tip);
        QCOMPARE(windows.mainWindow().statusPanelText(1), QString("the starting town"));
        QStatusTipEvent none{QString()};
        QApplication::sendEvent(&windows.mainWindow(), &none);
        QCOMPARE(windows.mainWindow().statusPanelText(1), QString());
    }

    void saveWithoutRomShowsTheError() {
        ScriptedPrompter prompter;
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        windows.mainWindow().menuAction("SaveRom1")->trigger();
        windows.mainWindow().menuAction("SaveRomAs1")->trigger();
        // Each save raises one message. shown[1] is Save As's, and no file dialog is opened for
        // it.
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[1].text,
                 QString("You haven't loaded rom! Please load rom before saving."));
        QVERIFY(prompter.dialogs.isEmpty());
    }

    // Run last: it changes the application's style.
    void theMenuBarOverflowIconIsTheStylesOwnReadWhenDrawn() {
        const QString styleName = QApplication::style()->name();
        // The expected icon is drawn before the style is replaced, so it is the original style's
        // own.
        const QImage expected = QApplication::style()
                                    ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                    .pixmap(16, 16)
                                    .toImage();
        QVERIFY(!expected.isNull());
        deferStyleIcons();
        // The second call must not wrap the style again, so the base style is never a
        // DeferredIconStyle.
        deferStyleIcons(); // once is enough
        auto* style = qobject_cast<DeferredIconStyle*>(QApplication::style());
        QVERIFY(style);
        QVERIFY(!qobject_cast<DeferredIconStyle*>(style->baseStyle()));
        QCOMPARE(style->baseStyle()->name(), styleName);
        for (const auto which :
             {QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
            // Each icon, drawn at 16×16, must match the base style's icon pixel for pixel.
            const QIcon icon = style->standardIcon(which);
            QVERIFY(!icon.isNull());
            QCOMPARE(icon.pixmap(16, 16).toImage(),
                     style->baseStyle()->standardIcon(which).pixmap(16, 16).toImage());
        }
        QCOMPARE(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                     .pixmap(16, 16)
                     .toImage(),
                 expected);
        // A window made with it has its menus as before.
        ScriptedPrompter prompter;
        // A window set built after the style change must still make its actions.
        ApplicationWindows windows(QDir(folder_.path()), &prompter);
        QVERIFY(windows.mainWindow().menuAction("SaveRom1"));
    }
};

// QTEST_MAIN runs the slots in their declared order, which keeps the style test last. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
