/*
 * Works out the colour grid by plain arithmetic: column count, cell of an index and target of an
 * arrow key. A move begins with the current cell as its result, so a blocked one returns it
 * unchanged.
 */
#include "widgets/controls/colorgrid_p.h"

#include <algorithm>
#include <cmath>

namespace reelkit {

int colorGridColumns(int stored, int swatches)
{
    int columns = stored;
    // The root of 10 swatches, 3.16, is rounded up to 4 columns.
    if (stored == -1)
        columns = int(std::ceil(std::sqrt(float(std::max(swatches, 0)))));
    return std::max(columns, 1);
}

ColorGridCell colorGridCell(int index, int columns)
{
    columns = std::max(columns, 1);
    return { index / columns, index % columns };
}

ColorGridCell colorGridMove(const QVector<int>& rowLengths, ColorGridCell from, ColorGridKey key)
{
    const int rows = rowLengths.size();
    const auto holds = [&](int row, int column) {
        return row >= 0 && row < rows && column >= 0 && column < rowLengths.at(row);
    };
    ColorGridCell to = from;
    switch (key) {
    case ColorGridKey::Left:
        if (from.column > 0)
            to.column = from.column - 1;
        else if (from.row > 0 && from.row - 1 < rows && rowLengths.at(from.row - 1) > 0)
            to = { from.row - 1, rowLengths.at(from.row - 1) - 1 };
        break;
    case ColorGridKey::Up:
        // Needs no length check as long as only the last row is shorter than the others.
        if (from.row > 0)
            to.row = from.row - 1;
        else
            to = { 0, 0 };
        break;
    case ColorGridKey::Right:
        if (holds(from.row, from.column + 1))
            to.column = from.column + 1;
        else if (holds(from.row + 1, 0))
            to = { from.row + 1, 0 };
        break;
    case ColorGridKey::Down:
        // With rows of 4 and 2, Down from column 3 lands on column 1 of the second row.
        if (holds(from.row + 1, from.column))
            to.row = from.row + 1;
        else if (holds(from.row + 1, 0))
            to = { from.row + 1, rowLengths.at(from.row + 1) - 1 };
        break;
    }
    return to;
}

} // namespace reelkit
