/*
 * Maps Qt's name for a CPU architecture to a small integer, comparing the names exactly.
 */
#include "platform/hostarchitecture.h"

#include <QSysInfo>

namespace reelkit::platform {

int architectureCodeFor(const QString& cpuArchitecture)
{
    if (cpuArchitecture == QLatin1String("i386"))
        return 0;
    if (cpuArchitecture == QLatin1String("x86_64"))
        return 1;
    if (cpuArchitecture == QLatin1String("ia64"))
        return 2;
    if (cpuArchitecture == QLatin1String("arm"))
        return 3;
    return 4;
}

int hostArchitectureCode()
{
    // This asks for the CPU in use, not the build's target: a 32-bit x86 build may get 1.
    return architectureCodeFor(QSysInfo::currentCpuArchitecture());
}

} // namespace reelkit::platform
