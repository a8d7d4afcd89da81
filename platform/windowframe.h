#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace reelkit::platform {

// The parts of a frameless window's frame, by the numbers the system's hit
// test gives them.
enum WindowHit
{
    HitNowhere = 0, // the window's content
    HitCaption = 2, // drags the window
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
};

// The width of the resize bands along the edges, in device pixels.
constexpr int kResizeBand = 8;

// What a point of a frameless window is: `window` in the same coordinates,
// its right and bottom exclusive (x < left + width). A maximised window has
// no frame. A side that cannot change (equal minimum and maximum) has no
// band; the corners need both sides. Tested in the order left, right,
// bottom, top, then bottom-left, bottom-right, top-left, top-right, a later
// match replacing an earlier one. A point on no band is the caption when the
// window itself (no child) lies under it.
int windowHitTest(const QPoint& point, const QRect& window, const QSize& minimum,
    const QSize& maximum, bool maximised, bool windowUnderPoint);

// The edges a band resizes (none for the caption or the content).
Qt::Edges edgesForHit(int hit);
// The cursor over a band; Qt::ArrowCursor elsewhere.
Qt::CursorShape cursorForHit(int hit);

// The geometry after dragging `edges` of `start` by `delta` (no edges:
// moving it), each size kept within the limits; the edge that does not move
// stays where it was.
QRect draggedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta,
    const QSize& minimum, const QSize& maximum);

} // namespace reelkit::platform
