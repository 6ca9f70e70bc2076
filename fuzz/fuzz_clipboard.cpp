// Clipboard text through the catalogue editor's Paste, answering Yes to every question. Pasted
// text is data: it may add or replace only the map record and event entry it names, and never
// touches the categories or the encounter entries.
//
// Input: one byte chooses the map selected before the paste; the rest is the clipboard text
// (UTF-8).
#include "core/config/catalogue_editor.h"
#include "core/config/windows1252.h"
#include "fuzz_input.h"
#include "memory_ini_storage.h"
#include "scripted_prompter.h"

#include <QFile>
#include <QSet>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

// The data folder's files, held in memory.
const QDir kFolder(QStringLiteral("/fuzz"));
std::shared_ptr<MemoryIniStorage> storage;

const QByteArray kMain("[Towns]\r\n1=Zeta\r\n2=Alpha\r\n");
const QByteArray kMaps("[Zeta]\r\nStart Offset=$100\r\nX Size=4\r\nY Size=4\r\nTileset=2\r\n"
                       "[Alpha]\r\nStart Offset=$200\r\n");
const QByteArray kEvents("[Zeta]\r\nWarps=3\r\nSingposts=2\r\nPeoples=4\r\nWarp Offset=$9A6D2\r\n");
const QByteArray kPokemon("[Settings]\r\nGrid=1\r\n[Zeta]\r\nStart Offset=$2A9F1\r\n");

void writeBytes(const char* name, const QByteArray& bytes) {
    storage->files.insert(kFolder.filePath(QString::fromUtf8(name)), bytes);
}

QByteArray readBytes(const char* name) {
    return storage->files.value(kFolder.filePath(QString::fromUtf8(name)));
}

QSet<QString> folded(const QStringList& names) {
    QSet<QString> set;
    for (const QString& name : names)
        set.insert(name.toCaseFolded());
    return set;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    storage = std::make_shared<MemoryIniStorage>();
    // The categories and the encounter entries are never written (each run checks it); the
    // map records and event entries are written again only after a paste changed them.
    writeBytes("Main.Ini", kMain);
    writeBytes("Pok\xC3\xA9mons.ini", kPokemon);
    writeBytes("Maps.Ini", kMaps);
    writeBytes("Events.ini", kEvents);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto selected = input.take<std::uint8_t>();
    const QString text = QString::fromUtf8(input.rest());
    Config config{kFolder, storage};
    testing::ScriptedPrompter prompter;
    CatalogueEditor editor(config, prompter);
    editor.open(config.flagDescriptions());
    editor.selectMap(selected % 3 - 1);
    const QSet<QString> maps = folded(config.mapNames());
    const QSet<QString> events = folded(config.eventEntryNames());
    editor.paste(text);
    // The next run starts from the same files.
    struct ResetFiles {
        ~ResetFiles() {
            if (readBytes("Maps.Ini") != kMaps)
                writeBytes("Maps.Ini", kMaps);
            if (readBytes("Events.ini") != kEvents)
                writeBytes("Events.ini", kEvents);
        }
    } reset;

    FUZZ_CHECK(readBytes("Main.Ini") == kMain, QStringLiteral("categories untouched"));
    FUZZ_CHECK(readBytes("Pok\xC3\xA9mons.ini") == kPokemon,
               QStringLiteral("encounters untouched"));
    const QStringList lines = clipboardLines(text);
    if (lines.isEmpty() || lines[0] != kClipboardFirstLine) {
        FUZZ_CHECK(readBytes("Maps.Ini") == kMaps && readBytes("Events.ini") == kEvents,
                   QStringLiteral("a text that is no map data writes nothing"));
        return 0;
    }
    // Only the pasted name may appear as a new section, and it reads back as itself.
    const QString pasted = lines.size() > 1 ? entryName(lines[1]).toCaseFolded() : QString();
    for (const QString& name : config.mapNames())
        FUZZ_CHECK(maps.contains(name.toCaseFolded()) || name.toCaseFolded() == pasted, name);
    for (const QString& name : config.eventEntryNames())
        FUZZ_CHECK(events.contains(name.toCaseFolded()) || name.toCaseFolded() == pasted, name);
    // The files hold Windows-1252 text: what it cannot carry comes back as "?".
    if (config.mapNames().size() > maps.size() && lines.size() > 6) {
        const QString name = entryName(lines[1]);
        QString stored = decodeWindows1252(encodeWindows1252(lines[6]));
        // Values are read back without their blanks (spaces and tabs only).
        while (stored.startsWith(u' ') || stored.startsWith(u'\t'))
            stored.remove(0, 1);
        while (stored.endsWith(u' ') || stored.endsWith(u'\t'))
            stored.chop(1);
        FUZZ_CHECK(config.mapRecord(name).comment == stored.left(2047),
                   config.mapRecord(name).comment);
    }
    return 0;
}
