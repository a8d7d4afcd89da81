#pragma once

#include <QPointF>
#include <QPolygonF>

class PaintPath;
class QPainter;

// How an RPainterWidget's strokes look, apart from the widget: the overlay
// draws with these, and so can a test that redraws everything from scratch.
namespace reelkit {

// The arrow head at `last` for a stroke that started at `first`: the
// triangle last + 20s x d, last + 6s x n, last - 6s x n, with d the unit
// vector from first to last, n = (d.y, -d.x) and s the UI scale. Empty when
// the two points meet: there is no direction to point in.
QPolygonF arrowHead(const QPointF& first, const QPointF& last, double scale);

// Draws one stroke in its own pen (a mitre join when it has an arrow head):
// a box or ellipse stroke with an end point as its box, anything else as the
// polyline of its points, with the head filled in the stroke's colour. A
// stroke without points draws nothing. The painter's brush is kept.
void drawStroke(QPainter& painter, const PaintPath& stroke);

} // namespace reelkit
