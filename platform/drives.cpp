/*
 * Reports no drives; callers must accept an empty list.
 */
#include "platform/drives.h"

namespace reelkit::platform {

QList<DriveInfo> listDrives()
{
    return {};
}

} // namespace reelkit::platform
