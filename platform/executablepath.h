#pragma once

#include <QString>

namespace reelkit::platform {

// The absolute folder of the running executable, with forward slashes and no
// trailing separator; usable before any QCoreApplication exists.
QString executableDirectory();

} // namespace reelkit::platform
