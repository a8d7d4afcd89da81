/*
 * Starts a stroke with its kind and pen, without points.
 */
#include "widgets/controls/paintpath.h"

PaintPath::PaintPath(PaintType type, float penWidth, const QColor& color, QObject* parent)
    : QObject(parent)
    , m_type(type)
    , m_penWidth(penWidth)
    , m_color(color)
{ }
