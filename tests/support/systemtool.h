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
