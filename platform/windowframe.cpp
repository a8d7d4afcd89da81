/*
 * Does the arithmetic of a frameless window's frame, keeping no state and touching no window.
 * windowHitTest classes a point as a WindowHit; edgesForHit and cursorForHit translate that value
 * into the edges to drag and the cursor to show. draggedGeometry then works out the new rectangle
 * from the edges and the distance the mouse has travelled.
 */
#include "platform/windowframe.h"

#include <QtGlobal>

namespace reelkit::platform {

int windowHitTest(const QPoint& point, const QRect& window, const QSize& minimum,
    const QSize& maximum, bool maximised, bool windowUnderPoint)
{
    if (maximised)
        return HitNowhere;
    const int x = point.x();
    const int y = point.y();
    const int left = window.x();
    const int top = window.y();
    // Computed from the width because QRect::right() is one less. A window at x = 100, 400 wide,
    // has right = 500, a left band of 100 to 107 and a right band of 492 to 499.
    const int right = window.x() + window.width(); // exclusive
    const int bottom = window.y() + window.height(); // exclusive
    const bool onLeft = x >= left && x < left + kResizeBand;
    const bool onRight = x >= right - kResizeBand && x < right;
    const bool onTop = y >= top && y < top + kResizeBand;
    const bool onBottom = y >= bottom - kResizeBand && y < bottom;
    // Equal limits mean a fixed size in that direction.
    const bool widthChanges = minimum.width() != maximum.width();
    const bool heightChanges = minimum.height() != maximum.height();

    int result = HitNowhere;
    if (widthChanges) {
        if (onLeft)
            result = HitLeft;
        if (onRight)
            result = HitRight;
    }
    if (heightChanges) {
        if (onBottom)
            result = HitBottom;
        if (onTop)
            result = HitTop;
    }
    // With a fixed height a point in the top left corner stays HitLeft, as the corners are not
    // tried.
    if (widthChanges && heightChanges) {
        if (onBottom && onLeft)
            result = HitBottomLeft;
        if (onBottom && onRight)
            result = HitBottomRight;
        if (onTop && onLeft)
            result = HitTopLeft;
        if (onTop && onRight)
            return HitTopRight;
    }
    if (result != HitNowhere)
        return result;
    // Reached only off the bands, so a band wins even where a child widget covers it.
    return windowUnderPoint ? HitCaption : HitNowhere;
}

Qt::Edges edgesForHit(int hit)
{
    switch (hit) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    // The caption and the content have no edges; draggedGeometry takes an empty set as a move.
    default:
        return {};
    }
}

Qt::CursorShape cursorForHit(int hit)
{
    switch (hit) {
    case HitLeft:
    case HitRight:
        return Qt::SizeHorCursor;
    case HitTop:
    case HitBottom:
        return Qt::SizeVerCursor;
    case HitTopLeft:
    case HitBottomRight:
        return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect draggedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta,
    const QSize& minimum, const QSize& maximum)
{
    // A move keeps the size as it is, even outside the limits.
    if (!edges)
        return start.translated(delta);
    int left = start.x();
    int top = start.y();
    int width = start.width();
    int height = start.height();
    // qBound needs its lower limit not to exceed the upper one, so a maximum below the minimum is
    // raised to it.
    const int minWidth = qMax(0, minimum.width());
    const int maxWidth = qMax(minWidth, maximum.width());
    const int minHeight = qMax(0, minimum.height());
    const int maxHeight = qMax(minHeight, maximum.height());
    if (edges & Qt::RightEdge)
        width = qBound(minWidth, start.width() + delta.x(), maxWidth);
    // The left side follows from the bounded width, which holds the right side still. With x =
    // 100, width 400, minimum 200 and a drag of +350, the width is 200 and left is 300: the right
    // side stays at 500.
    if (edges & Qt::LeftEdge) {
        width = qBound(minWidth, start.width() - delta.x(), maxWidth);
        left = start.x() + start.width() - width;
    }
    if (edges & Qt::BottomEdge)
        height = qBound(minHeight, start.height() + delta.y(), maxHeight);
    // As for the left edge: the bottom stays put once the height reaches a limit.
    if (edges & Qt::TopEdge) {
        height = qBound(minHeight, start.height() - delta.y(), maxHeight);
        top = start.y() + start.height() - height;
    }
    return QRect(left, top, width, height);
}

} // namespace reelkit::platform
