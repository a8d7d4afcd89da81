/*
 * Locates the media tools, the sample clip and the cache folders, and supplies the graphics
 * adapters for choosing an encoder. With an RApplication its settings and adapter list are used;
 * without one, separate settings and a fresh adapter reading take their place.
 */
#include "media/toolenvironment_p.h"

#include "foundation/folders.h"
#include "foundation/rsettings.h"
#include "media/encodercaches_p.h"
#include "platform/toolname.h"
#include "shell/rapplication.h"

#include <QCoreApplication>
#include <QThread>

namespace reelkit {

namespace {

RApplication* application()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

// Settings of their own for a host that runs the tools without the
// library's application object; made once and kept for the process.
RSettings* standaloneSettings()
{
    // A local static is initialised once even when several threads arrive together, and the config
    // is loaded before any of them gets the pointer.
    static RSettings* const settings = [] {
        auto* made = new RSettings;
        made->loadConfig(QString());
        return made;
    }();
    return settings;
}

} // namespace

QString ffmpegToolPath()
{
    return platform::toolFilePath(appDir(), QStringLiteral("ffmpeg.exe"));
}

QString ffprobeToolPath()
{
    return platform::toolFilePath(appDir(), QStringLiteral("ffprobe.exe"));
}

QString sampleClipPath()
{
    return appDir() + QStringLiteral("AppData/sample/videos/Countdown1.mp4");
}

QString mediaCacheSubdir(const QString& name)
{
    RApplication* app = application();
    RSettings* settings = app ? app->get_app_settings() : standaloneSettings();
    return settings->get_cache_subdir(name);
}

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QStringList adaptersForEncoderChoice()
{
    RApplication* app = application();
    // Off the application's thread the adapters are read afresh, so the shared list is neither
    // read nor filled there.
    if (!app || !onApplicationThread())
        return readGraphicsAdapters();
    if (app->graphic_card_list.isEmpty())
        app->loadGraphicCardList();
    return app->graphic_card_list;
}

// Call this on the application's thread before handing work to a pool. On false, adapters is left
// untouched.
bool prepareForPoolJob(QStringList& adapters)
{
    RApplication* app = application();
    if (!app || !onApplicationThread())
        return false;
    app->get_app_settings();
    adapters = adaptersForEncoderChoice();
    return true;
}

} // namespace reelkit
