#include "systemtool.h"

#include "childprogram.h"

#include <QDebug>

QByteArray systemTool(const QString& program, const QStringList& arguments)
{
    const ChildResult r = runChild(program, arguments);
    if (!r.started || r.exitCode != 0)
        qWarning() << program << arguments << "failed:" << r.standardError;
    return r.standardOutput;
}

QString md5sumOf(const QString& path)
{
    return QString::fromLatin1(systemTool(QStringLiteral("md5sum"), { path }).left(32)).toUpper();
}
