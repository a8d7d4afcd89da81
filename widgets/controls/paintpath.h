#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QPolygonF>

class RPainterWidget;

// The kinds of stroke an RPainterWidget draws.
enum class PaintType : int
{
    // A free-hand polyline.
    Pen = 0,
    // The outline of the ellipse in the box from the first point to the end point.
    Ellipse = 1,
    // The box from the first point to the end point.
    Rectangle = 2,
    // A free-hand polyline with a filled head at its last point, pointing
    // away from its first point.
    Arrow = 3,
};
Q_DECLARE_METATYPE(PaintType)

// One stroke on an RPainterWidget, a child of the overlay: its kind, the
// points the mouse went through, the end point of a box, the arrow head, and
// the pen it was drawn with. The overlay fills it in while it is drawn;
// to others it is read-only, so what the overlay keeps of its finished
// strokes stays true to them.
class REELKIT_EXPORT PaintPath : public QObject
{
    Q_OBJECT

public:
    PaintPath(PaintType type, float penWidth, const QColor& color, QObject* parent = nullptr);

    PaintType type() const { return m_type; }
    // Empty, or the three corners of a filled triangle.
    QPolygonF arrowHead() const { return m_arrowHead; }
    QPolygonF points() const { return m_points; }
    // (0, 0) until a box stroke has been dragged.
    QPointF endPoint() const { return m_endPoint; }
    float penWidth() const { return m_penWidth; }
    QColor color() const { return m_color; }

private:
    friend class RPainterWidget;

    PaintType m_type;
    QPolygonF m_arrowHead;
    QPolygonF m_points;
    QPointF m_endPoint;
    float m_penWidth;
    QColor m_color;
};
