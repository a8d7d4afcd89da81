#pragma once

#include <QString>

namespace reelkit::platform {

// Gives the file at `from` the name `to` in one step, replacing whatever `to`
// names (a file, a symbolic link) even when it is read-only, so that `to`
// never goes missing in between. Both must lie on the same volume. On failure
// false, with the system's reason in error.
bool replaceFile(const QString& from, const QString& to, QString* error);

} // namespace reelkit::platform
