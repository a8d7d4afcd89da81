#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Standard output of a system tool (md5sum, stat, xxd, ffmpeg, ...). A tool
// that fails to start or exits with an error is reported as a test warning
// and gives what it printed.
QByteArray systemTool(const QString& program, const QStringList& arguments);

// The upper-cased digest that md5sum prints for the file.
QString md5sumOf(const QString& path);

// The lower-case hexadecimal digest that sha256sum prints for the file, or
// "<no digest>" when it prints none (a missing file), so that two missing
// files never compare equal.
QByteArray sha256sumOf(const QString& path);

// Runs the sqlite3 tool on the file, feeding it the script on standard input
// (with a 5 s busy timeout); what it printed on both channels, trimmed.
QString sqlite(const QString& file, const QString& script);
