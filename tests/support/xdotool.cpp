#include "xdotool.h"

#include <QCursor>
#include <QDebug>
#include <QProcess>

bool xdotool(const QStringList& arguments)
{
    const int code = QProcess::execute(QStringLiteral("xdotool"), arguments);
    if (code != 0)
        qWarning() << "xdotool" << arguments << "failed:" << code;
    return code == 0;
}

bool xclick(const QPoint& global)
{
    QStringList arguments;
    if (QCursor::pos() != global)
        arguments << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << QString::number(global.x()) << QString::number(global.y());
    arguments << QStringLiteral("click") << QStringLiteral("1");
    return xdotool(arguments);
}
