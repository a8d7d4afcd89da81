#pragma once

#include "shell/rresizewndagent.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of RResizeWndAgent, kept apart from the window so every
// case can be checked with made-up rectangles.
namespace reelkit {

// The part of the window rectangle `r` under `p`: the corners first, then
// the left and right bands, then the bottom and top ones. The bands are
// `leftTop` pixels wide along the left and top and `rightBottom` along the
// right and bottom, and end before Qt's inclusive right() and bottom(), so
// the last column and row of the window belong to no band.
RT windowPartAt(const QPoint& p, const QRect& r, int leftTop, int rightBottom);

// One step of a resize drag.
struct WindowResize
{
    QSize size;
    // The window's new top-left; (0, 0) means it stays where it is.
    QPoint pos;
};

// The size and position for the pointer at `global` while `part` is dragged
// since the press at `press`, from a window of `startSize` at `startPos`.
// With a ratio (active above 0.001) an edge drag gives the other side by the
// ratio and a corner drag keeps the ratio; the corner opposite the dragged
// one stays in place (for the left and top edges the window's edge goes to
// the pointer).
WindowResize windowResize(RT part, const QPoint& global, const QPoint& press,
    const QSize& startSize, const QPoint& startPos, float ratio);

// Where a window of `size` goes for a wanted top-left: not at a negative
// position, and with its right and bottom edges short of the limits.
QPoint windowPosition(const QPoint& wanted, const QSize& size, int rightLimit, int bottomLimit);

} // namespace reelkit
