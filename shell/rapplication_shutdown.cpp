#include "shell/rapplication.h"

#include "foundation/dllglobal.h"
#include "foundation/rlogger.h"
#include "foundation/sysinfo.h"
#include "net/rga4tracker.h"
#include "net/skein/skein.h"
#include "net/skeindownloadregistry_p.h"
#include "shell/crashreporter_p.h"

#include <QDebug>
#include <QEvent>

void RApplication::cleanResource()
{
    qInfo() << "Unload Log,Exception Handler.....";
    qInstallMessageHandler(nullptr);
    reelkit::removeCrashFilter();
    GA4()->stopTracker();
    // Downloads still running would be inside libcurl when it is cleaned
    // up, and the task queue's pool waits for them when it goes.
    reelkit::stopRunningDownloadTasks();
    closeLog();
    if (isWin10(true))
        skein2::Skein::GlobalUnInit();
    qInfo() << "Clean App Resouce...";
    cleanProjectInfo();
    releaseServices();
    clearCache();
    DllGlobal::Clean();
    // The event loop has ended, so the deletions scheduled above would never
    // be delivered otherwise.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
