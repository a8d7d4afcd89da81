// Task queue against a plain QThreadPool: how long appendTask takes to start
// a task, and what the dispatcher costs while it has nothing to do.
#include "foundation/rtask.h"
#include "foundation/rtaskqueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const int tasks = 10000;

// Sorts its own copy, so the caller's vector keeps its order. The element at size / 2 is taken as
// it stands: for 10000 values that is index 5000, the upper of the two middle ones. An empty
// vector makes at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// Sends one task at a time and waits for its start before the next, so a figure holds the delay of
// a single hand-over, not time spent behind a backlog.
double queueStartUs()
{
    std::vector<double> times;
    times.reserve(tasks);
    QElapsedTimer timer;
    timer.start();
    QSemaphore begun;
    std::atomic<qint64> startedAt { 0 };
    RTaskQueue queue(10);
    for (int i = 0; i < tasks; ++i) {
        QCoreApplication::processEvents(); // the queue counts ended tasks here
        RTask* task = RTask::CreateTask([] {});
        // The direct connection runs the slot in the thread that emits taskStart, so the stamp is
        // taken at once; a queued slot would first wait for an event loop.
        QObject::connect(
            task, &RTask::taskStart, task,
            [&] {
                startedAt = timer.nsecsElapsed();
                begun.release();
            },
            Qt::DirectConnection);
        const qint64 appended = timer.nsecsElapsed();
        queue.appendTask(task);
        // The slot stores startedAt before it releases, so the value read next belongs to this
        // round's task.
        begun.acquire();
        times.push_back((startedAt - appended) / 1e3);
    }
    QCoreApplication::processEvents();
    return median(times);
}

double poolStartUs()
{
    QThreadPool pool;
    pool.setMaxThreadCount(15);
    std::vector<double> times;
    times.reserve(tasks);
    QElapsedTimer timer;
    timer.start();
    QSemaphore begun;
    std::atomic<qint64> startedAt { 0 };
    for (int i = 0; i < tasks; ++i) {
        const qint64 started = timer.nsecsElapsed();
        pool.start([&] {
            startedAt = timer.nsecsElapsed();
            begun.release();
        });
        begun.acquire();
        times.push_back((startedAt - started) / 1e3);
    }
    return median(times);
}

// The dispatcher's thread, which Qt names after its class.
QString dispatcherTask()
{
    const QStringList entries
        = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The kernel ends comm with a newline, hence trimmed(). The first match wins, so the figures
    // belong to a given queue only while no other one is alive.
    for (const QString& tid : entries) {
        QFile comm("/proc/self/task/" + tid + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "RTaskQueue")
            return "/proc/self/task/" + tid;
    }
    return QString();
}

// Totals since the thread began, so an interval is the difference of two samples. A file that
// cannot be opened leaves its figure at 0.
struct ThreadUsage
{
    double cpuSeconds = 0;
    qint64 wakeUps = 0;
};

// What getrusage(RUSAGE_THREAD) would tell inside that thread.
ThreadUsage usageOf(const QString& task)
{
    ThreadUsage usage;
    QFile stat(task + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The name in brackets may itself hold spaces or brackets, so the split starts after the
        // last ')'. Field n then stands at index n - 3.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // After the name: state is field 3; utime and stime are 14 and 15.
        usage.cpuSeconds = double(fields.at(11).toLongLong() + fields.at(12).toLongLong())
            / double(sysconf(_SC_CLK_TCK));
    }
    QFile status(task + "/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")
                || line.startsWith("nonvoluntary_ctxt_switches:"))
                usage.wakeUps += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return usage;
}

void reportIdle(const char* what, RTaskQueue& queue)
{
    const QString task = dispatcherTask();
    if (task.isEmpty()) {
        std::printf("%s: dispatcher thread not found\n", what);
        return;
    }
    const ThreadUsage before = usageOf(task);
    const int seconds = 10;
    for (int i = 0; i < seconds * 10; ++i) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
    // 0.02 s of CPU time between the samples gives 100 * 0.02 / 10 = 0.2 % of a core, and 80 more
    // switches give 8.0 wake-ups/s.
    const ThreadUsage after = usageOf(task);
    Q_UNUSED(queue) // kept alive, idle, while measured
    std::printf("dispatcher idle, %s, %d s: %.3f %% of a core (goal <= 0.1), %.1f wake-ups/s "
                "(goal <= 10); "
                "%lld context switches over its life\n",
        what, seconds, 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds,
        double(after.wakeUps - before.wakeUps) / seconds, after.wakeUps);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Keeps Qt's messages out of the output; the results go through printf, which the handler does
    // not touch.
    qInstallMessageHandler(quiet);

    poolStartUs(); // warm up
    const double pool = poolStartUs();
    const double queue = queueStartUs();
    std::printf("appendTask -> taskStart, %d empty tasks: p50 %.1f us; QThreadPool::start on an "
                "equal pool: p50 %.1f us; ratio %.2f (goal <= 3)\n",
        tasks, queue, pool, queue / pool);

    {
        RTaskQueue empty(10);
        std::atomic<bool> ran { false };
        empty.appendTask(RTask::CreateTask([&] { ran = true; }));
        while (!ran)
            QThread::msleep(1);
        QCoreApplication::processEvents();
        reportIdle("queue empty", empty);
    }
    {
        QSemaphore release; // outlives the queue, whose pool waits for the tasks
        RTaskQueue full(10);
        for (int i = 0; i < 20; ++i)
            full.appendTask(RTask::CreateTask([&] { release.acquire(); }));
        // Gives the first tasks time to start and block, so that this work falls before the first
        // sample.
        QThread::msleep(100);
        reportIdle("queue full of blocked tasks", full);
        // One permit for each task appended above: with fewer, a task would stay blocked and the
        // queue's end would wait for it.
        release.release(20);
    }
    return 0;
}
