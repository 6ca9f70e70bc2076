// The tarnwick program killed (SIGKILL) at random moments while it saves a ROM: the ROM file is
// always either its old bytes or the new ones, never a mix; the crash journal then brings the
// edits back, and the next start leaves no temporary file beside the ROM.

#include "core/session/journal.h"
#include "core/workbench/workbench.h"
#include "map_fixture.h"
#include "scripted_prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

using namespace tarnwick;
using namespace tarnwick::testing;

class AppKillTest : public QObject {
    Q_OBJECT

private:
    static QString program() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("tarnwick");
    }

private Q_SLOTS:
    void aSaveKilledAtAnyMomentLeavesTheOldOrTheNewRomAndTheJournalBringsTheEditsBack() {
        MapFixture fixture;
        // A large ROM, so that writing it takes a while to be killed in.
        fixture.rom = patternedRom(8 * 1024 * 1024);
        fixture.writeText("Main.Ini", "[Places]\n1=Town\n");
        fixture.writeText("Maps.Ini", "[Town]\nStart Offset=$1000\nX Size=20\nY Size=18\n"
                                      "Tileset=1\n");
        fixture.writeText("Tilesets.ini", "[1]\nBlocks=10\nStart offset=$200\nTiles=sheet.bmp\n");
        fixture.writeSheet("sheet.bmp");
        fixture.writeBlockTable(0x200, 10);
        const QString romPath = fixture.writeRom();
        const QByteArray oldRom = fixture.rom;

        // The edits, made in the editor and kept in the journal as a crash would leave them.
        QByteArray journal;
        QByteArray newRom = oldRom;
        {
            Config config(fixture.dir());
            ScriptedPrompter prompter;
            Workbench editor(config, prompter);
            QVERIFY(editor.session().loadRomFile(romPath));
            QVERIFY(editor.session().chooseMap("Town"));
            editor.paletteChoice().press(64 * 4);
            editor.mapInput().mousePress({10, 10}, InputTrigger::LeftButton, {});
            for (int c = 1; c < 30; ++c)
                editor.mapInput().mouseMove({64 * (c % 20) + 10, 64 * (c / 20) + 10});
            editor.mapInput().mouseRelease();
            editor.session().journal().write();
            journal = readFile(Journal::pathFor(romPath));
            for (int c = 0; c < 30; ++c)
                newRom[0x1000 + c] = 5;
        }
        QVERIFY(!journal.isEmpty());
        const QString journalPath = Journal::pathFor(romPath);
        const QStringList ownFiles = fixture.dir().entryList(QDir::Files | QDir::Hidden);

        const auto runToTheEnd = [&] {
            QProcess process;
            process.start(program(), {"--data", fixture.dir().path(), "--recover", romPath});
            return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                       ? process.exitCode()
                       : -1;
        };
        // One whole run: how long it takes, and what it writes.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runToTheEnd(), 0);
        const qint64 whole = std::max<qint64>(timer.elapsed(), 20);
        QVERIFY(readFile(romPath) == newRom);
        QVERIFY(!QFileInfo::exists(journalPath));

        QRandomGenerator random(16);
        int oldSeen = 0, newSeen = 0, leftNames = 0;
        const auto strayFiles = [&] {
            QStringList stray = fixture.dir().entryList(QDir::Files | QDir::Hidden);
            for (const QString& name : ownFiles)
                stray.removeAll(name);
            stray.removeAll(QFileInfo(journalPath).fileName());
            return stray;
        };
        for (int round = 0; round < 100; ++round) {
            writeFile(fixture.dir(), "game.gbc", oldRom);
            writeFile(fixture.dir(), QFileInfo(journalPath).fileName(), journal);
            QProcess process;
            process.start(program(), {"--data", fixture.dir().path(), "--recover", romPath});
            QVERIFY(process.waitForStarted());
            QThread::usleep(random.bounded(static_cast<quint64>(whole * 1000)));
            process.kill();
            process.waitForFinished(60000);

            const QByteArray rom = readFile(romPath);
            QVERIFY2(rom == oldRom || rom == newRom, qPrintable(QString::number(round)));
            // Only a kill in the instant between naming the new file and renaming it over the
            // old one (two calls straight after each other) can leave its name behind.
            const QStringList stray = strayFiles();
            QVERIFY2(stray.size() <= 1, qPrintable(stray.join(", ")));
            leftNames += static_cast<int>(stray.size());
            rom == oldRom ? ++oldSeen : ++newSeen;
            if (rom == oldRom)
                QVERIFY(QFileInfo::exists(journalPath));

            // The next start: the journal brings the edits back, or, when the ROM already has
            // them, is set aside; either way the ROM ends with the edits and nothing is left.
            const int status = runToTheEnd();
            QVERIFY2(status == 0 || (rom == newRom && status == 1),
                     qPrintable(QString::number(round)));
            QVERIFY(readFile(romPath) == newRom);
            for (const QString& name :
                 fixture.dir().entryList({"game.gbc.tarnwick-journal.set-aside-*"}, QDir::Files))
                QFile::remove(fixture.dir().filePath(name));
            QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(", ")));
            QVERIFY(!QFileInfo::exists(journalPath));
        }
        qInfo("killed 100 times: %d before the ROM was replaced, %d after; %d names left", oldSeen,
              newSeen, leftNames);
    }
};

QTEST_MAIN(AppKillTest)
#include "app_kill_test.moc"
