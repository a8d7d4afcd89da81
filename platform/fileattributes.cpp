/*
 * Accepts a path and reports success without touching the file system.
 */
#include "platform/fileattributes.h"

namespace reelkit::platform {

bool setHiddenAttribute(const QString&)
{
    return true;
}

} // namespace reelkit::platform
