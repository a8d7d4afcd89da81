/*
 * Does the arithmetic of dragging a frameless-style window by its edges, without touching a
 * window. The part that windowPartAt returns is what windowResize switches on. Each resize step is
 * computed from the size and position at the press, not from the previous step, so rounding does
 * not add up; callers must keep those start values unchanged during a drag. No minimum size is
 * applied to the result.
 */
#include "shell/resizewndagentmath_p.h"

#include <QtGlobal>

namespace reelkit {

namespace {

// The upper end is excluded, so a band of width 0 matches nothing.
bool inBand(int v, int from, int to)
{
    return v >= from && v < to;
}

} // namespace

RT windowPartAt(const QPoint& p, const QRect& r, int a, int b)
{
    // Top and bottom are tested with both widths so that each corner is square: the left corners
    // use a, the right ones b. For a rectangle at 0 with width 100, right() is 99, and b = 5 makes
    // the right band 94 to 98.
    const bool left = inBand(p.x(), r.left(), r.left() + a);
    const bool right = inBand(p.x(), r.right() - b, r.right());
    const bool topA = inBand(p.y(), r.top(), r.top() + a);
    const bool topB = inBand(p.y(), r.top(), r.top() + b);
    const bool bottomA = inBand(p.y(), r.bottom() - a, r.bottom());
    const bool bottomB = inBand(p.y(), r.bottom() - b, r.bottom());
    if (left && topA)
        return RT::TopLeft;
    if (right && topB)
        return RT::TopRight;
    if (left && bottomA)
        return RT::BottomLeft;
    if (right && bottomB)
        return RT::BottomRight;
    if (left)
        return RT::Left;
    if (right)
        return RT::Right;
    if (bottomB)
        return RT::Bottom;
    if (topA)
        return RT::Top;
    return RT::None;
}

WindowResize windowResize(
    RT part, const QPoint& g, const QPoint& press, const QSize& s, const QPoint& startPos, float r)
{
    const QPoint d = g - press;
    // The threshold also keeps the divisions by r below away from zero.
    const bool ratio = r > 0.001f;
    const int sx = startPos.x();
    const int sy = startPos.y();
    WindowResize step;
    int w = s.width();
    int h = s.height();
    switch (part) {
    case RT::Left:
        w = s.width() - d.x();
        h = ratio ? int(w * r) : s.height();
        // The left edge follows the pointer while the width takes up the difference: a window at x
        // = 100, 400 wide, pressed at 100 and dragged to 80 becomes 420 wide at x = 80, its right
        // edge still at 500.
        step.pos = QPoint(g.x(), sy);
        break;
    case RT::Right:
        w = s.width() + d.x();
        h = ratio ? int(w * r) : s.height();
        break;
    case RT::Bottom:
        h = s.height() + d.y();
        w = ratio ? int(h / r) : s.width();
        break;
    case RT::Top:
        h = s.height() - d.y();
        w = ratio ? int(h / r) : s.width();
        step.pos = QPoint(sx, g.y());
        break;
    case RT::BottomLeft:
    case RT::BottomRight:
    case RT::TopLeft:
    case RT::TopRight: {
        const bool leftSide = part == RT::BottomLeft || part == RT::TopLeft;
        const bool topSide = part == RT::TopLeft || part == RT::TopRight;
        const int dw = leftSide ? s.width() - d.x() : s.width() + d.x();
        const int dh = topSide ? s.height() - d.y() : s.height() + d.y();
        w = dw;
        h = dh;
        if (ratio) {
            if (dw > dh * r) {
                w = int(dh / r);
                h = dh;
            } else {
                w = dw;
                h = int(dw * r);
            }
        }
        // Uses the final size, after any ratio, so the opposite corner holds: from x = 100 and
        // width 300, a new width of 250 gives x = 150 and the right edge stays at 400. BottomRight
        // needs no move and leaves the position at (0, 0).
        if (part == RT::BottomLeft)
            step.pos = QPoint(sx + s.width() - w, sy);
        else if (part == RT::TopRight)
            step.pos = QPoint(sx, sy + s.height() - h);
        else if (part == RT::TopLeft)
            step.pos = QPoint(sx + s.width() - w, sy + s.height() - h);
        break;
    }
    case RT::None:
        break;
    }
    step.size = QSize(w, h);
    return step;
}

QPoint windowPosition(const QPoint& wanted, const QSize& size, int rightLimit, int bottomLimit)
{
    int x = qMax(0, wanted.x());
    // A window that would reach the limit is set to end exactly there: width 300 wanted at 900
    // with limit 1000 goes to 700.
    if (x + size.width() >= rightLimit)
        x = rightLimit - size.width();
    int y = qMax(0, wanted.y());
    if (y + size.height() >= bottomLimit)
        y = bottomLimit - size.height();
    return QPoint(x, y);
}

} // namespace reelkit
