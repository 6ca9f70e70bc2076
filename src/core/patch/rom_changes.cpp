/*
 * Compares a clean ROM with a changed one and turns the differences into readable lines and a
 * one-sentence summary. describeRomChanges builds a Comparison, which finds the runs of differing
 * bytes once, over the bytes both ROMs share. Maps, tilesets and the code patches then each claim
 * the byte ranges they own and report the records in them that differ. Differing bytes that no
 * claim covers become merged "other bytes" lines, and a size difference adds one more line. Every
 * claim must be made before unclaimedRuns is called, since that call subtracts the claims made so
 * far.
 */
#include "core/patch/rom_changes.h"

#include "core/pictures/block_image_cache.h"
#include "core/rom/encounter_tables.h"
#include "core/rom/event_tables.h"
#include "core/rom/patches.h"
#include "core/untraced.h"

#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tarnwick {

namespace {

// A half-open byte range: the bytes from start up to but not including end.
struct Range {
    std::int64_t start = 0;
    std::int64_t end = 0; // past the last byte
};

// Unchanged stretches shorter than this join the changed ranges around them into one line.
constexpr std::int64_t kMergeGap = 16;
// How many cells, records or blocks a line names before it counts the rest.
constexpr qsizetype kNamed = 6;

// Offsets are never negative.
QString hexOffset(std::int64_t offset) {
    // "0x" plus at most sixteen hexadecimal digits and the terminating nul fit in 24 characters.
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
    return QString::fromLatin1(text);
}

// "a, b, c" or "a, b, c, d, e, f and 4 more".
QString named(const QStringList& items) {
    // Nine items, for example, give the first six and "3 more".
    if (items.size() <= kNamed)
        return items.join(QStringLiteral(", "));
    return QStringLiteral("%1 and %2 more")
        .arg(items.mid(0, kNamed).join(QStringLiteral(", ")))
        .arg(items.size() - kNamed);
}

// Only a count of exactly 1 takes the singular, so 0 reads "0 maps".
QString counted(std::int64_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// The clean and the changed bytes compared: where they differ, and which of those ranges the
// lines have named.
// The runs of differing bytes among the first `common` bytes of two ROMs.
TARNWICK_UNTRACED_READS std::vector<Range> differingRuns(const char* a, const char* b,
                                                         std::int64_t common) {
    // Runs come out ascending and never touch, because i only grows and each run ends at an equal
    // byte; Comparison::differs relies on that order.
    std::vector<Range> runs;
    // Equal stretches are passed over eight bytes at a time.
    constexpr std::int64_t kWord = sizeof(std::uint64_t);
    // memcpy reads eight bytes from any address, with no alignment needed.
    const auto word = [](const char* bytes) {
        std::uint64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    std::int64_t i = 0;
    while (i < common) {
        // The word test runs only while eight whole bytes remain: with common 10 and i at 8, the
        // last two bytes are compared one at a time.
        if (i + kWord <= common && word(a + i) == word(b + i)) {
            i += kWord;
            continue;
        }
        // A word that differs may still begin with equal bytes; stepping one byte at a time makes
        // the run start exactly at the first differing byte.
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        const std::int64_t start = i;
        // The run extends to the first equal byte or the common end: bytes 5, 6 and 7 differing
        // give {5, 8}.
        while (i < common && a[i] != b[i])
            ++i;
        runs.push_back({start, i});
    }
    return runs;
}

class Comparison {
public:
    // Only views are kept, so both ROMs' bytes must outlive the Comparison. Bytes past the shorter
    // ROM are in no run; describeRomChanges reports them on their own.
    Comparison(QByteArrayView clean, QByteArrayView changed)
        : clean_(clean), changed_(changed), common_(std::min(clean.size(), changed.size())),
          runs_(differingRuns(clean.data(), changed.data(), common_)) {}

    std::int64_t common() const { return common_; }
    const std::vector<Range>& runs() const { return runs_; }

    // Whether the `length` bytes from `offset` lie within both ROMs.
    bool holds(std::int64_t offset, std::int64_t length) const {
        // Written as offset <= common_ - length so that offset + length cannot overflow; a zero or
        // negative length is refused.
        return offset >= 0 && length > 0 && length <= common_ && offset <= common_ - length;
    }
    bool differs(std::int64_t offset, std::int64_t length) const {
        if (!holds(offset, length))
            return false;
        // Finds the first run that ends after offset. The range differs if that run starts before
        // the range ends. With runs {4, 6} and {10, 12}, differs(6, 4) finds {10, 12} and gives
        // false (10 is not below 10); differs(6, 5) gives true.
        const auto run = std::upper_bound(
            runs_.begin(), runs_.end(), offset,
            [](std::int64_t value, const Range& range) { return value < range.end; });
        return run != runs_.end() && run->start < offset + length;
    }
    // No bounds check here; each caller checks holds for the span first.
    bool byteDiffers(std::int64_t offset) const { return clean_[offset] != changed_[offset]; }
    std::uint8_t changedByte(std::int64_t offset) const {
        return static_cast<std::uint8_t>(changed_[offset]);
    }
    // The bytes a line names; what remains of the runs afterwards is listed as other bytes.
    void claim(std::int64_t offset, std::int64_t length) {
        // Claims outside the common bytes are dropped. Overlapping or repeated claims are kept,
        // and unclaimedRuns tolerates them.
        if (holds(offset, length))
            claimed_.push_back({offset, offset + length});
    }
    // Walks the sorted claims alongside the runs and returns, in order, the pieces of runs that no
    // claim covers. Sorting claimed_ in place is why this is not const.
    std::vector<Range> unclaimedRuns() {
        std::sort(claimed_.begin(), claimed_.end(),
                  [](const Range& a, const Range& b) { return a.start < b.start; });
        std::vector<Range> result;
        auto claim = claimed_.begin();
        std::int64_t claimedEnd = 0; // the end of the claims that start before the run's rest
        for (Range run : runs_) {
            while (run.start < run.end) {
                // Claims that start at or before the current position are folded into claimedEnd.
                // Runs ascend, so the claim iterator never has to move back.
                while (claim != claimed_.end() && claim->start <= run.start) {
                    claimedEnd = std::max(claimedEnd, claim->end);
                    ++claim;
                }
                // The start of the run is covered; skip to where the covering claims end, or to
                // the run's end.
                if (claimedEnd > run.start) {
                    run.start = std::min(claimedEnd, run.end);
                    continue;
                }
                // Run {10, 20} with claims {8, 12} and {15, 16} yields {12, 15}, then {16, 20}.
                const std::int64_t end =
                    claim == claimed_.end() ? run.end : std::min(run.end, claim->start);
                result.push_back({run.start, end});
                run.start = end;
            }
        }
        return result;
    }
    // Counts one byte at a time, so equal bytes inside a merged range are not counted.
    std::int64_t differingBytes(std::int64_t start, std::int64_t end) const {
        std::int64_t count = 0;
        for (std::int64_t i = start; i < end; ++i)
            count += byteDiffers(i) ? 1 : 0;
        return count;
    }

private:
    QByteArrayView clean_;
    QByteArrayView changed_;
    std::int64_t common_;
    std::vector<Range> runs_;
    std::vector<Range> claimed_;
};

// Every kind other than warp and signpost reads as a person.
const char* singular(EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return "warp";
    case EventKind::Signpost:
        return "signpost";
    default:
        return "person";
    }
}

// The records of one event table that differ: "person 2 moved", "warp 1 changed".
std::optional<QString> eventTableChanges(Comparison& bytes, EventKind kind, std::int32_t count,
                                         std::int32_t offset) {
    const int size = EventTables::recordSize(kind);
    // A zero, negative or oversized count, or a table reaching past the common bytes, gives no
    // line and makes no claim.
    if (count <= 0 || count > EventTables::kMaxRecords ||
        !bytes.holds(offset, std::int64_t{count} * size))
        return std::nullopt;
    // The whole table is claimed even when no record differs, so none of its bytes can show up
    // later as other bytes.
    bytes.claim(offset, std::int64_t{count} * size);
    // Where a record keeps its cell: y then x, after the sprite byte for a person.
    const int yByte = kind == EventKind::Person ? 1 : 0;
    QStringList records;
    for (int record = 0; record < count; ++record) {
        const std::int64_t start = offset + std::int64_t{record} * size;
        if (!bytes.differs(start, size))
            continue;
        bool moved = false;
        bool changed = false;
        for (int i = 0; i < size; ++i)
            if (bytes.byteDiffers(start + i))
                (i == yByte || i == yByte + 1 ? moved : changed) = true;
        // Records are numbered from 1: "person 2 moved and changed".
        records << QStringLiteral("%1 %2 %3")
                       .arg(QLatin1String(singular(kind)))
                       .arg(record + 1)
                       .arg(moved && changed ? QStringLiteral("moved and changed")
                            : moved          ? QStringLiteral("moved")
                                             : QStringLiteral("changed"));
    }
    if (records.isEmpty())
        return std::nullopt;
    return named(records);
}

// A line for the map, or nullopt when none of its bytes differ.
std::optional<QString> mapChanges(const Config& config, const QString& name, bool hasEvents,
                                  Comparison& bytes) {
    QStringList parts;
    const MapRecord record = config.mapRecord(name);
    // Widened before multiplying, so that width times height cannot overflow int.
    const std::int64_t cellCount = std::int64_t{record.width} * record.height;
    if (record.width > 0 && record.height > 0 && bytes.holds(record.startOffset, cellCount)) {
        bytes.claim(record.startOffset, cellCount);
        if (bytes.differs(record.startOffset, cellCount)) {
            QStringList cells;
            for (std::int64_t i = 0; i < cellCount; ++i)
                if (bytes.byteDiffers(record.startOffset + i))
                    cells << QStringLiteral("(%1, %2)").arg(i % record.width).arg(i / record.width);
            parts << QStringLiteral("%1: %2").arg(counted(cells.size(), "cell", "cells"),
                                                  named(cells));
        }
    }
    if (hasEvents) {
        const EventLocation location = config.eventLocation(name);
        const std::pair<EventKind, std::pair<std::int32_t, std::int32_t>> tables[] = {
            {EventKind::Warp, {location.warpCount, location.warpOffset}},
            {EventKind::Signpost, {location.signpostCount, location.signpostOffset}},
            {EventKind::Person, {location.personCount, location.personOffset}}};
        for (const auto& [kind, table] : tables)
            if (auto records = eventTableChanges(bytes, kind, table.first, table.second))
                parts << *records;
    }
    const std::int32_t encounters = config.encounterAddress(name);
    // An encounter address of 0 means the map has no encounter table to check.
    if (encounters != 0 && bytes.holds(encounters, EncounterTables::kBytes)) {
        bytes.claim(encounters, EncounterTables::kBytes);
        if (bytes.differs(encounters, EncounterTables::kBytes))
            parts << QStringLiteral("wild Pok\u00E9mon");
    }
    if (parts.isEmpty())
        return std::nullopt;
    // For example "Name: 2 cells: (1, 0), (3, 4); warp 1 changed; wild Pokémon".
    return name + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

std::optional<QString> tilesetChanges(const Config& config, int tileset, Comparison& bytes) {
    const TilesetRecord record = config.tilesetRecord(tileset);
    // The table spans blockCount + 1 entries; the blocks < 1 test catches a negative blockCount.
    const std::int64_t blocks = std::int64_t{record.blockCount} + 1;
    const std::int64_t length = blocks * BlockImageCache::kBlockTableEntrySize;
    if (blocks < 1 || blocks > BlockImageCache::kSlotCount ||
        !bytes.holds(record.blockTableOffset, length))
        return std::nullopt;
    bytes.claim(record.blockTableOffset, length);
    QStringList changed;
    for (std::int64_t block = 0; block < blocks; ++block)
        if (bytes.differs(record.blockTableOffset + block * BlockImageCache::kBlockTableEntrySize,
                          BlockImageCache::kBlockTableEntrySize))
            changed << QStringLiteral("%1").arg(block, 2, 16, QLatin1Char('0')).toUpper();
    if (changed.isEmpty())
        return std::nullopt;
    return QStringLiteral("Tileset %1: %2 %3")
        .arg(tileset)
        .arg(QLatin1String(changed.size() == 1 ? "block" : "blocks"), named(changed));
}

// What a patch's place holds now: the three no-operations, the game's call, or other bytes.
QString patchState(const Comparison& bytes, const PatchPlace& place, const char* made,
                   const char* undone) {
    // All zeros is tested before the game's call, so a call that is itself all zeros reads as
    // `made`. Bytes are read unchecked; callers check holds first.
    bool zeros = true;
    bool call = true;
    for (int i = 0; i < kPatchLength; ++i) {
        const std::uint8_t value = bytes.changedByte(place.offset + i);
        zeros = zeros && value == 0;
        call = call && value == place.call[static_cast<size_t>(i)];
    }
    return QLatin1String(zeros ? made : call ? undone : "changed to other code");
}

QStringList patchChanges(QByteArrayView changed, Comparison& bytes) {
    // The layout is chosen from the changed ROM's bytes; fromRawData wraps them without copying.
    const GameLayout& layout =
        patchLayoutOf(QByteArray::fromRawData(changed.data(), changed.size()));
    QStringList lines;
    if (bytes.holds(layout.freeMarts.offset, kPatchLength)) {
        bytes.claim(layout.freeMarts.offset, kPatchLength);
        if (bytes.differs(layout.freeMarts.offset, kPatchLength))
            lines << QStringLiteral("Make All Marts Free: %1")
                         .arg(patchState(bytes, layout.freeMarts, "made", "undone"));
    }
    QStringList entries;
    // The start-menu places and kStartMenuCaptions share one index.
    for (size_t entry = 0; entry < layout.startMenu.size(); ++entry) {
        const PatchPlace& place = layout.startMenu[entry];
        if (!bytes.holds(place.offset, kPatchLength))
            continue;
        bytes.claim(place.offset, kPatchLength);
        if (bytes.differs(place.offset, kPatchLength))
            entries << QStringLiteral("%1 %2").arg(QString::fromUtf8(kStartMenuCaptions[entry]),
                                                   patchState(bytes, place, "hidden", "shown"));
    }
    if (!entries.isEmpty())
        lines << QStringLiteral("Start menu: ") + entries.join(QStringLiteral(", "));
    return lines;
}

QString summaryOf(const RomChanges& changes) {
    if (changes.none())
        return QStringLiteral("The ROM is the same as the clean ROM.");
    QStringList parts;
    if (changes.maps)
        parts << counted(changes.maps, "map", "maps");
    if (changes.tilesets)
        parts << counted(changes.tilesets, "tileset", "tilesets");
    if (changes.patches)
        parts << counted(changes.patches, "patch", "patches");
    if (changes.otherRanges)
        parts << counted(changes.otherRanges, "other range", "other ranges");
    QString items = parts.join(QStringLiteral(", "));
    // Three parts read "1 map, 2 tilesets and 1 patch": commas between all but the last two.
    if (parts.size() > 1)
        items = QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) +
                QStringLiteral(" and ") + parts.last();
    // For example "Changed: 2 maps and 1 patch; 40 bytes differ."
    return QStringLiteral("Changed: %1; %2 %3.")
        .arg(items, counted(changes.changedBytes, "byte", "bytes"),
             QLatin1String(changes.changedBytes == 1 ? "differs" : "differ"));
}

} // namespace

RomChanges describeRomChanges(const Config& config, QByteArrayView clean, QByteArrayView changed) {
    RomChanges changes;
    Comparison bytes(clean, changed);
    for (const Range& run : bytes.runs())
        changes.changedBytes += run.end - run.start;
    // Each byte one ROM has past the other's end counts as one changed byte.
    changes.changedBytes += std::abs(clean.size() - changed.size());
    // Identical ROMs skip every claim and produce no lines, only the summary.
    if (changes.none()) {
        changes.summary = summaryOf(changes);
        return changes;
    }

    // Names are case-folded on both sides, so the event lookup ignores letter case.
    QSet<QString> withEvents;
    for (const QString& name : config.eventEntryNames())
        withEvents.insert(name.toCaseFolded());
    for (const Config::MapPlace& place : config.catalogueMaps())
        if (auto line = mapChanges(config, place.map, withEvents.contains(place.map.toCaseFolded()),
                                   bytes)) {
            changes.lines << *line;
            ++changes.maps;
        }
    QList<int> tilesets;
    // Only numeric section names naming a valid tileset are kept, each once, then sorted so the
    // lines follow tileset order.
    for (const QString& section : config.tilesetsIni().sectionNames()) {
        bool number = false;
        const int tileset = section.toInt(&number);
        if (number && BlockImageCache::validTileset(tileset) && !tilesets.contains(tileset))
            tilesets << tileset;
    }
    std::sort(tilesets.begin(), tilesets.end());
    for (int tileset : std::as_const(tilesets))
        if (auto line = tilesetChanges(config, tileset, bytes)) {
            changes.lines << *line;
            ++changes.tilesets;
        }
    // The patch places are the last to be claimed; unclaimedRuns below must come after all claims.
    const QStringList patches = patchChanges(changed, bytes);
    changes.lines << patches;
    changes.patches = static_cast<int>(patches.size());

    std::vector<Range> others;
    // Unclaimed runs closer than kMergeGap join: {0x100, 0x102} and {0x10A, 0x10C} become one
    // range 0x100–0x10B in which 4 bytes differ.
    for (const Range& run : bytes.unclaimedRuns())
        if (!others.empty() && run.start - others.back().end < kMergeGap)
            others.back().end = run.end;
        else
            others.push_back(run);
    // Ends are exclusive, so the last byte shown is end - 1; a one-byte range gets the shorter
    // wording.
    for (const Range& range : others)
        changes.lines << (range.end - range.start == 1
                              ? QStringLiteral("Other byte %1").arg(hexOffset(range.start))
                              : QStringLiteral("Other bytes %1\u2013%2: %3 differ")
                                    .arg(hexOffset(range.start), hexOffset(range.end - 1),
                                         QString::number(
                                             bytes.differingBytes(range.start, range.end))));
    changes.otherRanges = static_cast<int>(others.size());
    // The size difference counts as one more other range in the summary.
    if (changed.size() > clean.size()) {
        changes.lines << QStringLiteral("Past the clean ROM's end %1\u2013%2: %3 added")
                             .arg(hexOffset(clean.size()), hexOffset(changed.size() - 1),
                                  counted(changed.size() - clean.size(), "byte", "bytes"));
        ++changes.otherRanges;
    } else if (changed.size() < clean.size()) {
        changes.lines << QStringLiteral("The clean ROM's end %1\u2013%2: %3 cut off")
                             .arg(hexOffset(changed.size()), hexOffset(clean.size() - 1),
                                  counted(clean.size() - changed.size(), "byte", "bytes"));
        ++changes.otherRanges;
    }
    changes.summary = summaryOf(changes);
    return changes;
}

} // namespace tarnwick
