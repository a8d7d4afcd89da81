/*
 * Refuses every corner request and leaves the window as it is.
 */
#include "platform/windowcorners.h"

namespace reelkit::platform {

bool setWindowCornerPreference(quintptr windowId, int preference)
{
    Q_UNUSED(windowId)
    Q_UNUSED(preference)
    return false;
}

} // namespace reelkit::platform
