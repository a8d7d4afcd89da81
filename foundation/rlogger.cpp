#include "foundation/rlogger.h"

#include "foundation/folders.h"
#include "foundation/logline_p.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>

QString RLogger::logFile;
QString RLogger::subFolder;
QFile RLogger::logFileObj;
std::shared_ptr<RLogger> RLogger::singleTong;

namespace {

// Guards logFileObj and the stream on it for every write, open and close.
QMutex g_logMutex;
QTextStream* g_logStream = nullptr;

// Set while this thread holds the log mutex. A message that Qt itself emits
// from inside a write, open or close (a file warning, say) would come back to
// the handler and wait for the mutex this thread already holds; it is dropped
// instead.
thread_local bool t_holdsLogMutex = false;

class LogLock
{
public:
    LogLock()
        : m_lock(&g_logMutex)
    {
        t_holdsLogMutex = true;
    }
    ~LogLock() { t_holdsLogMutex = false; }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    QMutexLocker m_lock;
};

void closeUnlocked()
{
    if (!RLogger::logFileObj.isOpen())
        return;
    if (g_logStream)
        g_logStream->flush();
    delete g_logStream;
    g_logStream = nullptr;
    RLogger::logFileObj.flush();
    RLogger::logFileObj.close();
}

void writeLineUnlocked(const QString& line)
{
    if (!RLogger::logFileObj.isOpen() || !g_logStream)
        return;
    *g_logStream << line << Qt::endl;
    RLogger::logFileObj.flush();
}

} // namespace

QString RLogger::getLogFile(const QString& sub)
{
    if (!logFile.isEmpty())
        return logFile;
    subFolder = sub;
    QString folder = getAppDataFolder(QStringLiteral("logs"));
    if (!subFolder.isEmpty())
        folder += subFolder;
    MakeDir(folder, true);
    logFile = QStringLiteral("%1/%2.log")
                      .arg(folder, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return logFile;
}

void RLogger::startLog(const QString& sub)
{
    // The path is computed before the lock is taken: making the folder may
    // log, and the handler takes the same lock.
    const QString path = getLogFile(sub);
    LogLock lock;
    closeUnlocked();
    logFileObj.setFileName(path);
    if (logFileObj.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        g_logStream = new QTextStream(&logFileObj);
}

void RLogger::stopLog()
{
    {
        LogLock lock;
        closeUnlocked();
    }
    qInfo() << "Stop Log.";
}

void RLogger::setLogInfo(const QString& text)
{
    LogLock lock;
    writeLineUnlocked(text);
}

RLogger* RLogger::instance_remove()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!singleTong)
        singleTong.reset(new RLogger);
    return singleTong.get();
}

void logMethod(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_holdsLogMutex)
        return;
    if (message.startsWith(QLatin1String("QWidget::"), Qt::CaseInsensitive))
        return;
    const QString line = reelkit::formatLogLine(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), type,
            quint64(quintptr(QThread::currentThreadId())), QString::fromLatin1(context.file),
            QString::fromLatin1(context.function), context.line, message);
    LogLock lock;
    writeLineUnlocked(line);
}

QString getLogFile(const QString& sub)
{
    return RLogger::getLogFile(sub);
}

void startLog(const QString& sub)
{
    if (sub.isEmpty() && !RLogger::subFolder.isEmpty())
        RLogger::startLog(RLogger::subFolder);
    else
        RLogger::startLog(sub);
}

void closeLog()
{
    RLogger::stopLog();
}

void resetLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("============================Clean============================\r\n");
    file.flush();
    file.close();
}
