#pragma once

#include <QString>

namespace reelkit::platform {

// Restores and brings to the front another program's top-level window with
// exactly this title. Qt reaches no other program's windows and the library
// takes no windowing-system dependency here, so this always answers false:
// no such window.
bool activateWindowByTitle(const QString& title);

} // namespace reelkit::platform
