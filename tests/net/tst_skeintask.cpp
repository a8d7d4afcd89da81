// Download tasks on the default task queue and the blocking engine download
// against nginx, with sha256sum as the judge.
#include "logcapture.h"
#include "nginxserver.h"
#include "systemtool.h"
#include "waitfor.h"

#include "foundation/rtaskqueue.h"
#include "net/rnetutils.h"
#include "net/rskeindownload.h"
#include "net/skein/skein.h"

#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <mutex>

namespace {

// Released tasks: their deleteLater is delivered only by an event loop's
// deferred-delete pass, which plain processEvents does not make.
template <typename Guards> bool allReleased(const Guards& guards)
{
    // Each poll first delivers the pending deletes, then looks at the guards, which turn null when
    // their objects are destroyed. Only events for objects of the calling thread are sent, so this
    // must run in the thread the tasks live in.
    return waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& guard : guards) {
            if (guard)
                return false;
        }
        return true;
    });
}

// What the tasks of one test reported, in order, from whichever thread.
struct Journal
{
    std::mutex mutex; // visible to thread sanitizers, unlike QMutex
    // Guarded by the mutex, as is results; the two counters are atomic and do without it.
    QStringList events;
    std::atomic<int> inFlight { 0 };
    std::atomic<int> maxInFlight { 0 };
    QMap<QString, QString> results;

    // Call this before start(), or the first report can be missed. The direct connections run the
    // lambdas in the emitting thread at the moment of the signal, which keeps the true order but
    // makes the locking necessary. The lambdas hold a pointer to the journal, so it must outlive
    // the tasks' reports.
    void watch(RSkeinDownload* task, const QString& name)
    {
        QObject::connect(
            task, &RSkeinDownload::signal_start, task,
            [this, name] {
                const int now = ++inFlight;
                int seen = maxInFlight;
                // Raises the maximum without a lock. A failed exchange loads the current maximum
                // into seen: with now = 5 and seen = 3, the loop stores 5, or stops if another
                // thread has put 6 there meanwhile.
                while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) { }
                add("start " + name);
            },
            Qt::DirectConnection);
        QObject::connect(
            task, &RSkeinDownload::signal_finished, task,
            [this, name](const QString&, const QString& error) {
                // Lowered before the result is stored, so a task seen by resultCount() is no
                // longer in flight. A task canceled while waiting finishes without a start, so the
                // counter has meaning only where every task starts.
                --inFlight;
                std::lock_guard<std::mutex> lock(mutex);
                events << "finished " + name;
                results[name] = error;
            },
            Qt::DirectConnection);
    }
    void add(const QString& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events << event;
    }
    // The prefix becomes part of a regular expression: "start" counts all starts, "start
    // waiting.bin" those of one task.
    int count(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.filter(QRegularExpression("^" + prefix)).size();
    }
    int resultCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return results.size();
    }
    QString result(const QString& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return results.value(name, "<none>");
    }
};

} // namespace

// Runs queued download tasks and the blocking download against a local nginx and compares each
// finished file with its source by checksum. The engine is initialised and the server started
// once, before the first test. Files under /slow/ last long enough to be watched or stopped
// midway. Target directory and access log are shared, so each test uses file names of its own.
class TestSkeinTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resultNames_data();
    void resultNames();
    void atMostTenAtOnce();
    void cancelWaitingAndStopRunning();
    void stoppedTaskResumes();
    void reportsOfASuccessfulTask();
    void blockingDownloadOnAWorkerThread();
    void blockingDownloadRefusesEmptyUrl();

private:
    QString target(const QString& name) const { return m_dir.filePath(name); }
    // Matches the name anywhere in a line and covers the whole log since the server started, not
    // just the current test.
    QStringList accessLines(const QString& name) const { return m_nginx.accessLog().filter(name); }

    NginxServer m_nginx;
    QTemporaryDir m_dir;
};

void TestSkeinTask::initTestCase()
{
    skein2::Skein::GlobalInit();
    QString error;
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestSkeinTask::resultNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Success has an empty name, in line with the empty error text that the task tests expect of a
    // good download.
    QTest::newRow("success") << 0 << "";
    QTest::newRow("first") << 1 << "UNKNOWN_ERROR";
    QTest::newRow("canceled") << 12 << "CANCELED";
    QTest::newRow("slice") << 28 << "SLICE_DOWNLOAD_FAILED";
    QTest::newRow("info") << 31 << "FETCH_FILE_INFO_FAILED";
    QTest::newRow("last") << 32 << "REDIRECT_URL_DIFFERENT";
    // The known codes run from 0 to 32; one step outside at either end gives this text, which must
    // match letter for letter.
    QTest::newRow("past the end") << 33 << "Unknow";
    QTest::newRow("negative") << -1 << "Unknow";
}

void TestSkeinTask::resultNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(download_result_name(code), name);
}

void TestSkeinTask::atMostTenAtOnce()
{
    Journal journal;
    // No test deletes a task: a finished task has to go away by itself, and these guards show
    // whether it did.
    QList<QPointer<RSkeinDownload>> tasks;
    for (int i = 0; i < 12; ++i) {
        const QString name = QString("cap%1.bin").arg(i);
        m_nginx.writeFile(name, 300000);
        auto* task = new RSkeinDownload(m_nginx.url("/slow/" + name), target(name));
        task->set_thread_count(1);
        journal.watch(task, name);
        tasks << task;
    }
    // Started only after all files are written, so that the starts fall close together. At the
    // slow rate, 4000000 bytes in about 16 s, 300000 bytes take over a second, long enough for ten
    // to overlap.
    for (auto& task : tasks)
        task->start();
    // The queue counts finished tasks in this thread's event loop: keep it
    // turning while the downloads run.
    QVERIFY(waitFor([&] { return journal.resultCount() == 12; }, 60000));
    QVERIFY(journal.maxInFlight <= 10);
    // The limit must also be reached; a queue that ran fewer at once would pass the check above.
    QCOMPARE(journal.maxInFlight.load(), 10);
    {
        std::lock_guard<std::mutex> lock(journal.mutex);
        int starts = 0;
        int finishes = 0;
        for (const QString& event : journal.events) {
            // With ten slots, the eleventh start needs an earlier finish. This reads the recorded
            // order of events, which the counters do not keep.
            if (event.startsWith("start") && ++starts == 11)
                QVERIFY2(finishes > 0, "the 11th download started before any had ended");
            if (event.startsWith("finished"))
                ++finishes;
        }
    }
    for (int i = 0; i < 12; ++i) {
        const QString name = QString("cap%1.bin").arg(i);
        QCOMPARE(journal.result(name), QString());
        QCOMPARE(sha256sumOf(target(name)), sha256sumOf(m_nginx.filesDir() + "/" + name));
    }
    QVERIFY(allReleased(tasks));
}

void TestSkeinTask::cancelWaitingAndStopRunning()
{
    Journal journal;
    QList<QPointer<RSkeinDownload>> running;
    for (int i = 0; i < 10; ++i) {
        // About 16 s each at the slow rate: all still running when stopped.
        const QString name = QString("busy%1.bin").arg(i);
        m_nginx.writeFile(name, 4000000);
        auto* task = new RSkeinDownload(m_nginx.url("/slow/" + name), target(name));
        task->set_thread_count(1);
        journal.watch(task, name);
        running << task;
        task->start();
    }
    // All ten slots must be taken before the next task is started, or it could run at once.
    QVERIFY(waitFor([&] { return journal.count("start") == 10; }, 20000));

    m_nginx.writeFile("waiting.bin", 100000);
    auto* waiting = new RSkeinDownload(m_nginx.url("/plain/waiting.bin"), target("waiting.bin"));
    journal.watch(waiting, "waiting.bin");
    QPointer<RSkeinDownload> waitingGuard = waiting;
    waiting->start();
    // Gives the queue time to start the eleventh task if it were going to; the count must stay at
    // 10.
    QTest::qWait(300);
    QCOMPARE(journal.count("start"), 10);
    // Stopped ahead of the running tasks, because ending one of those would free a slot and the
    // waiting task could start.
    waiting->stop();
    for (const auto& task : qAsConst(running)) {
        if (task)
            task->stop();
    }
    QVERIFY(waitFor([&] { return journal.resultCount() == 11; }, 20000));

    // A task stopped while waiting reports CANCELED and leaves no trace: no start, no target file,
    // no request in the server's log. The ten stopped while running report a failed slice instead.
    QCOMPARE(journal.result("waiting.bin"), QStringLiteral("CANCELED"));
    QCOMPARE(journal.count("start waiting.bin"), 0);
    QVERIFY(!QFile::exists(target("waiting.bin")));
    QCOMPARE(accessLines("waiting.bin"), QStringList());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(
            journal.result(QString("busy%1.bin").arg(i)), QStringLiteral("SLICE_DOWNLOAD_FAILED"));
    // The task that never started has to be released too.
    running << waitingGuard;
    QVERIFY(allReleased(running));
}

void TestSkeinTask::stoppedTaskResumes()
{
    m_nginx.writeFile("resume.bin", 1000000);
    const QString url = m_nginx.url("/slow/resume.bin");
    Journal journal;
    // Atomic because the direct connection below writes it from the emitting thread while this
    // thread polls it.
    std::atomic<qint64> done { 0 };
    auto* task = new RSkeinDownload(url, target("resume.bin"));
    task->set_thread_count(1);
    journal.watch(task, "first");
    connect(
        task, &RSkeinDownload::signal_progress, task,
        [&](qlonglong, qlonglong bytes) { done = bytes; }, Qt::DirectConnection);
    task->start();
    // Stopping before any bytes have arrived would leave nothing to resume.
    QVERIFY(waitFor([&] { return done > 0; }, 20000));
    task->stop();
    QVERIFY(waitFor([&] { return journal.resultCount() == 1; }, 20000));
    QCOMPARE(journal.result("first"), QStringLiteral("SLICE_DOWNLOAD_FAILED"));
    // The resume index stays; a new task for the same file carries on where
    // the stopped one was instead of fetching it again whole.
    QVERIFY(QFile::exists(target("resume.bin") + ".pffindex"));
    QVERIFY(!QFile::exists(target("resume.bin")));
    // The stopped request may be logged late. Its line must be there before the count is taken, or
    // its bytes would be added to those of the second task.
    QVERIFY(waitFor([&] { return !accessLines("resume.bin").isEmpty(); }));
    const int linesBefore = accessLines("resume.bin").size();

    auto* restart = new RSkeinDownload(url, target("resume.bin"));
    journal.watch(restart, "again");
    restart->start();
    QVERIFY(waitFor([&] { return journal.resultCount() == 2; }, 20000));
    QCOMPARE(journal.result("again"), QString());
    QCOMPARE(sha256sumOf(target("resume.bin")), sha256sumOf(m_nginx.filesDir() + "/resume.bin"));
    QVERIFY(waitFor([&] { return accessLines("resume.bin").size() > linesBefore; }));
    qint64 sent = 0;
    // The fourth field is taken as the bytes sent; a line without it adds 0.
    for (const QString& line : accessLines("resume.bin").mid(linesBefore))
        sent += line.split(' ').value(3).toLongLong();
    // A download from the start would send at least 1000000 bytes. Staying below 900000 means that
    // more than 100000 were kept from the first task.
    QVERIFY2(sent < 1000000 - 100000, qPrintable(QString::number(sent)));
}

void TestSkeinTask::reportsOfASuccessfulTask()
{
    // A URL with a blank goes out with "%20" in its place; a slow file runs
    // long enough for the speed reporter's one-second beat.
    m_nginx.writeFile("with blank.bin", 400000);
    auto* task = new RSkeinDownload(m_nginx.url("/slow/with blank.bin"), target("blank.bin"));
    QPointer<RSkeinDownload> guard = task;
    QStringList order;
    qlonglong lastDone = -1;
    qlonglong lastTotal = 0;
    bool wentBack = false;
    int speeds = 0;
    QString finishedFile;
    QString finishedError = "<none>";
    // With the test object as context, reports from another thread are queued to this one, so
    // plain variables are enough here, unlike in Journal. They arrive only while waitFor turns the
    // event loop.
    connect(task, &RSkeinDownload::signal_start, this, [&] { order << "start"; });
    connect(task, &RSkeinDownload::signal_progress, this, [&](qlonglong total, qlonglong done) {
        // A run of progress reports becomes one entry, which keeps the list short and its order
        // readable.
        if (order.isEmpty() || order.last() != "progress")
            order << "progress";
        // A fall from 5000 to 4000 counts as going back; a report of 0 does not.
        wentBack = wentBack || (done < lastDone && done > 0);
        lastDone = done;
        lastTotal = total;
    });
    connect(task, &RSkeinDownload::signal_speed, this, [&](qlonglong) { ++speeds; });
    connect(task, &RSkeinDownload::signal_finished, this,
        [&](const QString& file, const QString& error) {
            order << "finished";
            finishedFile = file;
            finishedError = error;
        });
    task->start();
    QVERIFY(waitFor([&] { return order.contains("finished"); }, 30000));
    QCOMPARE(finishedError, QString());
    QCOMPARE(finishedFile, target("blank.bin"));
    QCOMPARE(order.first(), QStringLiteral("start"));
    QVERIFY(order.contains("progress"));
    QVERIFY(!wentBack);
    QCOMPARE(lastTotal, qlonglong(400000));
    QVERIFY(speeds > 0);
    QCOMPARE(sha256sumOf(target("blank.bin")), sha256sumOf(m_nginx.filesDir() + "/with blank.bin"));
    // The log shows the request as it was sent, so the encoded form is looked for, not the blank.
    QVERIFY(!accessLines("/slow/with%20blank.bin").isEmpty());
    QVERIFY(allReleased(QList<QPointer<RSkeinDownload>> { guard }));
}

void TestSkeinTask::blockingDownloadOnAWorkerThread()
{
    // Slow enough for the progress reporter's half-second beat.
    m_nginx.writeFile("blocking.bin", 600000);
    // Starts at -1 so that a callback that never came is not taken for success, which is 0.
    std::atomic<int> result { -1 };
    std::atomic<qint64> lastProgress { 0 };
    QThread* worker = QThread::create([&] {
        RNetUtils::download_by_skein(
            m_nginx.url("/slow/blocking.bin").toStdString(), target("blocking.bin").toStdString(),
            [&](int code) { result = code; },
            [&](qint64 total, qint64 done) {
                // Only reports with the right total count, so the check on lastProgress covers
                // both values.
                if (total == 600000)
                    lastProgress = done;
            },
            {});
    });
    worker->start();
    // wait() does not turn this thread's event loop, so the download has to finish without its
    // help. It also keeps the captured locals alive until the worker is done.
    QVERIFY(worker->wait(30000));
    delete worker;
    QCOMPARE(result.load(), 0);
    QVERIFY(lastProgress > 0);
    QCOMPARE(
        sha256sumOf(target("blocking.bin")), sha256sumOf(m_nginx.filesDir() + "/blocking.bin"));
}

void TestSkeinTask::blockingDownloadRefusesEmptyUrl()
{
    // Created before the worker starts, so that its message is caught.
    LogCapture log;
    std::atomic<int> result { -1 };
    QThread* worker = QThread::create([&] {
        RNetUtils::download_by_skein(std::string(), target("never.bin").toStdString(),
            [&](int code) { result = code; }, {}, {});
    });
    worker->start();
    QVERIFY(worker->wait(30000));
    delete worker;
    // The callback's code 2 and the name INVALID_URL in the log must both report the refusal, and
    // no file may appear.
    QCOMPARE(result.load(), 2);
    QVERIFY(log.contains("Download Failed: \"INVALID_URL\""));
    QVERIFY(!QFile::exists(target("never.bin")));
}

QTEST_MAIN(TestSkeinTask)
#include "tst_skeintask.moc"
