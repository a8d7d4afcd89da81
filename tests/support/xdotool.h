#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWindow>

// Real input through the X server, for the cases a suite's xvfb run makes
// (REQUIRE_X11()): xdotool moves the pointer, clicks and types as a user does.

// Runs one xdotool command line to its end; false (with a warning naming the
// arguments) when it fails.
bool xdotool(const QStringList& arguments);

// A left click at a global position. "mousemove --sync" waits until the
// pointer has moved, which never happens when it is there already (about
// 15 s lost), so the move is left out then.
bool xclick(const QPoint& global);

// Moves the pointer to a global position (without waiting for it).
bool xpointerTo(const QPoint& global);

// Lets what the X server sends after a command arrive and Qt handle it.
void settleX();

// A drag with the left button from one global point to another in `steps`
// equal moves, letting each arrive before the next.
bool xdrag(const QPoint& from, const QPoint& to, int steps = 10);

// The window's place and size as the X server has them (xwininfo); an
// empty rectangle when it cannot tell.
QRect xwininfoGeometry(WId window);
