#pragma once

#include "reelkit_export.h"

#include <QString>

// Whether NVIDIA's encoder library is usable on this machine.
namespace reelkit {

// 1 when the library loads, has its two entry points and reports its
// version; 0 otherwise. A library that is missing or lacks an entry point is
// probed again on the next call; one that reports a failure is not.
int probeNvencApi();

// For tests: the library to load in place of the system's one (a full path
// loads that file); empty restores the system's name.
REELKIT_AUTOTEST_EXPORT void setNvencLibraryForTests(const QString& library);

} // namespace reelkit
