/*
 * Answers false for every title without searching for a window.
 */
#include "platform/windowactivation.h"

namespace reelkit::platform {

bool activateWindowByTitle(const QString& title)
{
    Q_UNUSED(title)
    return false;
}

} // namespace reelkit::platform
