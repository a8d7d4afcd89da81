#pragma once

class QWindow;

namespace reelkit::platform {

// What the desktop compositor of Windows does for a window: keep it out of
// screen captures, blur what lies behind it, round its corners (Windows 11).
// This system's compositors offer none of them to an application, so these
// are no-ops: no window is ever kept out of a capture, and a window's
// rounding is its own mask or translucent background.

// Whether the window is kept out of screen captures: never here.
bool windowExcludedFromCapture(QWindow* window);
// Lets captures see the window again: nothing to do here.
void includeWindowInCapture(QWindow* window);
// Blur behind the window, on or off: no effect here.
void setBlurBehind(QWindow* window, bool enable);
// The compositor's corner preference (1 square, 2 round): no effect here.
void setCornerPreference(QWindow* window, int preference);

} // namespace reelkit::platform
