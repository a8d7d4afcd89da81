// Batches: every job runs whatever ffmpeg says, a job that crashes ends the
// batch, an empty batch still reports its start and end; and a run never
// waits on its closed input for an answer to ffmpeg's overwrite question.

#include "apptest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "waitfor.h"

#include "foundation/rprocessmgr.h"
#include "media/rffutilsex.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using mediatest::clip;
using mediatest::sandboxFile;

namespace {

QStringList copyJob(const QString& input, const QString& output)
{
    return { QStringLiteral("-i"), input, QStringLiteral("-c"), QStringLiteral("copy"),
        QStringLiteral("-y"), output };
}

// Records the runner's signals in the order they came.
struct SignalOrder
{
    explicit SignalOrder(RFFUtilsEx* runner)
    {
        QObject::connect(runner, &RFFUtilsEx::signalStart, [this] { events << "start"; });
        QObject::connect(runner, &RFFUtilsEx::signalProgress,
            [this](int value) { events << QStringLiteral("progress %1").arg(value); });
        QObject::connect(runner, &RFFUtilsEx::signalFinished,
            [this](int code) { events << QStringLiteral("finished %1").arg(code); });
    }
    QStringList events;
};

// Stops the runner's processes when a batch has not ended in time, so a
// hang fails the case instead of the whole suite.
struct Watchdog
{
    Watchdog(RFFUtilsEx* runner, int ms)
    {
        QTimer::singleShot(ms, runner, [this, runner] {
            fired = true;
            for (RProcessMgr* manager : runner->findChildren<RProcessMgr*>())
                manager->stop();
        });
    }
    bool fired = false;
};

} // namespace

class TestFfmpegBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void batchRunsEveryJob();
    void batchEndsAtCrash();
    void emptyBatch();
    void existingOutputIsNotOverwritten();
};

void TestFfmpegBatch::initTestCase()
{
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Test display") };
}

void TestFfmpegBatch::batchRunsEveryJob()
{
    RFFUtilsEx runner;
    SignalOrder order(&runner);
    const QList<QStringList> jobs {
        copyJob(clip(QStringLiteral("clip2s.mp4")), sandboxFile(QStringLiteral("b1.mp4"))),
        copyJob(sandboxFile(QStringLiteral("nothing.mp4")), sandboxFile(QStringLiteral("b2.mp4"))),
        copyJob(clip(QStringLiteral("clip4s.mp4")), sandboxFile(QStringLiteral("b3.mp4"))),
    };
    QVERIFY(runner.start_batch(jobs, true));
    QVERIFY(QFileInfo::exists(sandboxFile(QStringLiteral("b1.mp4"))));
    QVERIFY(!QFileInfo::exists(sandboxFile(QStringLiteral("b2.mp4"))));
    QVERIFY(QFileInfo::exists(sandboxFile(QStringLiteral("b3.mp4"))));
    QCOMPARE(order.events.first(), QStringLiteral("start"));
    QCOMPARE(order.events.at(1), QStringLiteral("progress 0"));
    QCOMPARE(order.events.last(), QStringLiteral("finished 0"));
    QCOMPARE(order.events.at(order.events.size() - 2), QStringLiteral("progress 100"));
    QCOMPARE(order.events.filter(QStringLiteral("finished")).size(), 1);
    // Each job's end moves the progress to its share.
    QVERIFY(order.events.contains(QStringLiteral("progress 33")));
    QVERIFY(order.events.contains(QStringLiteral("progress 66")));
}

void TestFfmpegBatch::batchEndsAtCrash()
{
    mediatest::FakeTool crashing(
        QStringLiteral(REELKIT_MEDIA_TEST_DIR "/tools/crash.sh"), QStringLiteral("ffmpeg"));
    LogCapture log;
    RFFUtilsEx runner;
    SignalOrder order(&runner);
    QVERIFY(runner.start_batch(
        { { QStringLiteral("first-job") }, { QStringLiteral("second-job") } }, false));
    QVERIFY(log.messages(QtInfoMsg).contains(QStringLiteral("Failed FFMPEG: -11")));
    QVERIFY(log.contains(QStringLiteral("first-job")));
    QVERIFY(!log.contains(QStringLiteral("second-job")));
    QCOMPARE(order.events, (QStringList { "start", "progress 0", "progress 100", "finished -10" }));
}

void TestFfmpegBatch::emptyBatch()
{
    RFFUtilsEx runner;
    SignalOrder order(&runner);
    QVERIFY(runner.start_batch({}, true));
    QCOMPARE(order.events, (QStringList { "start", "progress 0", "progress 100", "finished 0" }));
}

void TestFfmpegBatch::existingOutputIsNotOverwritten()
{
    const QString existing = sandboxFile(QStringLiteral("existing.mp4"));
    QVERIFY(QFile::copy(clip(QStringLiteral("clip4s.mp4")), existing));
    const QString before = md5sumOf(existing);
    // No "-y": ffmpeg asks whether to overwrite and reads the end of its input.
    const QStringList job { QStringLiteral("-i"), clip(QStringLiteral("clip2s.mp4")),
        QStringLiteral("-c"), QStringLiteral("copy"), existing };

    RFFUtilsEx runner;
    SignalOrder order(&runner);
    Watchdog watchdog(&runner, 5000);
    QVERIFY(runner.start_batch({ job }, false));
    QVERIFY(!watchdog.fired);
    QCOMPARE(order.events.last(), QStringLiteral("finished 0"));
    QCOMPARE(md5sumOf(existing), before);

    // The same on a pool thread: the job reports ffmpeg's own exit code.
    QFuture<FFmpegTaskResult> future = RFFUtilsEx::executeAsync(job, QString(), QString(), 0, {});
    QVERIFY(waitFor([&] { return future.isFinished(); }, 5000));
    QCOMPARE(future.result().exitCode, 1);
    QCOMPARE(md5sumOf(existing), before);
}

APP_TEST_MAIN(TestFfmpegBatch)

#include "tst_ffmpegbatch.moc"
