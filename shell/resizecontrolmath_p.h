#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The arithmetic of RResizeControl, kept apart from the widget so every case
// can be checked by table. A box lies in its parent; `parent` is the
// parent's size and `box` the box's geometry in the parent. `ratio` is the
// height / width to keep (none when <= 0); `checkBorder` keeps the whole box
// inside the parent. No box is ever smaller than 20 pixels through a drag.
namespace reelkit {

// The box's edges as fractions of its parent: top and bottom of the
// parent's height, left and right of its width, each measured from the
// parent's own edge.
struct BoxFractions
{
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;
};

// The fractions of a box, worked out in single precision. Nothing for a
// parent without width or height: the quotients would be infinite or NaN.
std::optional<BoxFractions> boxFractions(const QRect& box, const QSize& parent);

// Where the fractions place the box. The left and top products are taken in
// single precision and the right and bottom ones in double precision, each
// truncated, so fractions that single precision cannot hold exactly (0.1)
// may lose a pixel. With a ratio the box shrinks to keep it, at least
// 20 pixels on its shorter side unless the fractions leave less room.
QRect boxFromFractions(
    const BoxFractions& fractions, const QSize& parent, float ratio, bool checkBorder);

// The size the box takes for a wanted width (setWidth) or height (setHeight)
// at its present position. Without a ratio only that side changes.
QSize boxSizeForWidth(
    int width, const QRect& box, const QSize& parent, float ratio, bool checkBorder);
QSize boxSizeForHeight(
    int height, const QRect& box, const QSize& parent, float ratio, bool checkBorder);

// Where the box goes for a wanted top-left corner (setPos): never left of or
// above the parent; with check border wholly inside it, else with at least
// 20 pixels of the parent to its right and below its top-left corner.
QPoint boxPosition(const QPoint& wanted, const QRect& box, const QSize& parent, bool checkBorder);

// A size with the ratio applied from the width or from the height, each
// side at least 20; unchanged without a ratio.
QSize sizeWithRatio(int width, int height, float ratio, bool byWidth);

// The part of the box a local point lies on, first match in this order: the
// 20 x 20 corners (top-left, top-right, bottom-right, bottom-left), the
// 10-pixel left, top, right and bottom strips, else the interior.
enum class BoxPart
{
    Interior,
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    Left,
    Top,
    Right,
    Bottom,
};
BoxPart boxPartAt(const QPoint& point, const QSize& box);

} // namespace reelkit
