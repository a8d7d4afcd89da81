#pragma once

#include <QVector>

// Where the colour pop-up's swatches sit and how the arrow keys move between
// them, kept apart from the widgets so the whole grid can be checked from a
// table.
namespace reelkit {

struct ColorGridCell
{
    int row = 0;
    int column = 0;

    bool operator==(const ColorGridCell& other) const
    {
        return row == other.row && column == other.column;
    }
    bool operator!=(const ColorGridCell& other) const { return !(*this == other); }
};

// The grid's column count: `stored`, or for -1 (automatic) the square root
// of the swatch count rounded up. Never less than 1: an automatic grid with
// no swatch yet, or a host's 0 or negative count, still places its widgets
// (one column) instead of dividing by zero.
int colorGridColumns(int stored, int swatches);

// The cell of the widget at `index` in a grid filled row by row from
// (0, 0), `columns` (at least 1) to a row.
ColorGridCell colorGridCell(int index, int columns);

enum class ColorGridKey
{
    Left,
    Up,
    Right,
    Down,
};

// The cell an arrow key moves to from `from`. The grid is given as the
// number of widgets in each row, every row filled from column 0 onward (as
// the grid is built). A move that has nowhere to go stays put.
// - Left: one column left; from column 0 the last column of the row above.
// - Up: one row up; in row 0, column 0.
// - Right: one column right while that cell holds a widget, else column 0
//   of the next row.
// - Down: the same column of the next row when it holds a widget there,
//   else that row's last widget.
ColorGridCell colorGridMove(const QVector<int>& rowLengths, ColorGridCell from, ColorGridKey key);

} // namespace reelkit
