/*
 * Chooses the corner of a balloon tip that carries the arrow, then derives position and outline
 * from that choice. placeBalloon() asks balloonSide() first; its two flags select the coordinates,
 * the body's margins and one of four arrow branches. The outline runs clockwise from the top left,
 * which sets the order of the arrow's points.
 */
#include "shell/balloonplacement_p.h"

#include <QtGlobal>

BalloonSide balloonSide(const QPoint& pos, const QSize& sizeHint, const QRect& screen)
{
    BalloonSide side;
    side.arrowAtTop = pos.y() - screen.top() + sizeHint.height() + kBalloonArrow < screen.height();
    // A left-hand balloon starts one arrow length before the point, so only the width less 18 lies
    // to its right.
    side.arrowAtLeft = pos.x() - screen.left() + sizeHint.width() - kBalloonArrow < screen.width();
    return side;
}

BalloonShape placeBalloon(const QPoint& pos, const QSize& sizeHint, const QSize& size,
    const QRect& screen, bool showArrow)
{
    const int ah = kBalloonArrow;
    const int ao = kBalloonArrow;
    const int aw = kBalloonArrow;
    BalloonShape shape;
    shape.side = balloonSide(pos, sizeHint, screen);
    const bool top = shape.side.arrowAtTop;
    const bool left = shape.side.arrowAtLeft;

    const int leftX = qMax(pos.x() - ao, screen.left() + 2);
    const int rightX = qMin(pos.x() - size.width() + ao, screen.right() - size.width() - 2);
    const int x = left ? leftX : rightX;
    const int y = top ? pos.y() : pos.y() - size.height();
    shape.topLeft = QPoint(x, y);

    const int ml = 0;
    const int mr = size.width() - 1;
    // The arrow's side gives up 18 pixels, even with the arrow hidden: at height 100 the body
    // spans 18 to 99 or 0 to 81.
    const int mt = top ? ah : 0;
    const int mb = top ? size.height() - 1 : size.height() - ah - 1;
    QPainterPath& path = shape.outline;
    path.moveTo(ml, mt);
    if (top && left && showArrow) {
        path.lineTo(ao, mt);
        path.lineTo(ao, mt - ah);
        path.lineTo(ao + aw, mt);
    } else if (top && !left && showArrow) {
        path.lineTo(mr - ao - aw, mt);
        path.lineTo(mr - ao, mt - ah);
        path.lineTo(mr - ao, mt);
    }
    path.lineTo(mr, mt);
    path.lineTo(mr, mb);
    if (!top && !left && showArrow) {
        path.lineTo(mr - ao, mb);
        path.lineTo(mr - ao, mb + ah);
        path.lineTo(mr - ao - aw, mb);
    } else if (!top && left && showArrow) {
        path.lineTo(ao + aw, mb);
        path.lineTo(ao, mb + ah);
        path.lineTo(ao, mb);
    }
    path.lineTo(ml, mb);
    path.lineTo(ml, mt);
    return shape;
}
