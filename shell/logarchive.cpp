/*
 * Zips the log folder between closing the log and starting it again, with an outside tool if one
 * is found and the library's own code otherwise.
 */
#include "shell/logarchive_p.h"

#include "foundation/folders.h"
#include "foundation/processfunctions.h"
#include "foundation/randomids.h"
#include "foundation/rlogger.h"
#include "foundation/rzipfolder.h"
#include "foundation/shellutils.h"
#include "platform/toolname.h"

#include <QDebug>
#include <QFileInfo>

namespace reelkit {

QString zipToolPath()
{
    return appDir() + platform::toolFileName(QStringLiteral("zip.exe"));
}

QString packLogs()
{
    const QString logs = getAppDataFolder(QStringLiteral("logs"));
    const QString zip = getAppDataFolder(QStringLiteral("send_log")) + QStringLiteral("send_me_")
        + Rand(false) + QStringLiteral(".zip");
    // Must be read before closeLog, after which the file no longer tells whether logging was on.
    const bool logging = RLogger::logFileObj.isOpen();
    closeLog();
    const QString tool = zipToolPath();
    if (QFileInfo(tool).isFile())
        OpenSubProcess(tool, { QStringLiteral("-r"), zip, logs }, true);
    else
        RZipFolder::compressFolder(logs, zip);
    ShowInFolder(zip);
    // The path is fixed for the process, so this reopens the same file.
    if (logging)
        startLog(RLogger::subFolder);
    // Comes after the restart so that it can reach the reopened log; the archive does not contain
    // it.
    qInfo() << "Send log:" << zip;
    return zip;
}

} // namespace reelkit
