#include "gold_silver_fixture.h"
#include "rom_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarnwick::testing;

// The tarnwick program itself, run as a user runs it from a shell.
class AppCommandTest : public QObject {
    Q_OBJECT

private:
    struct Run {
        int status = -1;
        QString out;
        QString error;
    };
    static Run run(const QStringList& arguments, bool withoutDisplay = false) {
        QProcess process;
        if (withoutDisplay) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
            environment.remove("QT_QPA_PLATFORM");
            process.setProcessEnvironment(environment);
        }
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath("tarnwick"), arguments);
        Run result;
        if (!process.waitForFinished(30000))
            return result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.error = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

private Q_SLOTS:
    // --list-maps, --render, --render-all and --check run without any display, exit 0 when done
    // and non-zero with a message on bad input, and write only what they name.
    void commandsWithoutAWindowNeedNoDisplay() {
        const QString demo = TARNWICK_SOURCE_DIR "/data/demo";
        const QString rom = demo + "/Demo.gbc";
        QTemporaryDir folder;
        const QDir out(folder.path());

        const Run list = run({"--data", demo, "--list-maps"}, true);
        QCOMPARE(list.status, 0);
        QCOMPARE(list.out.count('\n'), 7);
        QVERIFY(list.out.startsWith("Demo Towns\tFernhollow Town\n"));
        const Run check = run({"--data", demo, "--check", rom}, true);
        QCOMPARE(check.status, 0);
        QVERIFY2(check.out.contains("everything fits"), qPrintable(check.out + check.error));
        const Run render = run({"--data", demo, "--render", "Route 1", "--out",
                                out.filePath("r.png"), "--zoom", "200", rom},
                               true);
        QCOMPARE(render.status, 0);
        QCOMPARE(QImage(out.filePath("r.png")).size(), QSize(10 * 128, 36 * 128));
        const Run all = run({"--data", demo, "--render-all", out.filePath("all"), rom}, true);
        QCOMPARE(all.status, 0);
        QCOMPARE(QDir(out.filePath("all")).entryList(QDir::Files).size(), 7);

        const struct {
            QStringList arguments;
            int status;
            const char* says;
        } bad[] = {
            {{"--data", demo, "--render", "Nowhere", "--out", out.filePath("x.png"), rom},
             2,
             "\"Nowhere\""},
            {{"--data", demo, "--render", "Route 1", "--out", out.path(), rom}, 2, "is not a file"},
            {{"--data", demo, "--check", out.filePath("missing.gbc")}, 2, "does not exist"},
            {{"--data", demo, "--check", out.path()}, 2, "is not a file"},
            {{"--data", demo, "--render", "Route 1", "--out", "x.png", "--zoom", "30", rom},
             2,
             "not one of 25"},
            {{"--data", out.filePath("nowhere"), "--list-maps"}, 2, "does not exist"},
        };
        for (const auto& c : bad) {
            const Run result = run(c.arguments, true);
            QCOMPARE(result.status, c.status);
            QVERIFY2(result.error.contains(c.says), qPrintable(result.error));
        }
        QVERIFY(!QFileInfo::exists(out.filePath("x.png")));
        QVERIFY(!QFileInfo::exists("x.png"));
    }

    // --diff, --make-patch and --apply-patch on a copy of the demo ROM: the round trip to the
    // byte in both formats, the refusals with exit 1 or 2 and nothing written.
    void patchCommandsMakeApplyAndRefuse() {
        const QString demo = TARNWICK_SOURCE_DIR "/data/demo";
        QTemporaryDir folder;
        const QDir top(folder.path());
        QFile demoRom(demo + "/Demo.gbc");
        QVERIFY(demoRom.open(QIODevice::ReadOnly));
        const QByteArray clean = demoRom.readAll();
        QByteArray changed = clean;
        changed[0x24000 + 2 * 20 + 3] = ''; // Fernhollow Town (3, 2)
        changed[0x30000] = static_cast<char>(changed[0x30000] ^ 1);
        const QString cleanPath = writeFile(top, "clean.gbc", clean);
        const QString romPath = writeFile(top, "hack.gbc", changed);

        const Run diff = run({"--data", demo, "--diff", cleanPath, romPath}, true);
        QCOMPARE(diff.status, 0);
        QCOMPARE(diff.out, QString("Fernhollow Town: 1 cell: (3, 2)\nOther byte 0x30000\n"
                                   "Changed: 1 map and 1 other range; 2 bytes differ.\n"));
        for (const char* name : {"hack.bps", "hack.ips"}) {
            const Run made = run({"--make-patch", cleanPath, romPath, top.filePath(name)}, true);
            QCOMPARE(made.status, 0);
            const QString result = top.filePath(QString(name) + ".gbc");
            const Run applied = run({"--apply-patch", cleanPath, top.filePath(name), result}, true);
            QCOMPARE(applied.status, 0);
            QCOMPARE(readFile(result), changed);
            // Only an IPS is applied with the warning that nothing checks it.
            QCOMPARE(applied.error.contains("carries no check"), QByteArray(name).endsWith("ips"));
        }
        QVERIFY(QFileInfo(top.filePath("hack.bps")).size() < 100);

        const QStringList before = top.entryList(QDir::Files);
        const struct {
            QStringList arguments;
            int status;
            const char* says;
        } refused[] = {
            {{"--make-patch", cleanPath, cleanPath, top.filePath("same.bps")}, 1, "no change"},
            {{"--apply-patch", romPath, top.filePath("hack.bps"), top.filePath("x.gb")},
             1,
             "whose CRC-32 is"},
            {{"--apply-patch", cleanPath, cleanPath, top.filePath("x.gb")},
             1,
             "neither a BPS nor an IPS"},
            {{"--apply-patch", cleanPath, top.filePath("hack.bps"), cleanPath},
             2,
             "would replace a file it is made of"},
            {{"--make-patch", cleanPath, romPath, top.filePath("x.txt")}, 2, ".bps or .ips"},
            {{"--apply-patch", cleanPath, top.filePath("none.bps"), top.filePath("x.gb")},
             2,
             "does not exist"},
        };
        for (const auto& c : refused) {
            const Run result = run(c.arguments, true);
            QCOMPARE(result.status, c.status);
            QVERIFY2(result.error.contains(c.says), qPrintable(result.error));
        }
        QCOMPARE(top.entryList(QDir::Files), before);
        QCOMPARE(readFile(cleanPath), clean);
    }

    void generatesAConfigurationFromTheCommandLine() {
        QTemporaryDir folder;
        const QDir top(folder.path());
        const QString rom = writeFile(top, "gold.gbc", SyntheticGoldRom().bytes());
        const QString out = top.filePath("config");

        const Run generated = run({"--generate-config", out, rom});
        QCOMPARE(generated.status, 0);
        QVERIFY2(generated.error.isEmpty(), qPrintable(generated.error));
        QVERIFY(generated.out.startsWith(QString::fromUtf8("Identified Pokémon Gold.\n")));
        QVERIFY(generated.out.contains("3 maps in 2 categories"));
        QVERIFY(QFileInfo(QDir(out).filePath("Tiles/Tileset06.bmp")).isFile());

        // The map must be one the catalogue lists; the check comes before any window.
        const Run unknown = run({"--data", out, "--map", "NEW BARK TOWN 9", rom});
        QCOMPARE(unknown.status, 2);
        QVERIFY2(unknown.error.contains("\"NEW BARK TOWN 9\""), qPrintable(unknown.error));

        QByteArray other(0x200000, '\x5A');
        const Run refused =
            run({"--generate-config", top.filePath("other"), writeFile(top, "other.gbc", other)});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.error.contains(QString::fromUtf8("not Pokémon Gold, Silver or Crystal")),
                 qPrintable(refused.error));
        QVERIFY(!QFileInfo::exists(top.filePath("other")));
    }
};

QTEST_GUILESS_MAIN(AppCommandTest)
#include "app_command_test.moc"
