#pragma once

#include <QString>

namespace reelkit::platform {

// Marks a folder hidden in the file manager. This OS hides by a leading dot
// in the name, which would change the caller's path, so it does nothing here
// and reports success.
bool setHiddenAttribute(const QString& path);

} // namespace reelkit::platform
