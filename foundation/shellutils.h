#pragma once

#include "reelkit_export.h"

#include <QString>

// Handing things to the desktop, and waiting without blocking.

// Opens a web address or a local file with the desktop's default handler.
REELKIT_EXPORT void OpenUrl(const QString& url);
// Shows an existing file selected in its folder, or opens a folder; for a
// missing path its parent folder, when that exists. "" does nothing.
REELKIT_EXPORT void ShowInFolder(const QString& path);
// Asks the system to power the machine off. Running applications are asked,
// not forced: the system may refuse, and then the result is false.
REELKIT_EXPORT bool OSShutdown();
// Waits ms milliseconds while the calling thread keeps dispatching its
// events (so handlers may run again meanwhile); returns at once for ms <= 0.
REELKIT_EXPORT void sleepNoBlock(int ms);
