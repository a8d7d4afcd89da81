#pragma once

class QWidget;

namespace reelkit::platform {

// Whether the mouse passes through the widget's top-level window to what
// lies below it, while the window stays on show. On Windows a translucent
// window already lets clicks through where it is fully transparent, so
// nothing is done there; on X11 a window takes input whatever its alpha, so
// its input region is emptied (and given back with false). Acts only on a
// window that exists: call it again once the window is shown, and after it
// has been re-created.
void setInputTransparent(QWidget* widget, bool on);

} // namespace reelkit::platform
