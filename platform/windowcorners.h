#pragma once

#include <QtGlobal>

namespace reelkit::platform {

// Asks the window manager to round (or not) a window's corners: the
// corner-preference attribute of Windows 11's desktop window manager. No
// other system has the attribute, so this answers false there: the window's
// corners stay as its own painting makes them.
bool setWindowCornerPreference(quintptr windowId, int preference);

} // namespace reelkit::platform
