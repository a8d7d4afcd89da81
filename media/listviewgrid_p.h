#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

// The arithmetic of the thumbnail list view and its panels, kept apart from
// the widgets so that it can be checked with plain numbers.
namespace reelkit {

// What the column count depends on: the centre widget's width, the column
// space, the cells' horizontal panel margins (counted off the width), the
// cell width and the single-line switch.
struct GridColumns
{
    int centreWidth = 0;
    int colSpace = 0;
    int marginLeft = 0;
    int marginRight = 0;
    int itemWidth = 0;
    bool singleLine = false;
};

// The number of columns; gap receives the horizontal gap between cells (the
// column space in single-line mode or when the row leaves no room for more).
int gridColumnCount(const GridColumns& grid, int& gap);

// The top-left corner of grid position index (0 for a negative index): rows
// begin at half a row space, the next at one and a half, then every row
// space plus a cell height.
QPoint gridItemPos(int index, int columns, int gap, int rowSpace, const QSize& itemSize);

// The grid position index under a point in content coordinates; a point
// right of the last column names the first cell of the next row.
int gridIndexAt(const QPoint& point, int columns, int gap, int rowSpace, const QSize& itemSize);

// The height the centre widget takes: down to the bottom of grid position
// lastIndex plus a row space, at least minimum.
int gridContentHeight(
    int lastIndex, int columns, int gap, int rowSpace, const QSize& itemSize, int minimum);

// The indexes of an "index_list" ("3,1,"): empty parts skipped, parts that
// are not numbers dropped.
QList<int> parseIndexList(const QString& text);

// The order of `count` cells (as their old indexes) after the cells at
// `indexes` are taken out and put back, in ascending index order, at
// `target`. Indexes out of range and repeated ones are skipped. The target
// is clamped to [0, bound] and to the number of cells left, so a drop past
// the end lands at the end.
QList<int> movedOrder(int count, const QList<int>& indexes, int target, int bound);

// Where a thumbnail of `pixmap` size is painted in a label of `label` size:
// scaled down to fit (never up), each side rounded, centred.
QRect thumbnailTarget(const QSize& label, const QSize& pixmap);

// Where the wait image sits in the label: centred, at least (1, 1).
QPoint waitImagePos(const QSize& label, const QSize& image);

// The vertical scroll value while a drag hovers at y (view coordinates): one
// cell height down near the bottom edge, one up near the top, within
// [minimum, maximum]; margin is the width of either edge zone.
int dragScrollValue(
    int y, int margin, int viewportHeight, int value, int minimum, int maximum, int step);

} // namespace reelkit
