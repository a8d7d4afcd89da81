#pragma once

#include <QPoint>
#include <QStringList>

// Real input through the X server, for the cases a suite's xvfb run makes
// (REQUIRE_X11()): xdotool moves the pointer, clicks and types as a user does.

// Runs one xdotool command line to its end; false (with a warning naming the
// arguments) when it fails.
bool xdotool(const QStringList& arguments);

// A left click at a global position. "mousemove --sync" waits until the
// pointer has moved, which never happens when it is there already (about
// 15 s lost), so the move is left out then.
bool xclick(const QPoint& global);
