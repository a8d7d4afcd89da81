/*
 * Drives the pointer by running xdotool once per command and asks xwininfo for window geometry. A
 * finished command does not mean Qt has seen its events, so the drag settles after every step;
 * callers of the single actions do that themselves.
 */
#include "xdotool.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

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

bool xpointerTo(const QPoint& global)
{
    return xdotool(
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) });
}

void settleX()
{
    // Ten rounds with a 10 ms wait each, so at least about 100 ms in all.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

bool xdrag(const QPoint& from, const QPoint& to, int steps)
{
    if (!xpointerTo(from))
        return false;
    settleX();
    if (!xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }))
        return false;
    settleX();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. For a
        // distance of 25 in 10 steps, the first move is 2.5, rounded to 3, and the last is 250 /
        // 10 = 25; rounding the step first would end at 30.
        if (!xpointerTo(from + (to - from) * i / steps))
            return false;
        settleX();
    }
    const bool up = xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
    settleX();
    return up;
}

QRect xwininfoGeometry(WId window)
{
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) });
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QRect();
    const QString text = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const auto value = [&text](const char* label) {
        // "Width: 640" gives 640, and the optional minus covers windows placed left of or above
        // the screen's origin. A label that is not found gives 0.
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(label));
        return pattern.match(text).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
        value("Height"));
}
