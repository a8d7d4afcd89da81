#include "foundation/rlogger.h"

#include "foundation/folders.h"
#include "foundation/logline_p.h"
#include "platform/localclock.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QThread>

#include <cstring>

QString RLogger::logFile;
QString RLogger::subFolder;
QFile RLogger::logFileObj;
std::shared_ptr<RLogger> RLogger::singleTong;

namespace {

// Guards logFileObj for every write, open and close.
QMutex g_logMutex;

// What each thread keeps for logging (one thread-local record, so a line
// looks it up once):
// - holdsLogMutex: set while the thread holds the log mutex. A message that
//   Qt itself emits from inside a write, open or close (a file warning, say)
//   would come back to the handler and wait for the mutex this thread
//   already holds; it is dropped instead.
// - the calendar part of the time stamp of the second it last logged in.
struct ThreadLogState
{
    bool holdsLogMutex = false;
    qint64 second = -1;
    char text[19];
};
thread_local ThreadLogState t_state;

class LogLock
{
public:
    explicit LogLock(ThreadLogState& state = t_state)
        : m_lock(&g_logMutex)
        , m_state(state)
    {
        m_state.holdsLogMutex = true;
    }
    ~LogLock() { m_state.holdsLogMutex = false; }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    QMutexLocker m_lock;
    ThreadLogState& m_state;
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
bool localeIsUtf8()
{
    const QTextCodec* codec = QTextCodec::codecForLocale();
    return !codec || codec->mibEnum() == 106;
}

QByteArray encodeInLocale(const QString& text)
{
    QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(text);
    bytes += '\n';
    return bytes;
}

// One write per line, flushed at once: the file is opened unbuffered, so the
// bytes go to the system in the write itself and are not copied again.
void writeLineUnlocked(const char* data, qint64 size)
{
    if (!RLogger::logFileObj.isOpen())
        return;
    RLogger::logFileObj.write(data, size);
    RLogger::logFileObj.flush();
}

// The local time as "yyyy-MM-dd HH:mm:ss.zzz" into text[0..22]. The
// calendar part changes once a second, so each thread keeps the one of the
// second it last logged in and only puts the milliseconds in again.
void putDigits(char* at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

void timestampNow(char* text, ThreadLogState& state)
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms / 1000;
    if (second == state.second) {
        std::memcpy(text, state.text, 19);
        text[19] = '.';
        putDigits(text + 20, int(ms % 1000), 3);
        return;
    }
    // QDateTime's local time reads the time zone again on every call,
    // which would be most of a line's cost.
    const reelkit::platform::LocalClockReading now = reelkit::platform::localClockNow();
    putDigits(text, qBound(0, now.year, 9999), 4);
    text[4] = '-';
    putDigits(text + 5, now.month, 2);
    text[7] = '-';
    putDigits(text + 8, now.day, 2);
    text[10] = ' ';
    putDigits(text + 11, now.hour, 2);
    text[13] = ':';
    putDigits(text + 14, now.minute, 2);
    text[16] = ':';
    putDigits(text + 17, now.second, 2);
    text[19] = '.';
    putDigits(text + 20, now.millisecond, 3);
    // Kept only when the reading surely fell into that second.
    if (QDateTime::currentMSecsSinceEpoch() / 1000 == second) {
        state.second = second;
        std::memcpy(state.text, text, 19);
    }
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
    logFileObj.open(
        QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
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
    if (localeIsUtf8()) {
        const reelkit::LogLine line(text);
        if (line.failed())
            return;
        LogLock lock;
        writeLineUnlocked(line.data(), line.size());
    } else {
        const QByteArray bytes = encodeInLocale(text);
        LogLock lock;
        writeLineUnlocked(bytes.constData(), bytes.size());
    }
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
    ThreadLogState& state = t_state;
    if (state.holdsLogMutex)
        return;
    // Most messages are told apart by their first letter.
    if (!message.isEmpty()
        && (message.at(0) == QLatin1Char('q') || message.at(0) == QLatin1Char('Q'))
        && message.startsWith(QLatin1String("QWidget::"), Qt::CaseInsensitive))
        return;
    char stamp[23];
    timestampNow(stamp, state);
    reelkit::LogLineParts parts;
    parts.timestamp = stamp;
    parts.type = int(type);
    parts.threadId = quint64(quintptr(QThread::currentThreadId()));
    parts.file = context.file;
    parts.function = context.function;
    parts.line = context.line;
    parts.message = &message;
    if (localeIsUtf8()) {
        // Built on the stack: no allocation for a line of usual length.
        const reelkit::LogLine line(parts);
        if (line.failed())
            return;
        LogLock lock(state);
        writeLineUnlocked(line.data(), line.size());
    } else {
        const QByteArray bytes = encodeInLocale(reelkit::LogLine::text(parts));
        LogLock lock(state);
        writeLineUnlocked(bytes.constData(), bytes.size());
    }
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
