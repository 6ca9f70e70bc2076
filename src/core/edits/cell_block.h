#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarnwick {

// A rectangle of map cells as copied to the clipboard. Its text names the size and gives one
// line of hexadecimal block values per row, so it pastes between two running copies and can be
// read and written by hand:
//
//     Tarnwick cells 3x2
//     01 02 03
//     04 05 06
struct CellBlock {
    int width = 0;
    int height = 0;
    QByteArray cells; // row by row, width * height values

    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxCells = 65536;

    std::uint8_t cell(int column, int row) const {
        return static_cast<std::uint8_t>(cells[row * width + column]);
    }
    QString toText() const;
    // Reads a text written by toText (line ends of any system, spaces around values and a
    // trailing line end allowed); anything else, or a size past the limits, is nullopt.
    static std::optional<CellBlock> fromText(const QString& text);
};

} // namespace tarnwick
