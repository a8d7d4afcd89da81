#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

// Processes events until the condition holds or the time is up; returns
// whether it held.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline bool waitForFile(const QString& path, int timeoutMs = 5000)
{
    return waitFor([&] { return QFileInfo::exists(path); }, timeoutMs);
}
