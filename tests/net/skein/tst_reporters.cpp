// The progress and speed reports of a job, both made by one thread: each
// comes at its own cadence and never early, progress before speed where
// both fall due, a slow callback is not made up for with a burst, and a
// stop ends the thread at once, without a further report.
#include "net/skein/options_p.h"
#include "net/skein/reporters_p.h"
#include "net/skein/slice_p.h"
#include "net/skein/slicemanager_p.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace skein2;
using Clock = std::chrono::steady_clock;

namespace {

struct Report
{
    char kind; // 'p' progress, 's' speed
    double ms; // since the reporters started
    std::thread::id thread;
    int64_t value; // bytes so far (progress) or bytes since the last (speed)
};

// A job's slices with bytes arriving from a thread of their own, 16 KiB
// every 20 ms, and the reports the callbacks got.
class Fixture
{
public:
    explicit Fixture(const QString& folder)
    {
        options.targetFilePath = QFile::encodeName(folder + "/r.bin").toStdString();
        options.internalStopEvent.unset();
        manager = std::make_shared<SliceManager>(&options, "");
        manager->setOriginFileSize(64 << 20);
        manager->makeSlices(true);
        slice = manager->firstSliceWithStatus(SliceIdle);
    }
    ~Fixture()
    {
        stopFeeding();
        manager->releaseSlices();
    }

    void feed()
    {
        m_feeder = std::thread([this] {
            const std::vector<char> block(16 * 1024, 'x');
            while (!m_stopFeeding) {
                slice->onNewData(block.data(), int64_t(block.size()));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    void stopFeeding()
    {
        m_stopFeeding = true;
        if (m_feeder.joinable())
            m_feeder.join();
    }
    void record(char kind, int64_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(
            { kind, std::chrono::duration<double, std::milli>(Clock::now() - started).count(),
                std::this_thread::get_id(), value });
    }
    std::vector<Report> reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    std::unique_ptr<Reporters> start(bool progress, bool speed)
    {
        if (progress)
            options.progressCallback = [this](int64_t, int64_t done) { record('p', done); };
        if (speed)
            options.speedCallback = [this](int64_t bytes) { record('s', bytes); };
        started = Clock::now();
        return std::make_unique<Reporters>(
            &options, manager, progress, speed, manager->totalDownloaded());
    }

    Options options;
    std::shared_ptr<SliceManager> manager;
    std::shared_ptr<Slice> slice;
    Clock::time_point started;

private:
    std::thread m_feeder;
    std::atomic<bool> m_stopFeeding { false };
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

} // namespace

class TestSkeinReporters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase();
    void cadence_data();
    void cadence();
    void slowCallbackIsNotMadeUpFor();
    void stopEndsTheWaitAtOnce();
    void callersStopEventEndsAtTheNextReport();
};

void TestSkeinReporters::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestSkeinReporters::cadence_data()
{
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("speed");
    QTest::newRow("both") << true << true;
    QTest::newRow("progress only") << true << false;
    QTest::newRow("speed only") << false << true;
}

void TestSkeinReporters::cadence()
{
    QFETCH(bool, progress);
    QFETCH(bool, speed);
    Fixture f(m_dir.path());
    const int64_t before = f.manager->totalDownloaded();
    f.feed();
    auto reporters = f.start(progress, speed);
    QTest::qWait(3300);
    f.options.internalStopEvent.set();
    reporters.reset();
    f.stopFeeding();

    const std::vector<Report> all = f.reports();
    int progressCount = 0;
    int speedCount = 0;
    int64_t speedSum = 0;
    int64_t lastProgress = before;
    for (size_t i = 0; i < all.size(); ++i) {
        const Report& r = all[i];
        // One thread for both, not the caller's.
        QVERIFY(r.thread == all.front().thread);
        QVERIFY(r.thread != std::this_thread::get_id());
        if (r.kind == 'p') {
            ++progressCount;
            // The k-th progress report is due k x 500 ms after the start.
            QVERIFY2(r.ms >= 500.0 * progressCount - 1, qPrintable(QString::number(r.ms)));
            QVERIFY(r.value >= lastProgress);
            lastProgress = r.value;
        } else {
            ++speedCount;
            QVERIFY2(r.ms >= 1000.0 * speedCount - 1, qPrintable(QString::number(r.ms)));
            speedSum += r.value;
            if (progress) {
                // Due together: progress first, then speed, and two
                // progress reports for every speed report.
                QVERIFY(i > 0 && all[i - 1].kind == 'p');
                QCOMPARE(progressCount, 2 * speedCount);
            }
        }
    }
    QVERIFY(progress ? progressCount >= 3 : progressCount == 0);
    QVERIFY(speed ? speedCount >= 2 : speedCount == 0);
    if (speed && progress) {
        // Each speed report gives the bytes since the one before, so
        // together they are the bytes up to the last one: the progress
        // count reported just before it, unless bytes came in between.
        QVERIFY(speedSum > 0);
        QVERIFY(speedSum <= f.manager->totalDownloaded() - before);
    }
}

void TestSkeinReporters::slowCallbackIsNotMadeUpFor()
{
    // The first progress report takes 1.2 s: the reports due meanwhile
    // are not made in a burst afterwards.
    Fixture f(m_dir.path());
    f.feed();
    std::atomic<bool> first { true };
    f.options.progressCallback = [&](int64_t, int64_t done) {
        f.record('p', done);
        if (first.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    };
    f.started = Clock::now();
    auto reporters = std::make_unique<Reporters>(
        &f.options, f.manager, true, false, f.manager->totalDownloaded());
    QTest::qWait(2600);
    f.options.internalStopEvent.set();
    reporters.reset();
    const std::vector<Report> all = f.reports();
    QVERIFY(all.size() >= 2);
    for (size_t i = 1; i < all.size(); ++i) {
        const double gap = all[i].ms - all[i - 1].ms;
        const double least = i == 1 ? 1200 + 500 : 500;
        QVERIFY2(gap >= least - 1, qPrintable(QString("%1: %2 ms").arg(i).arg(gap)));
    }
}

void TestSkeinReporters::stopEndsTheWaitAtOnce()
{
    Fixture f(m_dir.path());
    f.feed();
    auto reporters = f.start(true, true);
    QVERIFY(QTest::qWaitFor([&] { return !f.reports().empty(); }, 5000));
    // Right after the first progress report; the next two are due 500 ms
    // after it. The stop wakes the thread, which ends without them.
    const auto stopped = Clock::now();
    f.options.internalStopEvent.set();
    reporters.reset();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - stopped).count();
    QCOMPARE(int(f.reports().size()), 1);
    QVERIFY2(ms < 400, qPrintable(QString::number(ms)));
}

void TestSkeinReporters::callersStopEventEndsAtTheNextReport()
{
    // The caller's event is looked at when a wait ends: the report due
    // then is not made, and the thread ends by itself.
    Fixture f(m_dir.path());
    Event userStop;
    f.options.userStopEvent = &userStop;
    f.feed();
    auto reporters = f.start(true, true);
    QVERIFY(QTest::qWaitFor([&] { return !f.reports().empty(); }, 5000));
    userStop.set();
    QTest::qWait(800);
    QCOMPARE(int(f.reports().size()), 1);
    f.options.internalStopEvent.set();
    reporters.reset();
    f.options.userStopEvent = nullptr;
    QCOMPARE(int(f.reports().size()), 1);
}

QTEST_GUILESS_MAIN(TestSkeinReporters)
#include "tst_reporters.moc"
