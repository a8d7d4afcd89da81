#pragma once

#include <QSize>

namespace reelkit {

// The size a main window asks for on a screen, from its design size.
struct MainWindowSize
{
    QSize target; // the size it takes (the fixed size when fixed)
    QSize minimum; // its minimum when not fixed: the capped design size, unscaled
};

// The height is capped at 680 on screens up to 800 high, at 85 % up to 1080,
// else at 80 %, and leaves room for a task bar (45 at the UI scale); the
// width at 70 % on screens over 1400 wide, else at 90 %, and one as wide as
// the screen leaves 20 (at the scale). The capped size is then scaled and
// kept within 90 % of the screen. Sizes are truncated.
MainWindowSize mainWindowSize(const QSize& screen, double scale, int width, int height);

} // namespace reelkit
