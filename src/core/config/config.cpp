/*
 * Maps the data folder's six INI files onto the records and editor fields the program uses, and
 * writes them back. Each IniFile is bound at construction, looking past letter case on disk only
 * when no storage object is given. The readers build records through IniSection, while the Ini
 * editor's helpers convert between records and text fields, write addresses as "$" plus hex, and
 * carry over keys the editor does not show. knownTables derives the ROM ranges the files name and
 * caches them until a contents token of the maps, events, encounter or tileset file differs. Free
 * functions cover hex text, entry names, the clipboard layout and case-blind path lookup.
 */
#include "core/config/config.h"

#include "core/config/windows1252.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tarnwick {

namespace {

// The data files come from a system that ignores letter case; keep finding them where it
// matters (e.g. "MAPS.INI" unpacked from an archive).
QString bindFile(const QDir& folder, const QString& name, bool onDisk) {
    const QString exact = folder.filePath(name);
    // With onDisk false (a storage object was given) the name is used exactly as given and no
    // directory is listed.
    if (!onDisk || QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The first case-blind match in sorted name order is bound; with none, the exact spelling is
    // kept.
    for (const QString& entry : entries) {
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return exact;
}

// Keys as the readers spell them; the files may hold any letter case.
const QString kStartOffset = QStringLiteral("Start offset");
const QString kWarps = QStringLiteral("Warps");
const QString kWarpOffset = QStringLiteral("Warp offset");
// Reads and setEventLocation's writes use these same constants, so both stay on one key spelling.
const QString kSignposts = QStringLiteral("Singposts");
const QString kSignpostOffset = QStringLiteral("Singpost offset");
const QString kPeople = QStringLiteral("Peoples");
const QString kPersonOffset = QStringLiteral("People offset");
// flagDescriptions reads this section and setFlagDescription writes it.
const QString kFlagSection = QStringLiteral("Hidden/Shown");
const QString kPlaced = QStringLiteral("Placed");
const QString kEndScript = QStringLiteral("End Script");
const QString kSettings = QStringLiteral("Settings");

} // namespace

// Passing a storage object turns the case-blind disk lookup off, and all six IniFile objects share
// that storage.
Config::Config(const QDir& dataFolder, std::shared_ptr<IniStorage> storage)
    : folder_(dataFolder), storage_(std::move(storage)),
      main_(bindFile(dataFolder, QStringLiteral("Main.Ini"), !storage_), storage_),
      maps_(bindFile(dataFolder, QStringLiteral("Maps.Ini"), !storage_), storage_),
      tilesets_(bindFile(dataFolder, QStringLiteral("Tilesets.ini"), !storage_), storage_),
      pokemon_(bindFile(dataFolder, QStringLiteral("Pok\u00E9mons.ini"), !storage_), storage_),
      events_(bindFile(dataFolder, QStringLiteral("Events.ini"), !storage_), storage_),
      hideShow_(bindFile(dataFolder, QStringLiteral("HideShow.ini"), !storage_), storage_) {}

QStringList Config::categories() const {
    return main_.sectionNames();
}

QStringList Config::categoryMaps(const QString& category) const {
    // Every key counts, but only "1" to "N" are read: a gap gives an empty entry.
    const IniSection section = main_.readSection(category);
    // Example: keys "1", "2" and "5" give a count of 3. The values of "1" to "3" are read, so "3"
    // comes back empty and "5" is never read.
    const qsizetype count = section.keyNameCount();
    QStringList maps;
    maps.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        maps.append(section.readString(QString::number(i)));
    return maps;
}

QList<Config::MapPlace> Config::catalogueMaps() const {
    QList<MapPlace> maps;
    // Names are compared case-folded, so "Town" in a later category is dropped once "TOWN" was
    // seen. Empty entries from key gaps are skipped.
    QSet<QString> seen;
    for (const QString& category : categories())
        for (const QString& map : categoryMaps(category))
            if (!map.isEmpty()) {
                const QString folded = map.toCaseFolded();
                if (!seen.contains(folded)) {
                    seen.insert(folded);
                    // Each kept map carries the first category, in file order, that listed it.
                    maps.append({category, map});
                }
            }
    return maps;
}

std::optional<Config::MapPlace> Config::findMap(const QString& mapName) const {
    // Without this check an empty name would match the empty entry that a key gap produces.
    if (mapName.isEmpty())
        return std::nullopt;
    for (const QString& category : categories()) {
        for (const QString& map : categoryMaps(category)) {
            // The first case-blind match across categories in file order wins, and the name comes
            // back as the file spells it.
            if (map.compare(mapName, Qt::CaseInsensitive) == 0)
                return MapPlace{category, map};
        }
    }
    return std::nullopt;
}

namespace {

// The key of a side's connection offset, made once.
const QString& offsetKey(Side side) {
    // Built once on first use and indexed by the side's numeric value; for example Side::North
    // gives "North Offset".
    static const std::array<QString, 4> keys = [] {
        std::array<QString, 4> made;
        for (Side each : kSides)
            made[static_cast<size_t>(each)] = sideName(each) + QStringLiteral(" Offset");
        return made;
    }();
    return keys[static_cast<size_t>(side)];
}

} // namespace

QString sideName(Side side) {
    switch (side) {
    case Side::North:
        return QStringLiteral("North");
    case Side::South:
        return QStringLiteral("South");
    case Side::West:
        return QStringLiteral("West");
    case Side::East:
        // East leaves the switch so that the return after it also covers any other value.
        break;
    }
    return QStringLiteral("East");
}

MapRecord Config::mapRecord(const QString& mapName) const {
    const IniSection section = maps_.readSection(mapName);
    MapRecord record;
    record.startOffset = section.readInteger(kStartOffset);
    record.width = section.readInteger(QStringLiteral("X size"));
    record.height = section.readInteger(QStringLiteral("Y size"));
    record.tileset = section.readInteger(QStringLiteral("Tileset"));
    record.comment = section.readString(QStringLiteral("Comment"));
    record.group = section.readInteger(QStringLiteral("Group"));
    record.number = section.readInteger(QStringLiteral("Number"));
    record.border = section.readInteger(QStringLiteral("Border"));
    // Each side holds the neighbour's name under the side's name and its offset under "<side>
    // Offset".
    for (Side side : kSides) {
        MapConnection& connection = record.connections[static_cast<size_t>(side)];
        connection.map = section.readString(sideName(side));
        connection.offset = section.readInteger(offsetKey(side));
    }
    // When Group or Number is missing or not positive, both are taken from a comment that ends in
    // ", group G, map N". Example: "Cave, group 3, map 12" gives group 3 and number 12.
    if ((record.group <= 0 || record.number <= 0) &&
        record.comment.contains(QLatin1String(", group "))) {
        // Folders generated before the two keys were written name them in the comment.
        static const QRegularExpression place(
            QStringLiteral(", group (\\d{1,3}), map (\\d{1,3})$"));
        const QRegularExpressionMatch match = place.match(record.comment);
        // A comment that contains ", group " but does not end in the pattern gives 0 for both.
        record.group = match.hasMatch() ? match.captured(1).toInt() : 0;
        record.number = match.hasMatch() ? match.captured(2).toInt() : 0;
    } else if (record.group <= 0 || record.number <= 0) {
        // Without such a comment both are reset to 0 together, so a lone positive value is not
        // kept.
        record.group = 0;
        record.number = 0;
    }
    return record;
}

TilesetRecord Config::tilesetRecord(std::int32_t tileset) const {
    const IniSection section = tilesets_.readSection(QString::number(tileset));
    TilesetRecord record;
    record.blockCount = section.readInteger(QStringLiteral("Blocks"));
    record.blockTableOffset = section.readInteger(kStartOffset);
    record.tileSheetFile = section.readString(QStringLiteral("Tiles"));
    return record;
}

std::int32_t Config::encounterAddress(const QString& mapName) const {
    return pokemon_.readInteger(mapName, kStartOffset);
}

EventLocation Config::eventLocation(const QString& mapName) const {
    const IniSection section = events_.readSection(mapName);
    EventLocation location;
    location.warpOffset = section.readInteger(kWarpOffset);
    location.warpCount = section.readInteger(kWarps);
    location.signpostCount = section.readInteger(kSignposts);
    location.signpostOffset = section.readInteger(kSignpostOffset);
    location.personCount = section.readInteger(kPeople);
    location.personOffset = section.readInteger(kPersonOffset);
    location.placed = section.readBool(kPlaced);
    location.endScript = section.readInteger(kEndScript);
    return location;
}

bool Config::setEventLocation(const QString& mapName, const EventLocation& location) {
    QList<std::pair<QString, QString>> entries = {
        {kWarps, QString::number(location.warpCount)},
        {kWarpOffset, QString::number(location.warpOffset)},
        {kSignposts, QString::number(location.signpostCount)},
        {kSignpostOffset, QString::number(location.signpostOffset)},
        {kPeople, QString::number(location.personCount)},
        {kPersonOffset, QString::number(location.personOffset)}};
    // A folder that never had them keeps without them.
    const IniSection section = events_.readSection(mapName);
    // "Placed" is written when it is set now or was set before, so clearing it writes 0 instead of
    // leaving an old 1. A section that never had it gets no key.
    if (location.placed || section.readBool(kPlaced))
        entries.append({kPlaced, QString::number(location.placed ? 1 : 0)});
    // End Script follows the same rule: it is written when nonzero now or before.
    if (location.endScript != 0 || section.readInteger(kEndScript) != 0)
        entries.append({kEndScript, QString::number(location.endScript)});
    return events_.writeStrings(mapName, entries);
}

std::vector<RomRange> Config::reservedRoom() const {
    std::vector<RomRange> ranges;
    const IniSection section = pokemon_.readSection(kSettings);
    // Each key of the settings section that starts with "Room", in any case, adds a range when
    // parseRoomRange accepts its value. Other keys and values are skipped.
    for (const auto& [key, value] : section.entries())
        if (key.startsWith(QLatin1String("Room"), Qt::CaseInsensitive))
            if (const std::optional<RomRange> range = parseRoomRange(value))
                ranges.push_back(*range);
    return ranges;
}

std::vector<KnownTable> Config::knownTables() const {
    const std::array<std::shared_ptr<const void>, 4> tokens = {
        maps_.contentsToken(), events_.contentsToken(), pokemon_.contentsToken(),
        tilesets_.contentsToken()};
    // The cache is reused while all four tokens compare equal to the ones it was built with. Any
    // difference rebuilds the whole list.
    if (!knownTables_ || knownTables_->tokens != tokens)
        knownTables_ =
            std::make_shared<KnownTablesCache>(KnownTablesCache{tokens, readKnownTables()});
    return knownTables_->tables;
}

std::vector<KnownTable> Config::readKnownTables() const {
    std::vector<KnownTable> tables;
    using Kind = KnownTable::Kind;
    const auto add = [&tables](Kind kind, const QString& what, std::int64_t start,
                               std::int64_t length, bool placed = false) {
        // Tables with a start or length that is not positive are left out, so entries missing from
        // a file add nothing.
        if (start > 0 && length > 0)
            tables.push_back({what, {start, length}, placed, kind});
    };
    for (const QString& name : maps_.sectionNames()) {
        const MapRecord record = mapRecord(name);
        // Negative sizes count as 0 and the product is taken in 64 bits. Example: width 20 and
        // height 15 at 0x1000 give a 300-byte range.
        add(Kind::MapBlocks, name + QStringLiteral(" blocks"), record.startOffset,
            std::int64_t{std::max(record.width, 0)} * std::max(record.height, 0));
    }
    for (const QString& name : events_.sectionNames()) {
        const EventLocation at = eventLocation(name);
        // The table lengths are the counts times 5, 5 and 13, with negative counts taken as 0.
        const std::int64_t warps = std::int64_t{std::max(at.warpCount, 0)} * 5;
        const std::int64_t signposts = std::int64_t{std::max(at.signpostCount, 0)} * 5;
        const std::int64_t people = std::int64_t{std::max(at.personCount, 0)} * 13;
        const QString what = name + QStringLiteral(" events");
        // As the game keeps them, one block from the warps' count to the last person; else each
        // table with its count byte.
        // Tables this program placed start with the game's two filler bytes.
        const std::int64_t start = std::int64_t{at.warpOffset} - (at.placed ? 3 : 1);
        // With the three offsets strictly increasing, one range runs from the start to the end of
        // the person table. Example: warps at 0x200, signposts at 0x20B, one person at 0x210, not
        // placed: start 0x1FF, length 0x210 + 13 − 0x1FF = 30. Otherwise each table gets its own
        // range from one byte before its offset, one byte longer than its entries, so an empty
        // table still reserves one byte when its offset is above 1.
        if (at.warpOffset > 0 && at.signpostOffset > at.warpOffset &&
            at.personOffset > at.signpostOffset)
            add(Kind::Events, what, start, at.personOffset + people - start, at.placed);
        else
            for (const auto& [offset, length] : {std::pair{at.warpOffset, warps},
                                                 {at.signpostOffset, signposts},
                                                 {at.personOffset, people}})
                add(Kind::Events, what, std::int64_t{offset} - 1, length + 1);
        // The end script adds a one-byte range marked placed, and only when its address is
        // positive.
        add(Kind::EventScript, name + QStringLiteral(" events' script"), at.endScript, 1, true);
    }
    for (const QString& name : pokemon_.sectionNames()) {
        // Its group, number and three rates lie before the address.
        const std::int32_t address = encounterAddress(name);
        // Example: an address of 0x3000 covers 0x2FFB to 0x3029.
        add(Kind::Encounters, name + QStringLiteral(" wild Pok\u00E9mon"),
            std::int64_t{address} - 5, 47);
    }
    for (const QString& name : tilesets_.sectionNames()) {
        bool number = false;
        // Sections whose names are not whole numbers are skipped.
        const int tileset = name.toInt(&number);
        if (!number)
            continue;
        const TilesetRecord record = tilesetRecord(tileset);
        add(Kind::TilesetBlocks, QStringLiteral("Tileset %1 blocks").arg(tileset),
            record.blockTableOffset, std::int64_t{std::max(record.blockCount, 0)} * 16);
    }
    return tables;
}

QStringList Config::flagDescriptions() const {
    // A flag without a description is shown as its number.
    static const QStringList kNumbers = [] {
        // The number strings are built once and copied for each call.
        QStringList numbers;
        for (int flag = 0; flag < 256; ++flag)
            numbers.append(QString::number(flag));
        return numbers;
    }();
    QStringList flags = kNumbers;
    // The section's keys that are a flag's number as written above ("7", not "07"); each key is
    // there once, as its first entry in the file.
    const IniSection section = hideShow_.readSection(kFlagSection);
    for (const auto& [key, description] : section.entries()) {
        // A key must be one to three digits and have a non-empty description; anything else leaves
        // the flag's number in place.
        if (key.isEmpty() || key.size() > 3 || description.isEmpty() ||
            !std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int flag = key.toInt();
        // Comparing with kNumbers rejects leading zeros: "07" parses to 7 but differs from "7", so
        // it is ignored.
        if (flag < 256 && kNumbers[flag] == key)
            flags[flag] = description;
    }
    return flags;
}

bool Config::saveCategory(const QString& oldName, const QString& newName,
                          const QStringList& contents) {
    QList<std::pair<QString, QString>> entries;
    // The contents become keys 1 to N in list order, so a saved category has no gaps.
    for (qsizetype i = 0; i < contents.size(); ++i)
        entries.append({QString::number(i + 1), contents[i]});
    // The section is written under newName in place of oldName, so a rename and new contents are
    // one call.
    return main_.replaceSection(oldName, newName, entries);
}

namespace {

std::int32_t intoRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::clamp(value, low, high);
}

// The spellings the Ini editor writes; reading ignores letter case.
const QString kStartOffsetKey = QStringLiteral("Start Offset");
const QString kXSize = QStringLiteral("X Size");
const QString kYSize = QStringLiteral("Y Size");
const QString kTileset = QStringLiteral("Tileset");
const QString kComment = QStringLiteral("Comment");
// The upper bound for the width, height and tileset fields as the editor shows them.
constexpr std::int32_t kLargestField = 60;

QList<std::pair<QString, QString>> mapEntries(const MapFields& fields, const QString& start) {
    return {{kStartOffsetKey, start},
            {kXSize, QString::number(fields.width)},
            {kYSize, QString::number(fields.height)},
            {kTileset, QString::number(fields.tileset)},
            {kComment, fields.comment}};
}

} // namespace

MapFields Config::mapFields(const QString& name) const {
    const MapRecord record = mapRecord(name);
    MapFields fields;
    fields.name = name;
    fields.startAddress = hexForm(record.startOffset);
    // Stored values outside 1 to 60 are shown clamped, and saving writes the clamped value.
    // Example: a width of 0 shows and saves as 1.
    fields.width = intoRange(record.width, 1, kLargestField);
    fields.height = intoRange(record.height, 1, kLargestField);
    fields.tileset = intoRange(record.tileset, 1, kLargestField);
    fields.comment = record.comment;
    return fields;
}

bool Config::saveMapRecord(const QString& oldName, const MapFields& fields) {
    // The start address is written as "$" plus the field's text, without a check here;
    // newMapRecord writes it in decimal instead.
    QList<std::pair<QString, QString>> entries = mapEntries(fields, u'$' + fields.startAddress);
    // The keys the editor does not show go on as they were, after its own.
    const IniSection old = maps_.readSection(oldName);
    const qsizetype shownCount = entries.size();
    // Compares only against the editor's own five keys, ignoring case, so an old "x size" is
    // replaced rather than kept twice.
    const auto shown = [&entries, shownCount](const QString& key) {
        return std::any_of(entries.begin(), entries.begin() + shownCount,
                           [&key](const auto& entry) {
                               return entry.first.compare(key, Qt::CaseInsensitive) == 0;
                           });
    };
    for (const QString& key : old.keyNames())
        if (!shown(key))
            entries.append({key, old.readString(key)});
    // When this write is refused, the neighbours below are not renamed.
    if (!maps_.replaceSection(oldName, fields.name, entries))
        return false;
    // The comparison is case-sensitive, so a change in letter case alone also counts as a rename
    // and updates the neighbours.
    if (oldName.compare(fields.name, Qt::CaseSensitive) == 0)
        return true;
    // The maps joined to it name it by its new name.
    for (const QString& other : maps_.sectionNames()) {
        const IniSection section = maps_.readSection(other);
        for (Side side : kSides) {
            const QString key = sideName(side);
            // A neighbour that names the old map, in any case, gets the new name. The first
            // refused write returns false, and neighbours already updated stay updated.
            if (section.readString(key).compare(oldName, Qt::CaseInsensitive) == 0 &&
                !maps_.writeString(other, key, fields.name))
                return false;
        }
    }
    return true;
}

std::optional<QString> Config::newMapRecord(const MapFields& fields) {
    const QString text = u'$' + fields.startAddress;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    // Example: "ABC12" passes, while "$ABC12", an empty text or nine digits are refused, with the
    // text shown behind its "$".
    if (!hexDigits.match(fields.startAddress).hasMatch())
        return QStringLiteral("'%1' is not a valid integer value").arg(text);
    // Up to eight hex digits fit 32 unsigned bits, and values above 7FFFFFFF become negative in
    // the int32. Example: "FFFFFFFF" is written as -1.
    const auto start = static_cast<std::int32_t>(fields.startAddress.toUInt(nullptr, 16));
    if (!maps_.writeStrings(fields.name, mapEntries(fields, QString::number(start))))
        return maps_.errorString();
    return std::nullopt;
}

EventFields Config::eventFields(const QString& name) const {
    const EventLocation location = eventLocation(name);
    // The counts are shown within 0 to 255 and the offsets as uppercase hex.
    return {intoRange(location.warpCount, 0, 255),   intoRange(location.signpostCount, 0, 255),
            intoRange(location.personCount, 0, 255), hexForm(location.warpOffset),
            hexForm(location.signpostOffset),        hexForm(location.personOffset)};
}

QList<std::pair<QString, QString>> Config::eventEntryText(const QString& name) const {
    const IniSection section = events_.readSection(name);
    QList<std::pair<QString, QString>> entries;
    for (const QString& key : section.keyNames())
        entries.append({key, section.readString(key)});
    return entries;
}

bool Config::moveEventEntry(const QString& oldName, const QString& newName,
                            const EventFields& fields) {
    QList<std::pair<QString, QString>> entries = {
        {kWarps, QString::number(fields.warps)},
        {kSignposts, QString::number(fields.signposts)},
        {kPeople, QString::number(fields.people)},
        {QStringLiteral("Warp Offset"), u'$' + fields.warpAddress},
        {QStringLiteral("Singpost Offset"), u'$' + fields.signpostAddress},
        {QStringLiteral("People Offset"), u'$' + fields.personAddress}};
    // The keys the editor does not show stay with the entry; "Placed" only while the tables stay
    // where this program placed them, as a later move gives that place back as padding.
    const IniSection old = events_.readSection(oldName);
    // The tables count as moved when the warp address text differs from the stored warp offset in
    // hexForm. A moved entry drops "Placed" and keeps every other unshown key.
    const bool moved = hexForm(old.readInteger(kWarpOffset)) != fields.warpAddress;
    const qsizetype shownKeys = entries.size();
    for (const std::pair<QString, QString>& entry : old.entries()) {
        const QString& key = entry.first;
        const bool shown =
            std::any_of(entries.begin(), entries.begin() + shownKeys, [&key](const auto& own) {
                return own.first.compare(key, Qt::CaseInsensitive) == 0;
            });
        if (!shown && !(moved && key.compare(kPlaced, Qt::CaseInsensitive) == 0))
            entries.append(entry);
    }
    return events_.replaceSection(oldName, newName, entries);
}

QString Config::encounterAddressText(const QString& name) const {
    return hexForm(encounterAddress(name));
}

bool Config::saveEncounterEntry(const QString& name, const QString& address) {
    // "$" is prefixed to the text as typed; the address is not checked here.
    return pokemon_.writeString(name, kStartOffsetKey, u'$' + address);
}

bool Config::setFlagDescription(int flag, const QString& description) {
    // The key is the flag's index in decimal, as flagDescriptions expects ("7", not "07").
    return hideShow_.writeString(kFlagSection, QString::number(flag), description);
}

QString Config::testingMapHint() const {
    return maps_.readString(QStringLiteral("Testing map"), QStringLiteral("Testing map"));
}

QString Config::firstMap() const {
    return pokemon_.readString(QStringLiteral("Settings"), QStringLiteral("First Map"));
}

bool Config::grid() const {
    return pokemon_.readBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

bool Config::setGrid(bool on) {
    return pokemon_.writeBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}

QString hexForm(std::int32_t value) {
    // Negative values show as their 32-bit pattern, so -1 gives "FFFFFFFF". The result has no "$"
    // and no leading zeros.
    return QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
}

QString entryName(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only blanks and tabs are cut at both ends; any other white space stays part of the name.
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<QString> checkEntryName(const QString& name, const QString& what) {
    // A name of only white space is refused.
    if (name.trimmed().isEmpty())
        return QStringLiteral("A %1 needs a name.").arg(what);
    const bool lineBreak = name.contains(u'\r') || name.contains(u'\n');
    // These are the characters that would break a "[name]" section line. Line breaks in the echoed
    // name are shown as spaces so the message stays on one line.
    if (name.contains(u']') || lineBreak || name.trimmed().startsWith(u'['))
        return QStringLiteral("The %1 name \"%2\" cannot be stored: a name may not contain \"]\" "
                              "or a line break, nor start with \"[\".")
            .arg(what, lineBreak ? QString(name).replace(u'\r', u' ').replace(u'\n', u' ') : name);
    // The files hold Windows-1252 text; a name it cannot carry would come back as another.
    if (decodeWindows1252(encodeWindows1252(name)) != name)
        return QStringLiteral("The %1 name \"%2\" cannot be stored: the configuration files "
                              "hold Windows-1252 text, which has no place for some of its "
                              "characters.")
            .arg(what, name);
    return std::nullopt;
}

QString clipboardText(const MapFields& map, const std::optional<EventFields>& events) {
    QStringList lines = {kClipboardFirstLine,
                         map.name,
                         map.startAddress,
                         QString::number(map.width),
                         QString::number(map.height),
                         QString::number(map.tileset),
                         map.comment};
    // Without events the eighth line is the kClipboardNoEvents marker. With events six lines
    // follow: three counts, then three addresses.
    if (!events)
        lines << kClipboardNoEvents;
    else
        lines << QString::number(events->warps) << QString::number(events->signposts)
              << QString::number(events->people) << events->warpAddress << events->signpostAddress
              << events->personAddress;
    QString text;
    // Every line, the last one included, ends in CR LF.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList clipboardLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    // CR, LF and CR LF each end a line, with CR LF counted once. Example: "a\r\nb\nc" gives a, b
    // and c, and "a\n\n" gives a and one empty line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is its own line, while a trailing break adds no empty line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString resolveDataPath(const QDir& folder, const QString& relativePath) {
    QString path = relativePath;
    path.replace(u'\\', u'/');
    // After backslashes become slashes, a leading slash makes the lookup start at the file system
    // root instead of `folder`.
    const bool absolute = path.startsWith(u'/');
    QDir current = absolute ? QDir::root() : folder;
    QStringList resolved;
    bool onDisk = true; // false once a component is missing: nothing below it can match
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        QString name = component;
        // The directory is listed only for a component missing under its own spelling. After one
        // finds no match, the later components are appended unchanged without further listings.
        if (onDisk && !QFileInfo::exists(current.filePath(component))) {
            onDisk = false;
            const QStringList entries = current.entryList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString& entry : entries) {
                // The first case-blind match in name order is taken.
                if (QString::compare(entry, component, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    onDisk = true;
                    break;
                }
            }
        }
        resolved.append(name);
        if (onDisk)
            current.setPath(current.filePath(name));
    }
    const QString joined = resolved.join(u'/');
    // Example: "Tiles\A.PNG" under /d, with /d/tiles/a.png on disk, gives /d/tiles/a.png. When
    // nothing matches it is the plain join /d/Tiles/A.PNG.
    return absolute ? u'/' + joined : folder.filePath(joined);
}

} // namespace tarnwick
