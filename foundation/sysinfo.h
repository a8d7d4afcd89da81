#pragma once

#include "reelkit_export.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the library knows of the machine it runs on. None of these throws.

// Windows version tests. On other systems they answer as a current
// Windows 10, so the code paths for current versions are the ones taken.
REELKIT_EXPORT bool isWin7();
REELKIT_EXPORT bool isWin8();
// With the flag: Windows 8 or later; without: Windows 10 or later.
REELKIT_EXPORT bool isWin10(bool fromWindows8 = false);
REELKIT_EXPORT bool isWindows11OrGreater();

// Available physical memory in bytes (-1 when unknown).
REELKIT_EXPORT qint64 getFreeMemory();
// A fixed 3; no query is made.
REELKIT_EXPORT unsigned int GetCPUNumber();

// "CPU ID:" + the first processor's identifier + " ," + "CPU Name:" + its
// name; a part the system does not give is empty.
REELKIT_EXPORT QString getCPUDetails();

// A text that stands for this machine's hardware: the address of its first
// physical network adapter (loopback, virtual-machine adapters and all-zero
// addresses are passed over), else of another adapter, else a random text.
REELKIT_EXPORT QString GetMacAddress();

// The descriptions of the graphics adapters, in bus order; each adapter's
// figures are logged. Empty when the adapters cannot be listed.
REELKIT_EXPORT QStringList getGraphicCardInfo();
