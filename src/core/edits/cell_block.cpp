/*
 * Turns a CellBlock into clipboard text and back. toText writes a header with the size, then one
 * row per line of two-digit uppercase hex values. fromText accepts only that shape. It rejects, by
 * returning nullopt, any text that is too long, has a bad header, breaks the size limits, has the
 * wrong number of lines or values, or holds a value that is not hex.
 */
#include "core/edits/cell_block.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarnwick {

namespace {

const QString kHeader = QStringLiteral("Tarnwick cells ");

} // namespace

// Each cell is zero-padded uppercase hex, so 10 is written "0A".
QString CellBlock::toText() const {
    QString text = kHeader + QStringLiteral("%1x%2\n").arg(width).arg(height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (column > 0)
                text += QLatin1Char(' ');
            text += QStringLiteral("%1").arg(cell(column, row), 2, 16, QLatin1Char('0')).toUpper();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::optional<CellBlock> CellBlock::fromText(const QString& text) {
    // A text far longer than the largest block cannot be one.
    if (text.size() > kMaxCells * 4 + kMaxSide * 2 + 64)
        return std::nullopt;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // Only one trailing blank line is dropped; a second blank line then fails the line-count
    // check.
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;
    static const QRegularExpression header(
        QStringLiteral("^Tarnwick cells (\\d{1,4})x(\\d{1,4})$"));
    const QRegularExpressionMatch size = header.match(lines.first().trimmed());
    if (!size.hasMatch())
        return std::nullopt;
    CellBlock block;
    block.width = size.captured(1).toInt();
    block.height = size.captured(2).toInt();
    // Both sides may reach 4096, but together they may not pass 65536 cells, so 4096 x 4096 is
    // refused while 4096 x 16 is accepted. There must be exactly one line per row after the
    // header.
    if (block.width < 1 || block.height < 1 || block.width > kMaxSide || block.height > kMaxSide ||
        block.width * block.height > kMaxCells || lines.size() != block.height + 1)
        return std::nullopt;
    block.cells.reserve(block.width * block.height);
    for (int row = 0; row < block.height; ++row) {
        const QStringList values = lines[row + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (values.size() != block.width)
            return std::nullopt;
        for (const QString& value : values) {
            bool ok = false;
            // A word longer than two characters is refused before parsing, so "001" fails. "a" and
            // "0A" both read as 10.
            const uint number = value.size() <= 2 ? value.toUInt(&ok, 16) : 0;
            if (!ok || number > 0xFF)
                return std::nullopt;
            block.cells.append(static_cast<char>(number));
        }
    }
    return block;
}

} // namespace tarnwick
