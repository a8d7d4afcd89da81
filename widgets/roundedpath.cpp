/*
 * Builds the outline as a plain rectangle, as Qt's rounded rectangle, or, for unequal radii, as a
 * clockwise path from the top-left with a line and an arc for each corner.
 */
#include "widgets/roundedpath_p.h"

#include <QtGlobal>

namespace reelkit {

QPainterPath roundedPath(
    const QRectF& rect, int topLeft, int topRight, int bottomRight, int bottomLeft)
{
    QPainterPath path;
    if (topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0) {
        path.addRect(rect);
        return path;
    }
    if (topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft) {
        path.addRoundedRect(rect, topLeft, topLeft, Qt::AbsoluteSize);
        return path;
    }
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    // Keeps neighbouring arcs from overlapping: in a 100 by 20 rectangle a radius of 15 becomes
    // 10, and a negative one 0.
    const qreal half = qMin(w, h) / 2;
    const qreal tl = qBound<qreal>(0, topLeft, half);
    const qreal tr = qBound<qreal>(0, topRight, half);
    const qreal br = qBound<qreal>(0, bottomRight, half);
    const qreal bl = qBound<qreal>(0, bottomLeft, half);

    path.moveTo(x + tl, y);
    path.lineTo(x + w - tr, y);
    // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
    // clockwise from the top to the right side.
    if (tr > 0)
        path.arcTo(QRectF(x + w - 2 * tr, y, 2 * tr, 2 * tr), 90, -90);
    path.lineTo(x + w, y + h - br);
    if (br > 0)
        path.arcTo(QRectF(x + w - 2 * br, y + h - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(x + bl, y + h);
    if (bl > 0)
        path.arcTo(QRectF(x, y + h - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(x, y + tl);
    if (tl > 0)
        path.arcTo(QRectF(x, y, 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace reelkit
