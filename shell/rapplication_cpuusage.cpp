/*
 * Reports CPU load and free memory through a repeating timer, with RCPUMonitor sampling behind it.
 * A restart swaps the timer but leaves the monitor running; stopping ends both.
 */
#include "shell/rapplication.h"

#include "foundation/rcpumonitor_p.h"
#include "foundation/sysinfo.h"

#include <QTimer>

void RApplication::startCPUUsage(int seconds)
{
    if (m_cpuTimer) {
        // The monitor is already sampling; starting it again would only
        // sleep a second on this (the GUI) thread.
        m_cpuTimer->stop();
        // A slot of signal_cpu_useage may call this while the old timer is still emitting, so the
        // timer must outlive the call.
        m_cpuTimer->deleteLater();
    } else {
        RCPUMonitor::startMonitor();
    }
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("CPUUsageTimer"));
    timer->setInterval(seconds > 0 ? seconds * 1000 : 2000);
    connect(
        timer, &QTimer::timeout, timer,
        [this, timer] {
            emit signal_cpu_useage(float(RCPUMonitor::averageUsage(timer->interval())),
                float(getFreeMemory() / 1024 / 1024));
        },
        Qt::DirectConnection);
    m_cpuTimer = timer;
    timer->start();
}

void RApplication::stopCPUUsage()
{
    if (m_cpuTimer) {
        m_cpuTimer->stop();
        m_cpuTimer->deleteLater();
        // Null makes the next startCPUUsage start the monitor again.
        m_cpuTimer = nullptr;
    }
    RCPUMonitor::stopMonitor();
}
