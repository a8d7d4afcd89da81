/*
 * Measures processor load on a background thread and keeps the results in a process-wide list.
 * Each pass of run() reads the system's running totals, turns the growth since the previous
 * reading into a usage and appends it; averageUsage() and samples() read the list from other
 * threads. Separate mutexes guard the monitor pointer, the samples, and the sleep with its stop
 * flag, so a reader does not hold up a stop.
 */
#include "foundation/rcpumonitor_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include <atomic>

namespace {

const int sampleIntervalMs = 1200;
const int maxSamples = 1800;

// The process-wide state. It is made once and never destroyed, so a monitor
// thread still running while the process exits never meets a destroyed mutex.
struct MonitorState
{
    QMutex monitorMutex; // guards `monitor`
    QPointer<RCPUMonitor> monitor;
    std::atomic<bool> runFlag { true };
    QMutex sampleMutex;
    QList<RCPUMonitor::Sample> samples;
    QMutex sleepMutex;
    QWaitCondition wake;
};

MonitorState& state()
{
    static MonitorState* const instance = new MonitorState;
    return *instance;
}

void endSampling()
{
    MonitorState& s = state();
    // The flag changes under the mutex that the thread holds from its check until its wait, so the
    // wake-up cannot fall between the two and be lost.
    QMutexLocker locker(&s.sleepMutex);
    s.runFlag = false;
    s.wake.wakeAll();
}

} // namespace

qint64 RCPUMonitor::busyPerProcessor(const reelkit::platform::SystemTimes& times, int cpuCount)
{
    // With 4 processors, kernel 80000000, user 20000000 and idle 60000000 give 8000 + 2000 - 6000
    // = 4000 ms, hence 1000 per processor.
    const qint64 busy
        = qint64(times.kernel / 10000) + qint64(times.user / 10000) - qint64(times.idle / 10000);
    return qMax<qint64>(busy, 0) / qMax(cpuCount, 1);
}

std::optional<double> RCPUMonitor::usageBetween(qint64 previousBusy, qint64 busy, qint64 spanMs)
{
    if (spanMs <= 0)
        return std::nullopt;
    // 600 busy milliseconds in a span of 1200 give 0.5; a busy total that went down gives 0.
    return qBound(0.0, double(busy - previousBusy) / double(spanMs), 1.0);
}

void RCPUMonitor::appendSample(const Sample& sample)
{
    MonitorState& s = state();
    QMutexLocker locker(&s.sampleMutex);
    s.samples.append(sample);
    while (s.samples.size() > maxSamples)
        s.samples.removeFirst();
}

QList<RCPUMonitor::Sample> RCPUMonitor::samples()
{
    MonitorState& s = state();
    QMutexLocker locker(&s.sampleMutex);
    return s.samples;
}

double RCPUMonitor::averageUsage(qint64 windowMs)
{
    MonitorState& s = state();
    const qint64 from = QDateTime::currentMSecsSinceEpoch() - windowMs;
    double sum = 0;
    int count = 0;
    QMutexLocker locker(&s.sampleMutex);
    // Walks back from the newest sample and stops at the first one before the window, which relies
    // on the list being in time order.
    for (int i = s.samples.size() - 1; i >= 0 && s.samples.at(i).time >= from; --i) {
        sum += s.samples.at(i).usage;
        ++count;
    }
    if (count == 0 || sum < 0.01)
        return 0;
    return sum / count;
}

void RCPUMonitor::startMonitor()
{
    MonitorState& s = state();
    QMutexLocker locker(&s.monitorMutex);
    if (s.monitor) {
        // Released before the sleep, so that a stop need not wait out that second.
        locker.unlock();
        QThread::sleep(1);
        return;
    }
    // The pointer stays set after the thread has ended, so a later start takes the early return
    // above.
    s.monitor = new RCPUMonitor;
    s.monitor->start(QThread::InheritPriority);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The thread is joined before the application's objects and the
        // process's statics go away.
        QObject::connect(
            app, &QCoreApplication::aboutToQuit, app,
            [] {
                // Must come before the wait, which would otherwise block for as long as sampling
                // goes on.
                endSampling();
                MonitorState& s = state();
                QMutexLocker locker(&s.monitorMutex);
                if (s.monitor)
                    s.monitor->wait();
            },
            Qt::DirectConnection);
    }
}

void RCPUMonitor::stopMonitor()
{
    MonitorState& s = state();
    QMutexLocker locker(&s.monitorMutex);
    // Without a monitor the flag is left alone, so an early stop does not prevent a later start.
    // The call does not wait for the thread to finish.
    if (s.monitor)
        endSampling();
}

void RCPUMonitor::run()
{
    MonitorState& s = state();
    const int cpuCount = QThread::idealThreadCount();
    QElapsedTimer clock;
    // The totals are cumulative, so the first good reading only sets the baseline; the first
    // sample follows with the second reading, after about 2400 ms.
    bool havePrevious = false;
    qint64 previousBusy = 0;
    for (;;) {
        {
            QMutexLocker locker(&s.sleepMutex);
            // Checked before the wait for a stop that came during a measurement, and after it for
            // one that came during the sleep.
            if (!s.runFlag)
                break;
            // The mutex is released while waiting. An early wake-up does no harm, as the usage is
            // computed from the measured span.
            s.wake.wait(&s.sleepMutex, sampleIntervalMs);
            if (!s.runFlag)
                break;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        reelkit::platform::SystemTimes times;
        // A failed reading leaves the baseline and the clock untouched, so the next sample covers
        // the longer span.
        if (!reelkit::platform::systemTimes(times))
            continue;
        const qint64 busy = busyPerProcessor(times, cpuCount);
        // The span comes from a monotonic clock: a wall clock stepped back
        // would give a span of zero or less. The epoch time only stamps.
        if (havePrevious) {
            if (const auto usage = usageBetween(previousBusy, busy, clock.elapsed()))
                appendSample({ now, *usage });
        }
        clock.restart();
        havePrevious = true;
        previousBusy = busy;
    }
}
