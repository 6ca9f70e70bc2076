#include "gold_silver_fixture.h"
#include "rom_fixture.h"

#include <QCoreApplication>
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
    static Run run(const QStringList& arguments) {
        QProcess process;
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
        QVERIFY2(refused.error.contains(QString::fromUtf8("not Pokémon Gold or Silver")),
                 qPrintable(refused.error));
        QVERIFY(!QFileInfo::exists(top.filePath("other")));
    }
};

QTEST_GUILESS_MAIN(AppCommandTest)
#include "app_command_test.moc"
