#pragma once

#include <QString>
#include <QtGlobal>

namespace reelkit {

// "Debug:", "Info:", "Warning:", "Critical:" or "Fatal:"; "Debug:" for any
// other value.
QString logLevelWord(QtMsgType type);

// One log line without its end of line. All seven fields are substituted in
// one pass, so a "%1" inside a message or a file name stays as it is.
QString formatLogLine(const QString& timestamp, QtMsgType type, quint64 threadId,
    const QString& file, const QString& function, int line, const QString& message);

} // namespace reelkit
