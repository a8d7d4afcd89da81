#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a balloon tip goes and what its outline is, worked out from the
// point it points at, its size and the screen that holds the point.

// The arrow's length and width, and its distance from the bubble's edge.
constexpr int kBalloonArrow = 18;

struct BalloonSide
{
    bool arrowAtTop = true;
    bool arrowAtLeft = true;
};

struct BalloonShape
{
    BalloonSide side;
    // The balloon's top-left corner on the screen.
    QPoint topLeft;
    // The bubble (and the arrow, when shown) in the balloon's coordinates.
    QPainterPath outline;
};

// The arrow points up unless the bubble, `sizeHint` high below the point,
// would run past the screen's bottom; it sits at the left unless the bubble
// would run past the screen's right edge. The screen's own rectangle
// counts, so a second screen beside the first is measured from its edges.
BalloonSide balloonSide(const QPoint& pos, const QSize& sizeHint, const QRect& screen);

// `sizeHint` is the balloon's size before the arrow's margins (it chooses
// the side), `size` its size with them, the size it is shown at: the
// balloon is moved by `size`, so the arrow's tip lands within a pixel of
// `pos` and the bubble stays on the screen (2 pixels off its left and right
// edges).
BalloonShape placeBalloon(const QPoint& pos, const QSize& sizeHint, const QSize& size,
    const QRect& screen, bool showArrow);
