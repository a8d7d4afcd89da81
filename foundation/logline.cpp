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
    const QString& file, const QString& function, int line, const QString& message)
{
    // "%1 %2 0x%3 %4-%5-%6 %7", built field by field: no field is
    // searched for place markers, so a "%1" in a message stays as it is.
    const QString level = logLevelWord(type);
    const QString thread = QString::number(threadId, 16);
    const QString number = QString::number(line);
    QString out;
    out.reserve(timestamp.size() + level.size() + thread.size() + file.size() + function.size()
        + number.size() + message.size() + 7);
    out += timestamp;
    out += QLatin1Char(' ');
    out += level;
    out += QLatin1String(" 0x");
    out += thread;
    out += QLatin1Char(' ');
    out += file;
    out += QLatin1Char('-');
    out += function;
    out += QLatin1Char('-');
    out += number;
    out += QLatin1Char(' ');
    out += message;
    return out;
}

} // namespace reelkit
