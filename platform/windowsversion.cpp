/*
 * Gives fixed answers that agree with each other: at least 8, but below 11.
 */
#include "platform/windowsversion.h"

namespace reelkit::platform {

bool isWindows7OrLower()
{
    return false;
}

bool isWindows8OrLower()
{
    return false;
}

bool isWindows8OrLater()
{
    return true;
}

bool isWindows11OrLater()
{
    return false;
}

} // namespace reelkit::platform
