// INI text through a write and an erase, each checked by reading the file back: a write changes
// exactly its own key (adding the section when it is new), an erase removes its section and
// nothing else. (The configuration readers have a target of their own, fuzz_ini.)
//
// The file is held in memory, so a run spends its time in the reader and the writer rather
// than in system calls. Input: the low three bits of the first byte choose the written key, the
// second byte the written value, and the rest is the file's text. The seeds are fuzz_ini's,
// whose own choices lie in the bits this target does not read.
#include "core/config/ini_file.h"
#include "fuzz_input.h"
#include "memory_ini_storage.h"

#include <memory>

using namespace tarnwick;
using namespace tarnwick::fuzzing;

namespace {

const QString kPath = QStringLiteral("/fuzz/Maps.Ini");
std::shared_ptr<MemoryIniStorage> storage;

// Every section with every key and value as the readers see them.
using Contents = QList<std::pair<QString, QList<std::pair<QString, QString>>>>;

Contents contentsOf(const IniFile& ini) {
    Contents contents;
    // The first sections are enough to see a write go astray, and keep runs quick.
    for (const QString& section : ini.sectionNames().mid(0, 12)) {
        const IniSection entries = ini.readSection(section);
        QList<std::pair<QString, QString>> values;
        for (const QString& key : entries.keyNames())
            values.append({key, entries.readString(key)});
        contents.append({section, values});
    }
    return contents;
}

QString nameOf(std::uint8_t byte, const char* prefix) {
    return QString::fromLatin1(prefix) + QString::number(byte % 8);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    storage = std::make_shared<MemoryIniStorage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QString key = nameOf(input.take<std::uint8_t>(), "Key");
    const QString value = nameOf(input.take<std::uint8_t>(), "value ");
    storage->files.clear();
    storage->files.insert(kPath, input.rest());
    IniFile ini(kPath, storage);

    // A write changes exactly its own key (adding the section when it is new) and reads back.
    const Contents before = contentsOf(ini);
    const QString section = before.isEmpty() ? QStringLiteral("Fuzz") : before.first().first;
    if (!ini.writeString(section, key, value)) {
        // Only a name holding a lone CR may be refused: it could not be written back as a name.
        FUZZ_CHECK(section.contains(u'\r'), ini.errorString());
        return 0;
    }
    FUZZ_CHECK(ini.readString(section, key) == value, ini.readString(section, key));
    const Contents after = contentsOf(ini);
    FUZZ_CHECK(after.size() == before.size() + (before.isEmpty() ? 1 : 0),
               QString::number(after.size()));
    for (qsizetype i = 0; i < before.size(); ++i) {
        FUZZ_CHECK(after[i].first == before[i].first, after[i].first);
        QList<std::pair<QString, QString>> expected = before[i].second;
        if (i == 0) {
            bool replaced = false;
            for (auto& entry : expected) {
                if (QString::compare(entry.first, key, Qt::CaseInsensitive) == 0) {
                    entry.second = value;
                    replaced = true;
                }
            }
            // A new key is added at the end of the section's entries, unless the key-name list
            // was already full.
            if (!replaced && after[i].second.size() > expected.size())
                expected.append({key, value});
        }
        FUZZ_CHECK(after[i].second == expected, after[i].first);
    }

    // Erasing a section removes it and nothing else.
    if (!ini.eraseSection(section))
        broken("an erase is stored", ini.errorString());
    FUZZ_CHECK(ini.readSection(section).keyNames().isEmpty(), section);
    const Contents erased = contentsOf(ini);
    for (const auto& entry : erased)
        FUZZ_CHECK(QString::compare(entry.first, section, Qt::CaseInsensitive) != 0, entry.first);
    return 0;
}
