/*
 * Tests the processor load monitor RCPUMonitor, both with made-up /proc/stat lines and against the
 * running system. Its functions are static and its samples outlive a single test, so the order of
 * the tests matters: QtTest runs them as declared, and later ones find the samples of earlier
 * ones. The program has a second role: started with a certain environment variable it runs the
 * monitor briefly and quits, which is how the last test probes short-lived processes.
 */
#include "foundation/rcpumonitor_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using reelkit::platform::SystemTimes;

namespace {

// Set in the environment of this program started as a child: start the
// monitor, quit the application after that many milliseconds.
const char quitAfterVariable[] = "CPUMONITOR_QUIT_AFTER_MS";

// This test's own reading of /proc/stat: busy and total ticks of all CPUs.
struct Ticks
{
    // Counts neither idle nor I/O wait time, while total has both.
    qint64 busy = 0;
    qint64 total = 0;
};

Ticks readTicks()
{
    QFile file("/proc/stat");
    Ticks ticks;
    if (!file.open(QIODevice::ReadOnly))
        return ticks;
    // The "cpu" line has two blanks after its name; simplified() folds them so that user time is
    // field 1. Later fields hold guest time, which Linux already includes in user and nice, so the
    // loop stops at 8.
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    for (int i = 1; i <= 8 && i < fields.size(); ++i) {
        const qint64 value = fields.at(i).toLongLong();
        ticks.total += value;
        if (i != 4 && i != 5)
            ticks.busy += value;
    }
    return ticks;
}

// Reads a line at 100 ticks per second, the rate the usage rows are computed for.
SystemTimes parsed(const QByteArray& line)
{
    SystemTimes times;
    reelkit::platform::parseSystemTimes(line, 100, times);
    return times;
}

} // namespace

class TestCpuMonitor : public QObject
{
    Q_OBJECT

private slots:
    // Has to run first, as it expects no samples and the tests below leave some behind.
    void stopWithoutMonitorDoesNothing();
    void usage_data();
    void usage();
    void followsTheSystemUnderLoad();
    void keepsTheLast1800Samples();
    void idleAverageIsZero();
    void quickExitsAreClean();
};

void TestCpuMonitor::stopWithoutMonitorDoesNothing()
{
    RCPUMonitor::stopMonitor();
    QCOMPARE(RCPUMonitor::samples().size(), 0);
    QCOMPARE(RCPUMonitor::averageUsage(60000), 0.0);
}

void TestCpuMonitor::usage_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qint64>("spanMs");
    QTest::addColumn<int>("cpus");
    QTest::addColumn<bool>("sampled");
    QTest::addColumn<double>("expected");
    // Ticks of 10 ms (100 Hz); two processors, 1200 ms apart.
    QTest::newRow("idle") << QByteArray("cpu 50 0 50 1000 0") << QByteArray("cpu 50 0 50 1200 40")
                          << qint64(1200) << 2 << true << 0.0;
    // Two processors over 1200 ms offer 2400 ms, which is 240 ticks. Busy ticks go from 100 to 220
    // + 10 + 90 + 10 + 10 = 340, so all 240 are used. In the idle row above, the 240 ticks are
    // idle and I/O wait and count as nothing.
    QTest::newRow("full") << QByteArray("cpu 50 0 50 1000 0")
                          << QByteArray("cpu 220 10 90 1000 0 10 10 0") << qint64(1200) << 2 << true
                          << 1.0;
    // Busy ticks are 60 + 60 = 120 of 240. Lines with just the first four times must be accepted.
    QTest::newRow("half") << QByteArray("cpu 0 0 0 0") << QByteArray("cpu 60 0 60 240")
                          << qint64(1200) << 2 << true << 0.5;
    // 900 ticks are 9000 ms, or 4500 ms per processor in a span of 1200 ms; the ratio 3.75 is cut
    // to 1.
    QTest::newRow("more than the span is limited")
        << QByteArray("cpu 0 0 0 0") << QByteArray("cpu 900 0 0 0") << qint64(1200) << 2 << true
        << 1.0;
    // With no time passed, or a negative span as in the next row, there is no sample at all, which
    // is different from a usage of 0.
    QTest::newRow("span 0") << QByteArray("cpu 0 0 0 0") << QByteArray("cpu 240 0 0 0") << qint64(0)
                            << 2 << false << 0.0;
    QTest::newRow("clock stepped back") << QByteArray("cpu 0 0 0 0") << QByteArray("cpu 240 0 0 0")
                                        << qint64(-5000) << 2 << false << 0.0;
}

void TestCpuMonitor::usage()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(qint64, spanMs);
    QFETCH(int, cpus);
    QFETCH(bool, sampled);
    QFETCH(double, expected);
    const auto result
        = RCPUMonitor::usageBetween(RCPUMonitor::busyPerProcessor(parsed(before), cpus),
            RCPUMonitor::busyPerProcessor(parsed(after), cpus), spanMs);
    QCOMPARE(result.has_value(), sampled);
    // Without a sample there is no value to read; dereferencing an empty optional is undefined.
    if (sampled)
        QCOMPARE(*result, expected);
}

void TestCpuMonitor::followsTheSystemUnderLoad()
{
    RCPUMonitor::startMonitor();
    QCOMPARE(RCPUMonitor::averageUsage(4000), 0.0); // the first pass only sets a baseline
    std::atomic<bool> spin { true };
    std::vector<std::thread> load;
    for (int i = 0; i < QThread::idealThreadCount(); ++i)
        load.emplace_back([&spin] {
            // volatile keeps the compiler from dropping a count that nobody reads.
            volatile quint64 n = 0;
            while (spin.load(std::memory_order_relaxed))
                n = n + 1;
        });
    // By the time the measured four seconds begin, the load has been running for two, so the idle
    // start stays out of both figures.
    QTest::qWait(2000);
    const Ticks from = readTicks();
    QTest::qWait(4000);
    const Ticks to = readTicks();
    // Read while the load still spins, so that the window of 4000 ms covers the same stretch as
    // the two tick readings.
    const double average = RCPUMonitor::averageUsage(4000);
    // The threads have to be joined before the check below: a failing QVERIFY2 returns at once,
    // and destroying a joinable std::thread ends the program.
    spin = false;
    for (std::thread& thread : load)
        thread.join();
    // If /proc/stat could not be read, both totals are 0, the quotient is not a number and the
    // check fails.
    const double measured = double(to.busy - from.busy) / double(to.total - from.total);
    qInfo() << "monitor" << average << "own measurement" << measured;
    QVERIFY2(std::abs(average - measured) <= 0.15,
        qPrintable(QStringLiteral("%1 vs %2").arg(average).arg(measured)));

    // Once stopped, the monitor does not sample again, even when asked to.
    RCPUMonitor::stopMonitor();
    // A sample still being taken at the moment of the stop gets into held this way and is not
    // mistaken for later sampling.
    QTest::qWait(100);
    const int held = RCPUMonitor::samples().size();
    QVERIFY(held >= 2);
    RCPUMonitor::startMonitor();
    QTest::qWait(1500);
    QCOMPARE(RCPUMonitor::samples().size(), held);
}

void TestCpuMonitor::keepsTheLast1800Samples()
{
    // Adds the times 1000 to 2800, one more than fits. The oldest goes, leaving 1001 to 2800, and
    // whatever earlier tests stored is pushed out as well.
    for (int i = 0; i < 1801; ++i)
        RCPUMonitor::appendSample({ 1000 + i, 0.5 });
    const QList<RCPUMonitor::Sample> samples = RCPUMonitor::samples();
    QCOMPARE(samples.size(), 1800);
    QCOMPARE(samples.first().time, qint64(1000 + 1));
    QCOMPARE(samples.last().time, qint64(1000 + 1800));
    QCOMPARE(RCPUMonitor::averageUsage(60000), 0.0); // all far older than the window
}

void TestCpuMonitor::idleAverageIsZero()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    RCPUMonitor::appendSample({ now - 500, 0.004 });
    RCPUMonitor::appendSample({ now - 100, 0.005 });
    // The mean of 0.0045 is reported as a plain 0. The next check still counts both small values
    // in full, (0.004 + 0.005 + 0.5) / 3, so the cut applies to the mean and not to single
    // samples.
    QCOMPARE(RCPUMonitor::averageUsage(2000), 0.0);
    RCPUMonitor::appendSample({ now, 0.5 });
    QCOMPARE(RCPUMonitor::averageUsage(2000), (0.004 + 0.005 + 0.5) / 3);
    // The sample from 500 ms ago is outside this window, which leaves two.
    QCOMPARE(RCPUMonitor::averageUsage(300), (0.005 + 0.5) / 2);
}

void TestCpuMonitor::quickExitsAreClean()
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (int k = 0; k < 20; ++k) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Quit times run from 0 to 1900 ms in steps of 100, so that the exit falls at different
        // points of the monitor's work. The variable is set for the child alone; this process
        // never takes that branch of main.
        environment.insert(quitAfterVariable, QString::number(k * 100));
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(), QStringList());
        children.push_back(std::move(child));
    }
    // Waiting is a loop of its own, so the twenty children run side by side.
    for (int k = 0; k < 20; ++k) {
        QProcess& child = *children.at(size_t(k));
        QVERIFY2(child.waitForFinished(60000), qPrintable(QString::number(k)));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            qPrintable(QStringLiteral("k=%1: %2").arg(k).arg(QString::fromLocal8Bit(errors))));
        // Such messages can appear on the error output even when the exit code is 0.
        QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error")
                && !errors.contains("QThread"),
            errors.constData());
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(quitAfterVariable)) {
        QCoreApplication app(argc, argv);
        RCPUMonitor::startMonitor();
        // Goes through the event loop, because a quit before exec() has no effect. stopMonitor is
        // not called, so the process has to end well with the monitor still running.
        QTimer::singleShot(
            qEnvironmentVariableIntValue(quitAfterVariable), &app, &QCoreApplication::quit);
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    TestCpuMonitor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cpumonitor.moc"
