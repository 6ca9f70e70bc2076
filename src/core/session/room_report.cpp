#include "core/session/room_report.h"

#include "core/rom/hex_text.h"

namespace tarnwick {

namespace {

QString bytesText(std::int64_t count) {
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

QString place(const RomRange& range) {
    return QStringLiteral("$%1 (%2)").arg(hexText(range.start, 1), bytesText(range.length));
}

} // namespace

QStringList roomReport(const RomRoom& room) {
    QStringList lines;
    std::int64_t total = 0;
    int banks = 0;
    for (int bank = 0; bank < room.bankCount(); ++bank) {
        const std::vector<RomRange> free = room.freeRanges(bank);
        std::int64_t bytes = 0;
        RomRange largest;
        for (const RomRange& range : free) {
            bytes += range.length;
            if (range.length > largest.length)
                largest = range;
        }
        QStringList placed;
        const std::int64_t start = std::int64_t{bank} * RomRoom::kBankSize;
        for (const KnownTable& table : room.tables())
            if (table.placed && table.range.start >= start &&
                table.range.start < start + RomRoom::kBankSize)
                placed << QStringLiteral("%1 at %2").arg(table.what, place(table.range));
        if (bytes == 0 && placed.isEmpty())
            continue;
        total += bytes;
        banks += bytes > 0 ? 1 : 0;
        QString line = QStringLiteral("Bank $%1: %2 free").arg(hexText(bank, 2), bytesText(bytes));
        if (bytes > 0)
            line += QStringLiteral(" in %1 %2, the largest %3 from $%4")
                        .arg(free.size())
                        .arg(free.size() == 1 ? QStringLiteral("range") : QStringLiteral("ranges"))
                        .arg(bytesText(largest.length), hexText(largest.start, 1));
        lines << line;
        if (!placed.isEmpty())
            lines << QStringLiteral("  placed by Tarnwick: ") + placed.join(QStringLiteral(", "));
    }
    lines
        << QStringLiteral("Room in the ROM: %1 free in %2 banks.").arg(bytesText(total)).arg(banks);
    return lines;
}

QStringList tableOverlaps(const RomRoom& room) {
    QStringList lines;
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
