#pragma once

#include <QPainterPath>
#include <QRectF>

namespace reelkit {

// The outline of a rectangle with four corner radii (top-left, top-right,
// bottom-right, bottom-left): the plain rectangle when none is positive, a
// rounded rectangle when all are equal, otherwise each radius limited to
// half the smaller side and a corner of radius 0 left square.
QPainterPath roundedPath(
    const QRectF& rect, int topLeft, int topRight, int bottomRight, int bottomLeft);

} // namespace reelkit
