#pragma once

#include <QString>

namespace reelkit::platform {

// Clears the read-only attribute that would keep a file from being removed.
// Removing a file here needs write permission on its folder, not on the file,
// so there is nothing to clear: it does nothing and reports success, and never
// touches the mode of the file (or of a symbolic link's target).
bool clearReadOnlyAttribute(const QString& path);

} // namespace reelkit::platform
