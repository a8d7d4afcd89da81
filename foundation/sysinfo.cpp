/*
 * Answers questions about the host, mostly by forwarding them to the platform layer. Nothing is
 * cached here, so a repeated call asks again.
 */
#include "foundation/sysinfo.h"

#include "foundation/graphiccards_p.h"
#include "foundation/hardwareaddress_p.h"
#include "platform/cpuinfo.h"
#include "platform/memorystatus.h"
#include "platform/networkinterfaces.h"
#include "platform/windowsversion.h"

bool isWin7()
{
    return reelkit::platform::isWindows7OrLower();
}

bool isWin8()
{
    // An upper bound, not an exact match: Windows 7 passes too, so a caller telling the two apart
    // needs isWin7 first.
    return reelkit::platform::isWindows8OrLower();
}

bool isWin10(bool fromWindows8)
{
    if (fromWindows8)
        return reelkit::platform::isWindows8OrLater();
    // Windows 10 or later: later than 8.1 and not 8 or lower.
    return !reelkit::platform::isWindows8OrLower();
}

bool isWindows11OrGreater()
{
    return reelkit::platform::isWindows11OrLater();
}

qint64 getFreeMemory()
{
    return reelkit::platform::memoryStatus().availableBytes;
}

unsigned int GetCPUNumber()
{
    return 3;
}

QString GetMacAddress()
{
    return reelkit::pickHardwareAddress(reelkit::platform::networkInterfaces());
}

QString getCPUDetails()
{
    const reelkit::platform::CpuDescription cpu = reelkit::platform::cpuDescription();
    // The labels stay even without data: two empty parts give "CPU ID: ,CPU Name:".
    return QStringLiteral("CPU ID:") + cpu.identifier + QStringLiteral(" ,")
        + QStringLiteral("CPU Name:") + cpu.name;
}

QStringList getGraphicCardInfo()
{
    // pci.ids is the public table of PCI vendor and device names.
    return reelkit::describeGraphicCards(
        QStringLiteral("/sys/bus/pci/devices"), QStringLiteral("/usr/share/misc/pci.ids"));
}
