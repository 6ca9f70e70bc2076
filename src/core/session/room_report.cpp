/*
 * Turns a RomRoom's free ranges and known tables into report lines. roomOfBanks walks every bank,
 * sums its free ranges, keeps the largest and lists the tables placed in it. roomReport formats
 * those rows and a closing total. tableOverlaps lists the overlapping table pairs the room
 * reports, except tables that are shared and tables that are unsound on their own.
 */
#include "core/session/room_report.h"

#include "core/rom/hex_text.h"

namespace tarnwick {

namespace {

QString bytesText(std::int64_t count) {
    // Any count other than one is plural, 0 included: "0 bytes".
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

QString place(const RomRange& range) {
    // For example "$99A3D (52 bytes)".
    return QStringLiteral("$%1 (%2)").arg(hexText(range.start, 1), bytesText(range.length));
}

} // namespace

// Banks with neither free bytes nor placed tables get no row, so row positions do not match bank
// numbers.
std::vector<RoomOfBank> roomOfBanks(const RomRoom& room) {
    std::vector<RoomOfBank> banks;
    for (int bank = 0; bank < room.bankCount(); ++bank) {
        RoomOfBank row;
        row.bank = bank;
        for (const RomRange& range : room.freeRanges(bank)) {
            row.free += range.length;
            ++row.ranges;
            // Strictly greater, so the first of several equally large ranges is kept.
            if (range.length > row.largest.length)
                row.largest = range;
        }
        // A table belongs to the bank its first byte lies in. Bank 2, for example, takes starts
        // from 2 × kBankSize up to 3 × kBankSize − 1. Sixty-four-bit arithmetic keeps the product
        // from overflowing.
        const std::int64_t start = std::int64_t{bank} * RomRoom::kBankSize;
        for (const KnownTable& table : room.tables())
            if (table.placed && table.range.start >= start &&
                table.range.start < start + RomRoom::kBankSize)
                row.placed << QStringLiteral("%1 at %2").arg(table.what, place(table.range));
        if (row.free > 0 || !row.placed.isEmpty())
            banks.push_back(row);
    }
    return banks;
}

QStringList roomReport(const RomRoom& room) {
    QStringList lines;
    std::int64_t total = 0;
    int banks = 0;
    for (const RoomOfBank& row : roomOfBanks(room)) {
        total += row.free;
        // A row kept only for its placed tables adds nothing to the bank count.
        banks += row.free > 0 ? 1 : 0;
        QString line =
            QStringLiteral("Bank $%1: %2 free").arg(hexText(row.bank, 2), bytesText(row.free));
        if (row.free > 0)
            line += QStringLiteral(" in %1 %2, the largest %3 from $%4")
                        .arg(row.ranges)
                        .arg(row.ranges == 1 ? QStringLiteral("range") : QStringLiteral("ranges"))
                        .arg(bytesText(row.largest.length), hexText(row.largest.start, 1));
        lines << line;
        if (!row.placed.isEmpty())
            lines << QStringLiteral("  placed by Tarnwick: ") +
                         row.placed.join(QStringLiteral(", "));
    }
    lines
        << QStringLiteral("Room in the ROM: %1 free in %2 banks.").arg(bytesText(total)).arg(banks);
    return lines;
}

QStringList tableOverlaps(const RomRoom& room) {
    QStringList lines;
    // a and b index room.tables().
    for (const auto& [a, b] : room.overlaps()) {
        const KnownTable& first = room.tables()[a];
        const KnownTable& second = room.tables()[b];
        // One table that several maps or tilesets share (all the houses' blocks, a tileset's
        // table for two ids): the same kind from the same byte.
        if (first.kind == second.kind && first.range.start == second.range.start)
            continue;
        // A table past the image or across a bank is a problem of its own, said apart.
        const auto sound = [&room](const RomRange& range) {
            return range.end() <= room.romSize() &&
                   RomRoom::bankOf(range.start) == RomRoom::bankOf(range.end() - 1);
        };
        if (!sound(first.range) || !sound(second.range))
            continue;
        lines << QStringLiteral("%1 at %2 and %3 at %4 overlap.")
                     .arg(first.what, place(first.range), second.what, place(second.range));
    }
    return lines;
}

} // namespace tarnwick
