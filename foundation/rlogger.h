#pragma once

#include "reelkit_export.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <memory>

// Turns Qt's message stream into one dated log file per process. The state is
// static; the handler `logMethod` formats each message as one line
//   "yyyy-MM-dd HH:mm:ss.zzz Level: 0x<thread> <file>-<function>-<line> <text>"
// and appends it, flushed at once, to the open log file.
class REELKIT_EXPORT RLogger
{
public:
    // The log file path. Once set (by the command line or the first
    // computation) it is returned ever after and the argument is ignored;
    // otherwise data folder + "logs/" + sub + "/" + today + ".log".
    static QString getLogFile(const QString& sub);
    // Closes the open file, if any, and opens the log file for appending.
    static void startLog(const QString& sub);
    // Flushes and closes the log file.
    static void stopLog();
    // Appends one raw line (no time or level) to the open log file.
    static void setLogInfo(const QString& text);
    // The process-wide logger object, made on first call.
    static RLogger* instance_remove();

    static QString logFile;
    static QString subFolder;
    static QFile logFileObj;
    static std::shared_ptr<RLogger> singleTong;

private:
    RLogger() = default;
};

// The message handler installed with qInstallMessageHandler.
REELKIT_EXPORT void logMethod(
    QtMsgType type, const QMessageLogContext& context, const QString& message);
REELKIT_EXPORT QString getLogFile(const QString& sub);
// Opens the log with `sub`, or with the stored sub-folder when `sub` is empty.
REELKIT_EXPORT void startLog(const QString& sub);
REELKIT_EXPORT void closeLog();
// Empties the file at `path` and writes the reset banner into it.
REELKIT_EXPORT void resetLog(const QString& path);
