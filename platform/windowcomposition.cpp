/*
 * Ignores the windows and settings passed in; no window counts as excluded.
 */
#include "platform/windowcomposition.h"

namespace reelkit::platform {

bool windowExcludedFromCapture(QWindow*)
{
    return false;
}

void includeWindowInCapture(QWindow*) { }

void setBlurBehind(QWindow*, bool) { }

void setCornerPreference(QWindow*, int) { }

} // namespace reelkit::platform
