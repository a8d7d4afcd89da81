/*
 * Turns widget sizes, cell indexes and points into each other without keeping any state.
 * gridColumnCount comes first: its columns and gap have to be passed on to gridItemPos,
 * gridIndexAt and gridContentHeight alike, or placing and hit testing disagree. movedOrder works
 * out a drop in terms of old indexes; the others read an index list, place pictures and step the
 * scroll value.
 */
#include "media/listviewgrid_p.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace reelkit {

int gridColumnCount(const GridColumns& grid, int& gap)
{
    const int width = grid.centreWidth - grid.colSpace - grid.marginLeft - grid.marginRight;
    const int step = grid.colSpace + grid.itemWidth;
    // This first estimate leaves out the gap after the last column. With a width of 440, cells of
    // 100 and a space of 10 it gives 4, but 440 - 50 < 400, so 3 columns stay and the gap grows to
    // 140 / 4 = 35.
    int columns = step > 0 ? width / step : 0;
    if (columns <= 0 || grid.singleLine)
        columns = 1;
    else if (columns > 1 && width - (columns + 1) * grid.colSpace < columns * grid.itemWidth)
        columns -= 1;
    gap = (width - columns * grid.itemWidth) / (columns + 1);
    if (gap <= 0 || grid.singleLine)
        gap = grid.colSpace;
    return columns;
}

QPoint gridItemPos(int index, int columns, int gap, int rowSpace, const QSize& itemSize)
{
    if (index < 0 || columns <= 0)
        return QPoint(0, 0);
    const int row = index / columns;
    const int x = gap + (index % columns) * (itemSize.width() + gap);
    // Row space 10 and height 100 put the rows at y = 5, 120, 230.
    const int y = row == 0 ? rowSpace / 2 : rowSpace + row * (rowSpace + itemSize.height());
    return QPoint(x, y);
}

int gridIndexAt(const QPoint& point, int columns, int gap, int rowSpace, const QSize& itemSize)
{
    if (columns <= 0)
        return 0;
    const int rowStep = itemSize.height() + rowSpace;
    const int columnStep = itemSize.width() + gap;
    // The inverse of gridItemPos: with height 100 and row space 10, y = 120 gives 220 / 110 - 1 =
    // row 1, while y = 119 is still row 0.
    const int row = rowStep > 0 ? (point.y() + itemSize.height()) / rowStep - 1 : 0;
    const int column = columnStep > 0 ? point.x() / columnStep : 0;
    const int r = std::max(row, 0);
    return column < columns ? r * columns + column : (r + 1) * columns;
}

int gridContentHeight(
    int lastIndex, int columns, int gap, int rowSpace, const QSize& itemSize, int minimum)
{
    const QPoint last = gridItemPos(lastIndex, columns, gap, rowSpace, itemSize);
    return std::max(last.y() + itemSize.height() + rowSpace, minimum);
}

QList<int> parseIndexList(const QString& text)
{
    QList<int> indexes;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        // Negative and repeated numbers pass here; movedOrder drops them.
        if (ok)
            indexes << value;
    }
    return indexes;
}

// The target counts among the cells left over: with 5 cells, indexes 3 and 1 and target 1, the
// rest is 0, 2, 4 and the result 0, 1, 3, 2, 4.
QList<int> movedOrder(int count, const QList<int>& indexes, int target, int bound)
{
    QList<int> order;
    order.reserve(count);
    for (int i = 0; i < count; ++i)
        order << i;
    QList<int> taken;
    QSet<int> seen;
    QList<int> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    for (int value : qAsConst(sorted)) {
        if (value < 0 || value >= count || seen.contains(value))
            continue;
        seen.insert(value);
        taken << value;
    }
    if (taken.isEmpty())
        return order;
    // Taken out in ascending order, each one shifts the later ones down by
    // one: the j-th sits at (value - j) by then.
    for (int j = 0; j < taken.size(); ++j)
        order.removeAt(taken.at(j) - j);
    int at = std::max(0, std::min(target, bound));
    at = std::min(at, int(order.size()));
    for (int j = 0; j < taken.size(); ++j)
        order.insert(at + j, taken.at(j));
    return order;
}

QRect thumbnailTarget(const QSize& label, const QSize& pixmap)
{
    if (pixmap.isEmpty() || label.isEmpty())
        return QRect();
    // The tighter side decides: 400x300 in a 200x100 label scales by 1/3 to 133x100, placed at
    // (33, 0).
    double scale = std::min(
        double(label.width()) / pixmap.width(), double(label.height()) / pixmap.height());
    scale = std::min(scale, 1.0);
    const QSize size(
        int(std::lround(pixmap.width() * scale)), int(std::lround(pixmap.height() * scale)));
    return QRect(
        QPoint((label.width() - size.width()) / 2, (label.height() - size.height()) / 2), size);
}

QPoint waitImagePos(const QSize& label, const QSize& image)
{
    const int x = int((label.width() - image.width()) * 0.5);
    const int y = int((label.height() - image.height()) * 0.5);
    return QPoint(std::max(x, 1), std::max(y, 1));
}

int dragScrollValue(
    int y, int margin, int viewportHeight, int value, int minimum, int maximum, int step)
{
    const int at = std::max(y, 0);
    // When the edge zones overlap in a low viewport the top one wins, as the point must be past
    // margin first.
    if (at > margin && at > viewportHeight - margin)
        return std::min(value + step, maximum);
    if (at <= margin)
        return std::max(value - step, minimum);
    return value;
}

} // namespace reelkit
