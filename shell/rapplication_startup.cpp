/*
 * Prepares Qt and the process before the application object exists, then finishes the set-up once
 * it does. PrepareApp comes first and ExitApp last, sharing the work queue module handle. In
 * between, setup_log directs messages to the log, and loadLibary adds plug-in folders, sets the
 * application name and starts the download library. setup_log reads the switch map, which the
 * constructor has filled by then.
 */
#include "shell/rapplication.h"

#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "net/skein/skein.h"
#include "platform/dynamicmodule.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QTextCodec>

namespace {

// The real-time work queue module loaded by PrepareApp, released by ExitApp.
reelkit::platform::ModuleHandle g_workQueueModule = nullptr;

const char* const kWorkQueueModule = "RTWorkQ.dll";

// Plug-in folders are always taken from the application folder: a folder
// relative to the working directory could hold plug-ins the install does not
// control.
void addAppLibraryPath(const QString& relative)
{
    QCoreApplication::addLibraryPath(QDir::cleanPath(appDir() + relative));
}

} // namespace

void PrepareApp()
{
    // Qt puts each added path at the front of its list, so the folder added last is searched
    // first.
    addAppLibraryPath(QStringLiteral("."));
    addAppLibraryPath(QStringLiteral("plugins"));
    addAppLibraryPath(QStringLiteral("plugins/imageformats"));

    // Qt reads several of these attributes, and the rounding policy below, while the application
    // object is being constructed; set later they have no effect.
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    if (isHDScale())
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    // Scale factors round up only from .75: 150% gives 1 and 175% gives 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);

    // A second call must not load the module again, since one ExitApp releases it just once.
    if (g_workQueueModule)
        return;
    g_workQueueModule = reelkit::platform::loadModule(kWorkQueueModule);
    if (auto startup = reelkit::platform::moduleFunction(g_workQueueModule, "RtwqStartup")) {
        startup();
        qInfo() << "Setup RtwqStartup";
    }
}

void ExitApp()
{
    if (!g_workQueueModule)
        return;
    // The shutdown function lives in the module, so it has to run before the unload.
    if (auto shutdown = reelkit::platform::moduleFunction(g_workQueueModule, "RtwqShutdown"))
        shutdown();
    reelkit::platform::unloadModule(g_workQueueModule);
    g_workQueueModule = nullptr;
    qInfo() << "Free RtwqShutdown";
}

void RApplication::setApplicationName(const QString& name)
{
    // Kept as well as passed on, because loadLibary sets the application name again from this
    // member.
    m_appName = name;
    QCoreApplication::setApplicationName(name);
}

void RApplication::loadLibary()
{
    addAppLibraryPath(QStringLiteral("plugins"));
    addAppLibraryPath(QStringLiteral("plugins/imageformats"));
    const QStringList entries
        = QDir(appDir() + QStringLiteral("plugins")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Each subfolder name is registered twice, under "plugins" and directly under the
        // application folder. Qt ignores paths that do not exist.
        addAppLibraryPath(QStringLiteral("plugins/") + entry);
        addAppLibraryPath(entry);
    }

    // The name goes in before createAppFolder, because Qt builds AppDataLocation from it.
    QCoreApplication::setApplicationName(m_appName);
    // Doubles the current values, so a second loadLibary call would double them again: a distance
    // of 10 becomes 20, then 40.
    QApplication::setStartDragDistance(QApplication::startDragDistance() * 2);
    QApplication::setStartDragTime(QApplication::startDragTime() * 2);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    createAppFolder();
    skein2::Skein::GlobalInit();
}

void RApplication::createAppFolder()
{
    qInfo() << "Create MyDoc:" << getDocFolder(QString());
    qInfo() << "Create AppData:" << getAppDataFolder(QString());
    qInfo() << "DocPath:" << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            << "AppData:" << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qInfo() << "APP:DPI" << DPIRatio() << DPIRatioX();
    qInfo() << "Supported formats:" << QImageReader::supportedImageFormats();
    qInfo() << "Para:" << m_arguments;
}

void RApplication::setup_log(const QString& name)
{
    if (!name.isEmpty())
        m_logName = name;
    RLogger::subFolder = name;
    const QString key = QStringLiteral("--log-file");
    // The command-line map stores a bare switch as its own value, so
    // "--log-file PATH" (without "=") leaves "--log-file" here: that is no
    // path, and neither is a blank one.
    const QString explicitFile = m_parameters.value(key);
    const bool usable = !explicitFile.isEmpty() && explicitFile != key;
    if (usable)
        RLogger::logFile = explicitFile;
    else
        getLogFile(name);
    // The log file is settled before the handler goes in. cleanResource later restores Qt's own
    // handler.
    qInstallMessageHandler(logMethod);
    startLog(name);
    // Warns only now, so that the message itself passes through the installed handler.
    if (m_parameters.contains(key) && !usable)
        qWarning().noquote() << "The switch --log-file has no path; write it as --log-file=PATH."
                             << "Logging to" << RLogger::logFile;
}

void RApplication::set_log_folder(const QString& name)
{
    m_logName = name;
}
