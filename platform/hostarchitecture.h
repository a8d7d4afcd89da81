#pragma once

#include <QString>

namespace reelkit::platform {

// The processor architecture as a code: 0 x86, 1 x86-64, 2 Itanium, 3 ARM
// (32-bit), 4 anything else (64-bit ARM included).
int hostArchitectureCode();

// The code for one of QSysInfo's architecture names ("i386", "x86_64",
// "ia64", "arm", "arm64", ...).
int architectureCodeFor(const QString& cpuArchitecture);

} // namespace reelkit::platform
