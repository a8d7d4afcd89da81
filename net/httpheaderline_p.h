#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace reelkit {

// Stores one response header line libcurl delivered: the text (Latin-1,
// trimmed, without "\r\n") is split at its first ":"; the trimmed name and
// value replace an earlier value of exactly that name (names keep their case,
// so "X-A" and "x-a" are two entries). Status lines and the empty line that
// ends a block have no ":" past position 0 and store nothing.
void parseHeaderLine(const QByteArray& line, QMap<QString, QString>& headers);

} // namespace reelkit
