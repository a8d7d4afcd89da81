/*
 * Reports success for every path without looking at the file.
 */
#include "platform/readonlyattribute.h"

namespace reelkit::platform {

bool clearReadOnlyAttribute(const QString& path)
{
    Q_UNUSED(path)
    return true;
}

} // namespace reelkit::platform
