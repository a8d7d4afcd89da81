/*
 * Runs command-line tools to completion and turns their output into values that tests can compare.
 */
#include "systemtool.h"

#include "childprogram.h"

#include <QDebug>
#include <QProcess>

QByteArray systemTool(const QString& program, const QStringList& arguments)
{
    const ChildResult r = runChild(program, arguments);
    if (!r.started || r.exitCode != 0)
        qWarning() << program << arguments << "failed:" << r.standardError;
    return r.standardOutput;
}

QString md5sumOf(const QString& path)
{
    // md5sum prints the digest, then the file name; the first 32 characters are the digest.
    return QString::fromLatin1(systemTool(QStringLiteral("md5sum"), { path }).left(32)).toUpper();
}

QByteArray sha256sumOf(const QString& path)
{
    const QByteArray digest = systemTool(QStringLiteral("sha256sum"), { path }).left(64);
    return digest.size() == 64 ? digest : QByteArrayLiteral("<no digest>");
}

QString sqlite(const QString& file, const QString& script)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file });
    process.write(script.toUtf8());
    // End of input makes sqlite3 exit once the script is done; without it the wait below would run
    // its full 30 s.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return QStringLiteral("<sqlite3 did not finish>");
    // Standard output comes first and errors after it, whatever order they were printed in.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
        .trimmed();
}
