// The application's CPU-usage reports in this process, against the
// machine's own figures (/proc/meminfo) and a load the test makes. The
// monitor behind them samples at most once per process, so the cases run in
// order and the stop comes last.

#include "apptest.h"
#include "waitfor.h"

#include "shell/rapplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

RApplication* app()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

double availableMiB()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

struct Report
{
    float usage;
    float freeMiB;
    double availableMiB; // read when the report came
};

class Reports
{
public:
    Reports()
    {
        m_connection = QObject::connect(
            app(), &RApplication::signal_cpu_useage, [this](float usage, float freeMiB) {
                list.push_back({ usage, freeMiB, availableMiB() });
            });
    }
    ~Reports() { QObject::disconnect(m_connection); }
    bool waitForCount(size_t count, int timeoutMs = 30000)
    {
        return waitFor([this, count] { return list.size() >= count; }, timeoutMs);
    }
    std::vector<Report> list;

private:
    QMetaObject::Connection m_connection;
};

// Every processor busy until it goes.
class Load
{
public:
    Load()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            m_threads.emplace_back(QThread::create([this] {
                volatile quint64 n = 0;
                while (!m_stop)
                    ++n;
            }));
            m_threads.back()->start();
        }
    }
    ~Load()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread->wait();
    }

private:
    std::atomic<bool> m_stop { false };
    std::vector<std::unique_ptr<QThread>> m_threads;
};

QList<QTimer*> reportTimers()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return app()->findChildren<QTimer*>(QStringLiteral("CPUUsageTimer"));
}

} // namespace

class TestAppCpuUsage : public QObject
{
    Q_OBJECT

private slots:
    void reportsUsageAndFreeMemory();
    void busyProcessorsRaiseTheUsage();
    void reportInterval_data();
    void reportInterval();
    void secondStartReplacesTheReport();
    void stopTwiceThenStartReportsZero();
};

void TestAppCpuUsage::reportsUsageAndFreeMemory()
{
    Reports reports;
    app()->startCPUUsage(2);
    // Usage is measured over 2 s windows of 1.2 s samples: one window in a
    // few may hold none.
    QVERIFY(reports.waitForCount(4));
    // The monitor needs two samples (2.4 s) before it has a figure.
    QCOMPARE(reports.list.front().usage, 0.0f);
    for (const Report& report : reports.list) {
        QVERIFY2(report.usage >= 0 && report.usage <= 1, qPrintable(QString::number(report.usage)));
        QVERIFY2(qAbs(report.freeMiB - report.availableMiB) <= 64,
            qPrintable(QStringLiteral("%1 MiB reported, %2 available")
                           .arg(report.freeMiB)
                           .arg(report.availableMiB)));
    }
}

void TestAppCpuUsage::busyProcessorsRaiseTheUsage()
{
    Reports reports;
    Load load;
    QVERIFY(waitFor(
        [&reports] {
            return std::any_of(reports.list.cbegin(), reports.list.cend(),
                [](const Report& report) { return report.usage > 0.5f; });
        },
        30000));
}

void TestAppCpuUsage::reportInterval_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("0") << 0 << 2000;
    QTest::newRow("-5") << -5 << 2000;
    QTest::newRow("5") << 5 << 5000;
}

void TestAppCpuUsage::reportInterval()
{
    QFETCH(int, seconds);
    QFETCH(int, intervalMs);
    app()->startCPUUsage(seconds);
    const QList<QTimer*> timers = reportTimers();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first()->interval(), intervalMs);
    QVERIFY(timers.first()->isActive());
}

void TestAppCpuUsage::secondStartReplacesTheReport()
{
    app()->startCPUUsage(5);
    QElapsedTimer clock;
    clock.start();
    app()->startCPUUsage(2);
    // Starting the running monitor again would sleep a whole second here.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    const QList<QTimer*> timers = reportTimers();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first()->interval(), 2000);
    Reports reports;
    QVERIFY(reports.waitForCount(2));
}

void TestAppCpuUsage::stopTwiceThenStartReportsZero()
{
    app()->stopCPUUsage();
    app()->stopCPUUsage();
    QVERIFY(reportTimers().isEmpty());
    // The monitor does not sample again in this process: even under load a
    // new report says 0.
    Load load;
    Reports reports;
    app()->startCPUUsage(2);
    QVERIFY(reports.waitForCount(3));
    for (const Report& report : reports.list)
        QCOMPARE(report.usage, 0.0f);
    app()->stopCPUUsage();
    QVERIFY(reportTimers().isEmpty());
}

APP_TEST_MAIN(TestAppCpuUsage)

#include "tst_appcpuusage.moc"
