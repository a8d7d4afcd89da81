#pragma once

#include "platform/systemtimes.h"

#include <QList>
#include <QThread>

#include <optional>

// Samples how busy the machine's processors are every 1200 ms on one
// background thread per process, keeping the last 1800 values (36 minutes).
// Sampling runs at most once per process: after a stop it does not resume.
class RCPUMonitor : public QThread
{
    Q_OBJECT

public:
    struct Sample
    {
        qint64 time = 0; // milliseconds since the epoch
        double usage = 0; // 0..1, 1 = every logical processor fully busy
    };

    // Starts the monitor thread unless one exists (then it sleeps a second).
    static void startMonitor();
    // Asks the monitor thread to end; it does so at once.
    static void stopMonitor();
    // The mean usage of the samples of the last windowMs milliseconds; 0 when
    // there is none or the machine is idle (mean below 0.01).
    static double averageUsage(qint64 windowMs);

    // Appends a sample, dropping the oldest beyond 1800.
    static void appendSample(const Sample& sample);
    static QList<Sample> samples();

    // Busy milliseconds per processor since boot from the system's times:
    // each 100 ns total truncated to whole milliseconds separately, kernel
    // (which includes idle) + user - idle, at least 0, divided by cpuCount.
    static qint64 busyPerProcessor(const reelkit::platform::SystemTimes& times, int cpuCount);
    // The usage between two passes spanMs apart, limited to 0..1; none when
    // the span is not positive.
    static std::optional<double> usageBetween(qint64 previousBusy, qint64 busy, qint64 spanMs);

protected:
    void run() override;

private:
    RCPUMonitor() = default;
};
