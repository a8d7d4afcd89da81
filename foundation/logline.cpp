#include "foundation/logline_p.h"

namespace reelkit {

QString logLevelWord(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg:
        return QStringLiteral("Info:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    case QtDebugMsg:
    default:
        return QStringLiteral("Debug:");
    }
}

QString formatLogLine(const QString& timestamp, QtMsgType type, quint64 threadId,
                      const QString& file, const QString& function, int line,
                      const QString& message)
{
    return QStringLiteral("%1 %2 0x%3 %4-%5-%6 %7")
            .arg(timestamp, logLevelWord(type), QString::number(threadId, 16), file, function,
                 QString::number(line), message);
}

} // namespace reelkit
