/*
 * Checks that file names whose bytes are not valid UTF-8 survive the round trip through QString.
 * fileNameFromNative turns raw bytes into a name, nativeFileName gives back the same bytes, and
 * displayFileName shows undecodable bytes as replacement characters. A second test creates such a
 * file with POSIX calls, passes its name through the command-line check, loads and saves it
 * through a Workbench session, and checks that the save went back into the same file.
 */
#include "core/commands/command_line.h"
#include "core/rom/native_file_name.h"
#include "core/workbench/workbench.h"
#include "rom_fixture.h"
#include "scripted_prompter.h"

#include "core/rom/safe_file.h"
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::testing;

TEST(NativeFileName, EveryByteSequenceComesBackAsItWas) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"ASCII", "/roms/gold.gbc", "/roms/gold.gbc"},
        {"UTF-8", "/roms/pok\xC3\xA9mon.gbc", QString::fromUtf8("/roms/pokémon.gbc")},
        {"four-byte UTF-8", "\xF0\x9F\x8E\xAE.gbc", QString::fromUtf8("🎮.gbc")},
        {"a Latin-1 byte", "/roms/gold\xE9.gbc", QString::fromUtf8("/roms/gold\uFFFD.gbc")},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         QString::fromUtf8("a\uFFFD\uFFFDb")},
        {"an encoded surrogate", "\xED\xA0\x80", QString::fromUtf8("\uFFFD\uFFFD\uFFFD")},
        {"a cut sequence at the end", "x\xE2\x82", QString::fromUtf8("x\uFFFD\uFFFD")},
        {"past U+10FFFF", "\xF4\x90\x80\x80", QString::fromUtf8("\uFFFD\uFFFD\uFFFD\uFFFD")},
        // A byte order mark, which Qt's decoder drops at the start of what it is given.
        {"a byte order mark after a foreign byte", "\xBF\xEF\xBB\xBF.gbc",
         QStringLiteral("\uFFFD\uFEFF.gbc")},
        {"a byte order mark first", "\xEF\xBB\xBFgold.gbc", QStringLiteral("\uFEFFgold.gbc")},
    };
    // For every case the bytes come back exactly. hasForeignBytes is true exactly when the shown
    // name contains a replacement character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = fileNameFromNative(c.bytes);
        EXPECT_EQ(nativeFileName(name), c.bytes);
        EXPECT_EQ(displayFileName(name), c.shown);
        EXPECT_EQ(hasForeignBytes(name), c.shown.contains(QChar::ReplacementCharacter));
    }
    const char* argv[] = {"tarnwick", "gold\xE9.gbc"};
    // Command-line arguments go through the same conversion, so a Latin-1 byte from argv survives.
    EXPECT_EQ(nativeFileName(argumentsFromNative(2, argv)[1]), QByteArray("gold\xE9.gbc"));
}

TEST(NativeFileName, ARomWhoseNameIsNotUtf8LoadsAndSavesInPlace) {
    QTemporaryDir folder;
    const QByteArray name = QFile::encodeName(folder.path()) + "/gold\xE9.gbc";
    const QByteArray rom = patternedRom(0x4000);
    // The file is created with POSIX open on the raw bytes, since the name is not valid UTF-8.
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, rom.constData(), rom.size()), rom.size());
    ::close(descriptor);
    const QString path = fileNameFromNative(name);

    CommandLine commandLine;
    commandLine.romPath = path;
    // An empty result means the path check passed.
    EXPECT_EQ(checkCommandLinePaths(commandLine), QString());
    commandLine.romPath = fileNameFromNative(QFile::encodeName(folder.path()) + "/gold\xE8.gbc");
    // For a file that does not exist, the error shows the name in its display form.
    EXPECT_TRUE(checkCommandLinePaths(commandLine).contains(QString::fromUtf8("gold\uFFFD.gbc")));

    Config config{QDir(folder.path())};
    ScriptedPrompter prompter;
    Workbench editor(config, prompter);
    ASSERT_TRUE(editor.session().loadRomFile(path)) << prompter.lastText().toStdString();
    EXPECT_TRUE(editor.session().rom().bytes() == rom);
    ASSERT_TRUE(editor.session().saveRom()) << prompter.lastText().toStdString();
    // Saved over the same file, with the bytes of the image: nothing else lies beside it.
    int entries = 0;
    // The folder is listed with readdir on raw bytes. Entries starting with "." are not counted,
    // so one entry means no other file was left beside the ROM.
    if (DIR* dir = ::opendir(QFile::encodeName(folder.path()).constData())) {
        while (const dirent* entry = ::readdir(dir))
            entries += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    EXPECT_EQ(entries, 1);
    QByteArray saved;
    // readRegularFile returns no error, shown by an empty optional, when it reads the file within
    // its 1 MiB limit.
    EXPECT_FALSE(readRegularFile(path, 1 << 20, "the ROM file", saved).has_value());
    EXPECT_TRUE(saved == rom);
    // Qt's own removal cannot name it.
    ::unlink(name.constData());
}
