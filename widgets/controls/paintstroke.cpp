/*
 * Computes an arrow head's corners and paints a stroke. drawStroke() takes the head the stroke
 * already holds, not calling arrowHead(), and leaves its own pen set on the painter.
 */
#include "widgets/controls/paintstroke_p.h"

#include "widgets/controls/paintpath.h"

#include <QLineF>
#include <QPainter>
#include <QRect>

namespace reelkit {

QPolygonF arrowHead(const QPointF& first, const QPointF& last, double scale)
{
    const QPointF delta = last - first;
    const double length = QLineF(first, last).length();
    // A closed stroke would give NaN corners that silently draw nothing.
    if (!(length > 0))
        return QPolygonF();
    const QPointF d = delta / length;
    const QPointF n(d.y(), -d.x());
    // From (0, 0) to (10, 0) at scale 1 the tip is (30, 0) and the base runs from (10, -6) to (10,
    // 6).
    return QPolygonF(
        QVector<QPointF> { last + 20 * scale * d, last + 6 * scale * n, last - 6 * scale * n });
}

void drawStroke(QPainter& painter, const PaintPath& stroke)
{
    const QPolygonF points = stroke.points();
    if (points.isEmpty())
        return;
    const QPolygonF head = stroke.arrowHead();
    QPen pen(stroke.color());
    pen.setWidthF(stroke.penWidth());
    if (!head.isEmpty())
        pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);

    const QPointF first = points.first();
    const QPointF end = stroke.endPoint();
    const QRect box(
        int(first.x()), int(first.y()), int(end.x() - first.x()), int(end.y() - first.y()));
    // An end point still at (0, 0) counts as not dragged, and the stroke falls through to its
    // polyline.
    if (stroke.type() == PaintType::Rectangle && !end.isNull()) {
        painter.drawRect(box);
    } else if (stroke.type() == PaintType::Ellipse && !end.isNull()) {
        // Arc angles count sixteenths of a degree, so this is a full turn, left unfilled whatever
        // the brush.
        painter.drawArc(box, 0, 360 * 16);
    } else {
        painter.drawPolyline(points);
        if (head.size() > 2) {
            const QBrush previous = painter.brush();
            painter.setBrush(stroke.color());
            painter.drawPolygon(head, Qt::OddEvenFill);
            painter.setBrush(previous);
        }
    }
}

} // namespace reelkit
