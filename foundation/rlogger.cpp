#include "foundation/rlogger.h"

#include "foundation/folders.h"
#include "foundation/logline_p.h"
#include "platform/localclock.h"

#include <QDate>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QThread>

QString RLogger::logFile;
QString RLogger::subFolder;
QFile RLogger::logFileObj;
std::shared_ptr<RLogger> RLogger::singleTong;

namespace {

// Guards logFileObj for every write, open and close.
QMutex g_logMutex;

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
    RLogger::logFileObj.flush();
    RLogger::logFileObj.close();
}

// Lines are text in the locale's codec (UTF-8 once the application object
// has set it up), one per line; the file is open in text mode, so the end of
// line is the platform's. Encoding is done by the caller, outside the lock.
QByteArray encodeLine(const QString& line)
{
    QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(line);
    bytes += '\n';
    return bytes;
}

void writeLineUnlocked(const QByteArray& bytes)
{
    if (!RLogger::logFileObj.isOpen())
        return;
    RLogger::logFileObj.write(bytes);
    RLogger::logFileObj.flush();
}

// The local time as "yyyy-MM-dd HH:mm:ss.zzz". QDateTime's local time reads
// the time zone again on every call, which would be most of a line's cost.
QString timestampNow()
{
    const reelkit::platform::LocalClockReading now = reelkit::platform::localClockNow();
    QChar text[23];
    auto put = [&text](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = QLatin1Char(char('0' + value % 10));
    };
    put(0, qBound(0, now.year, 9999), 4);
    text[4] = QLatin1Char('-');
    put(5, now.month, 2);
    text[7] = QLatin1Char('-');
    put(8, now.day, 2);
    text[10] = QLatin1Char(' ');
    put(11, now.hour, 2);
    text[13] = QLatin1Char(':');
    put(14, now.minute, 2);
    text[16] = QLatin1Char(':');
    put(17, now.second, 2);
    text[19] = QLatin1Char('.');
    put(20, now.millisecond, 3);
    return QString(text, 23);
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
    logFileObj.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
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
    const QByteArray bytes = encodeLine(text);
    LogLock lock;
    writeLineUnlocked(bytes);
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
    const QString line = reelkit::formatLogLine(timestampNow(), type,
        quint64(quintptr(QThread::currentThreadId())), QString::fromLatin1(context.file),
        QString::fromLatin1(context.function), context.line, message);
    const QByteArray bytes = encodeLine(line);
    LogLock lock;
    writeLineUnlocked(bytes);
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
