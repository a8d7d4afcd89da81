#include "foundation/shellutils.h"

#include "platform/desktopshell.h"
#include "platform/powercontrol.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

void OpenUrl(const QString& url)
{
    const QUrl target(url, QUrl::TolerantMode);
    if (QDesktopServices::openUrl(target))
        return;
    // Without a desktop integration (offscreen, minimal sessions) Qt gives
    // up; the desktop's own opener may still be there.
    reelkit::platform::openWithDesktop(target.isLocalFile() ? target.toLocalFile() : url);
}

void ShowInFolder(const QString& path)
{
    reelkit::platform::showInFileManager(reelkit::platform::showRequestFor(path));
}

bool OSShutdown()
{
    return reelkit::platform::requestPowerOff(reelkit::platform::systemBusAddress());
}

void sleepNoBlock(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
