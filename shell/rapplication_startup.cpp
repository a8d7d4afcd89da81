#include "shell/rapplication.h"

#include "foundation/rlogger.h"
#include "net/rga4tracker.h"

#include <QDebug>

void RApplication::setup_log(const QString& name)
{
    if (!name.isEmpty())
        m_logName = name;
    RLogger::subFolder = name;
    const QString explicitFile = m_parameters.value(QStringLiteral("--log-file"));
    if (!explicitFile.isEmpty())
        RLogger::logFile = explicitFile;
    else
        getLogFile(name);
    qInstallMessageHandler(logMethod);
    startLog(name);
}

void RApplication::cleanResource()
{
    qInfo() << "Unload Log,Exception Handler.....";
    qInstallMessageHandler(nullptr);
    GA4()->stopTracker();
    closeLog();
    qInfo() << "Clean App Resouce...";
    releaseStores();
}
