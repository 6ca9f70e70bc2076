/*
 * Works out where in a loaded ROM a table can be placed. freeRanges builds each bank's candidates
 * from the padded tail that tail() finds and from the user's reserved ranges, and merges them. It
 * then cuts out the checksums and every known table through subtract, and keeps only runs that
 * still hold the padding byte; find and isFree query that list. overlaps reports known tables that
 * share bytes. The class keeps a reference to the ROM bytes, so those must outlive it.
 */
#include "core/rom/rom_room.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarnwick {

namespace {

// The parts of `ranges` (sorted by start, not overlapping) that `cut` does not cover.
std::vector<RomRange> subtract(const std::vector<RomRange>& ranges, const RomRange& cut) {
    std::vector<RomRange> kept;
    for (const RomRange& range : ranges) {
        if (!range.overlaps(cut)) {
            kept.push_back(range);
            continue;
        }
        // A range the cut covers wholly adds nothing; a range it splits yields the part before it
        // and the part after it. Example: range 0x100 to 0x200 cut by 0x140 to 0x150 keeps 0x100
        // to 0x140 and 0x150 to 0x200.
        if (cut.start > range.start)
            kept.push_back({range.start, cut.start - range.start});
        if (cut.end() < range.end())
            kept.push_back({cut.end(), range.end() - cut.end()});
    }
    return kept;
}

} // namespace

RomRoom::RomRoom(const QByteArray& rom, bool knownGame, std::vector<RomRange> reserved,
                 std::vector<KnownTable> tables)
    : rom_(rom), knownGame_(knownGame), reserved_(std::move(reserved)), tables_(std::move(tables)) {
}

int RomRoom::bankCount() const {
    // Rounds up, so a last partial bank counts: a 0x4001-byte ROM has two banks.
    return static_cast<int>((rom_.size() + kBankSize - 1) / kBankSize);
}

RomRange RomRoom::tail(int bank) const {
    const std::int64_t start = std::int64_t{bank} * kBankSize;
    const std::int64_t end = start + kBankSize;
    // Bank 0, a bank that would run past the end of the ROM, and every bank of an unknown game
    // have no tail.
    if (!knownGame_ || bank <= 0 || end > rom_.size())
        return {};
    // The tables this program placed count as padding here: a place one of them left, filled
    // with padding, is room again even where another placed table follows it.
    std::vector<RomRange> placed;
    std::int64_t lastTable = 0;
    for (const KnownTable& table : tables_) {
        // Only tables that start inside this bank count; lastTable is the highest end of those
        // this program did not place.
        if (table.range.start < start || table.range.start >= end)
            continue;
        if (table.placed)
            placed.push_back(table.range);
        else
            lastTable = std::max(lastTable, table.range.end());
    }
    const char* bytes = rom_.constData();
    std::int64_t padding = end;
    // Walks back from the bank's end over padding bytes. On a non-padding byte inside a placed
    // table, it jumps to that table's start (not below the bank's start) and keeps walking, so
    // that table's bytes count as padding.
    while (padding > start) {
        if (bytes[padding - 1] == kPadding) {
            --padding;
            continue;
        }
        const auto within =
            std::find_if(placed.begin(), placed.end(), [padding](const RomRange& r) {
                return r.start < padding && padding <= r.end();
            });
        if (within == placed.end())
            break;
        padding = std::max(within->start, start);
    }
    if (padding == end)
        return {};
    // One byte after the start of the final run, so that data that ends in a zero (a table's
    // zero count) keeps it; from the end of the last known table when the run starts there or
    // within it, as nothing unknown can lie between.
    const std::int64_t first = lastTable >= padding ? lastTable : padding + 1;
    // Example in bank 1 (0x4000 to 0x8000): a final run from 0x7F00 gives a tail from 0x7F01, or
    // from 0x7F40 when an unplaced table there ends at 0x7F40. A run of just the byte at 0x7FFF
    // makes first equal end, so there is no tail.
    return first < end ? RomRange{first, end - first} : RomRange{};
}

std::vector<RomRange> RomRoom::freeRanges(int bank) const {
    // The bank's span is cut short for a last partial bank, so reserved ranges there are clipped
    // to the bytes that exist.
    if (bank <= 0 || bank >= bankCount())
        return {};
    const RomRange bankRange{std::int64_t{bank} * kBankSize,
                             std::min<std::int64_t>(kBankSize, rom_.size() - bank * kBankSize)};
    // The tail and the reserved ranges within the bank, merged.
    std::vector<RomRange> candidates;
    if (const RomRange own = tail(bank); !own.isEmpty())
        candidates.push_back(own);
    for (const RomRange& reserved : reserved_) {
        const std::int64_t start = std::max(reserved.start, bankRange.start);
        const std::int64_t end = std::min(reserved.end(), bankRange.end());
        if (start < end)
            candidates.push_back({start, end - start});
    }
    // Sorted by start so that overlapping or touching candidates fold into one: 0x10 to 0x20 and
    // 0x20 to 0x30 merge into 0x10 to 0x30.
    std::sort(candidates.begin(), candidates.end(),
              [](const RomRange& a, const RomRange& b) { return a.start < b.start; });
    std::vector<RomRange> merged;
    for (const RomRange& range : candidates) {
        if (!merged.empty() && range.start <= merged.back().end())
            merged.back().length = std::max(merged.back().end(), range.end()) - merged.back().start;
        else
            merged.push_back(range);
    }
    // subtract relies on the sorted, non-overlapping list the merge produces, and keeps it that
    // way for the table cuts that follow.
    merged = subtract(merged, {kChecksumsStart, std::int64_t{kBankSize}});
    for (const KnownTable& table : tables_)
        if (table.range.overlaps(bankRange))
            merged = subtract(merged, table.range);
    // Only what still holds the padding byte.
    std::vector<RomRange> free;
    const char* bytes = rom_.constData();
    // Splits each remaining range at non-padding bytes, keeping each maximal run of padding; a
    // range with no padding adds nothing.
    for (const RomRange& range : merged) {
        std::int64_t at = range.start;
        while (at < range.end()) {
            while (at < range.end() && bytes[at] != kPadding)
                ++at;
            const std::int64_t from = at;
            while (at < range.end() && bytes[at] == kPadding)
                ++at;
            if (at > from)
                free.push_back({from, at - from});
        }
    }
    return free;
}

std::optional<std::int64_t> RomRoom::find(int bank, std::int64_t length) const {
    if (length <= 0)
        return std::nullopt;
    // A non-positive length finds nothing. Otherwise the first range long enough wins, and it is
    // the lowest, since freeRanges comes out sorted.
    for (const RomRange& range : freeRanges(bank))
        if (range.length >= length)
            return range.start;
    return std::nullopt;
}

bool RomRoom::isFree(const RomRange& range) const {
    if (range.isEmpty() || range.start < 0)
        return false;
    const int bank = bankOf(range.start);
    // A range that crosses a bank boundary is never free, because free ranges are computed per
    // bank.
    if (bankOf(range.end() - 1) != bank)
        return false;
    const std::vector<RomRange> free = freeRanges(bank);
    return std::any_of(free.begin(), free.end(),
                       [&range](const RomRange& free) { return free.contains(range); });
}

std::vector<std::pair<size_t, size_t>> RomRoom::overlaps() const {
    std::vector<size_t> order(tables_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return tables_[a].range.start < tables_[b].range.start;
    });
    std::vector<std::pair<size_t, size_t>> found;
    // Sorted by start: a table can only overlap those after it that start before it ends.
    for (size_t i = 0; i < order.size(); ++i) {
        const RomRange& range = tables_[order[i]].range;
        // Empty ranges overlap nothing. In start order, the inner loop can stop at the first table
        // that starts at or after this one's end.
        if (range.isEmpty())
            continue;
        for (size_t j = i + 1; j < order.size(); ++j) {
            const RomRange& next = tables_[order[j]].range;
            if (next.start >= range.end())
                break;
            if (range.overlaps(next))
                found.emplace_back(std::min(order[i], order[j]), std::max(order[i], order[j]));
        }
    }
    return found;
}

std::optional<RomRange> parseRoomRange(const QString& text) {
    // Accepts spaces and an optional '$' before each end of one to eight hex digits. Both ends are
    // inclusive, so "4000-7FFF" yields start 0x4000 and length 0x4000.
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\$?([0-9A-Fa-f]{1,8})\\s*-\\s*\\$?([0-9A-Fa-f]{1,8})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::int64_t start = match.captured(1).toLongLong(nullptr, 16);
    const std::int64_t last = match.captured(2).toLongLong(nullptr, 16);
    if (last < start)
        return std::nullopt;
    return RomRange{start, last - start + 1};
}

} // namespace tarnwick
