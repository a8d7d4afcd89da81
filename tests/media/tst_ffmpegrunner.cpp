// The runner against Debian's ffmpeg: asynchronous runs with progress, an
// error phrase, the retry without a hardware encoder, cancel, synchronous
// runs, a missing tool, executeAsync, and pool jobs beside runs on the GUI
// thread.

#include "apptest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "messageboxwatch.h"
#include "waitfor.h"

#include "foundation/rprocessmgr.h"
#include "media/encodercaches_p.h"
#include "media/rffutilsex.h"
#include "shell/rmessagebox.h"
#include "widgets/controls/rpushbutton.h"

#include <QDir>
#include <QFutureWatcher>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using mediatest::clip;
using mediatest::sandboxFile;

namespace {

// The codec name follows "-c:v", the place where the runner can swap in a hardware encoder, and
// the output comes last. The audio is copied, so the run depends on the video encoder alone, and
// "-y" lets a later run overwrite the same file without ffmpeg asking.
QStringList encodeClip(const QString& input, const QString& output)
{
    return { QStringLiteral("-i"), input, QStringLiteral("-c:v"), QStringLiteral("libx264"),
        QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-c:a"),
        QStringLiteral("copy"), QStringLiteral("-y"), output };
}

// The "Start:" lines the runner logged (the process manager logs its own).
QStringList startLines(const LogCapture& log)
{
    // Keeps the log's order, so with a retry first() is the first attempt and last() is the final
    // one. An empty result means the runner logged no start, so callers check for that before they
    // take first() or last().
    QStringList lines;
    for (const QString& line : log.messages(QtInfoMsg))
        if (line.startsWith(QLatin1String("Start:")))
            lines << line;
    return lines;
}

// Restores the search path when it goes.
struct SearchPathEmptied
{
    // The environment belongs to the whole process, so while this object lives the tool is also
    // hidden from jobs on pool threads. Keep its scope just long enough to cover the start under
    // test.
    SearchPathEmptied()
        : saved(qgetenv("PATH"))
    {
        qputenv("PATH", "");
    }
    ~SearchPathEmptied() { qputenv("PATH", saved); }
    QByteArray saved;
};

} // namespace

class TestFfmpegRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again for each data row. It drops cached
    // encoder choices, so the encoder seeded by the retry test cannot reach the tests after it.
    void init();
    void managerClosesInput();
    void asyncRunReportsProgress();
    void errorPhraseEndsRun();
    void failedHardwareEncodeIsRetried();
    void cancelEndsRun();
    void syncRun_data();
    void syncRun();
    void missingTool();
    void executeAsync_data();
    void executeAsync();
    void poolJobsBesideGuiRuns();
};

void TestFfmpegRunner::initTestCase()
{
    QVERIFY(QFileInfo::exists(clip(QStringLiteral("clip4s.mp4"))));
    // An adapter of no known vendor: every choice is a software one.
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Test display") };
}

void TestFfmpegRunner::init()
{
    reelkit::resetEncoderCachesForTests();
}

void TestFfmpegRunner::managerClosesInput()
{
    // cat reads its input to the end: with the switch it ends at once.
    RProcessMgr manager(QStringLiteral("cat"), {});
    // The switch has to be set before start(). With the input left open, cat would wait for more
    // data and the ten-second wait below would run out.
    manager.close_write_channel = true;
    QSignalSpy finished(&manager, &RProcessMgr::signalFinished);
    QVERIFY(manager.start() > 0);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
}

void TestFfmpegRunner::asyncRunReportsProgress()
{
    LogCapture log;
    RFFUtilsEx runner;
    QSignalSpy progress(&runner, &RFFUtilsEx::signalProgress);
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    const QString output = sandboxFile(QStringLiteral("progress/out.mp4"));
    QStringList args = encodeClip(clip(QStringLiteral("clip4s.mp4")), output);
    // Prepending "-re" moves the input from index 1 to index 2, so inserting at 3 puts the switch
    // right after the input and before "-c:v". "-re" makes ffmpeg read the four-second clip at its
    // own speed, which leaves time for several progress signals.
    args.prepend(QStringLiteral("-re"));
    args.insert(3, QStringLiteral("-no_hdacc"));
    runner.setArguments(args);
    QVERIFY(runner.start(false));
    QVERIFY(finished.wait(30000));
    // The finished signal may arrive while the runner still counts as running, so that state is
    // waited for separately. The extra 100 ms of event handling would let a second finished signal
    // show up and break the count of one.
    QVERIFY(waitFor([&] { return !runner.isRunning(); }));
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);

    // Progress has to start at 0 and may repeat a value but not fall. The last value needs to
    // reach 90 and not 100, because ffmpeg's final position line can come before the very end.
    QVERIFY(progress.count() > 2);
    QCOMPARE(progress.first().at(0).toInt(), 0);
    int last = 0;
    for (const QList<QVariant>& value : progress) {
        QVERIFY(value.at(0).toInt() >= last);
        last = value.at(0).toInt();
    }
    QVERIFY2(last >= 90, qPrintable(QString::number(last)));

    const QStringList starts = startLines(log);
    QVERIFY(!starts.isEmpty());
    // The switch is meant for the runner and must be taken out of the arguments: ffmpeg does not
    // know it and would refuse the command line.
    for (const QString& line : starts)
        QVERIFY2(!line.contains(QLatin1String("-no_hdacc")), qPrintable(line));
    // The output folder was made for the tool.
    QVERIFY(qAbs(mediatest::probedSeconds(output) - 4.0) <= 0.2);
    // The runner was given no separate output path, so it must have found this one in the argument
    // list.
    QCOMPARE(runner.getOutputFile(), output);
}

void TestFfmpegRunner::errorPhraseEndsRun()
{
    RFFUtilsEx runner;
    // Both handlers append to one list, so the list shows how the two signals follow each other.
    // Two separate spies would give the counts but not the order.
    QStringList order;
    connect(&runner, &RFFUtilsEx::signalFinished, this,
        [&](int code) { order << QStringLiteral("finished %1").arg(code); });
    connect(&runner, &RFFUtilsEx::quit, this, [&] { order << QStringLiteral("quit"); });
    // "abc" is no valid size for the scale filter, so ffmpeg prints an error and gives up before
    // it encodes anything.
    runner.setArguments({ QStringLiteral("-i"), clip(QStringLiteral("clip2s.mp4")),
        QStringLiteral("-vf"), QStringLiteral("scale=abc"), QStringLiteral("-y"),
        sandboxFile(QStringLiteral("scaled.mp4")) });
    QVERIFY(runner.start(false));
    QVERIFY(waitFor([&] { return order.contains(QStringLiteral("quit")); }, 30000));
    // ffmpeg itself ends with 1 afterwards: that end is not reported again.
    QVERIFY(waitFor([&] { return !runner.isRunning(); }, 30000));
    QTest::qWait(100);
    // The error text is reported as -10, and quit comes after it. Exactly one "finished" entry may
    // exist: reporting the process's own exit as well would add "finished 1" and make the count
    // two.
    QCOMPARE(order.first(), QStringLiteral("finished -10"));
    QCOMPARE(order.at(1), QStringLiteral("quit"));
    QCOMPARE(order.filter(QStringLiteral("finished")).size(), 1);
}

void TestFfmpegRunner::failedHardwareEncodeIsRetried()
{
    // As if this machine had passed the Quick Sync test: the runner puts
    // h264_qsv in, ffmpeg really fails with it here.
    reelkit::seedVideoEncoderForTests(QStringLiteral("libx264_1"), QStringLiteral("h264_qsv"));
    LogCapture log;
    RFFUtilsEx runner;
    QSignalSpy started(&runner, &RFFUtilsEx::signalStart);
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    const QString output = sandboxFile(QStringLiteral("retried.mp4"));
    runner.setArguments(encodeClip(clip(QStringLiteral("clip2s.mp4")), output));
    QVERIFY(runner.start(false));
    QVERIFY(finished.wait(30000));
    QVERIFY(waitFor([&] { return !runner.isRunning(); }, 30000));
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    // Two starts but one finish: the failed first attempt stays hidden from whoever listens for
    // signalFinished, and they see only the retry's result, 0.
    QCOMPARE(started.count(), 2);

    const QStringList warnings = log.messages(QtWarningMsg).filter(QStringLiteral("FFMPEG Error:"));
    QVERIFY(!warnings.isEmpty());
    QVERIFY(log.contains(QStringLiteral("!!!Ffmpmeg failed, try it with no ffmpeg:")));
    const QStringList starts = startLines(log);
    // The first command must carry the hardware encoder and the last one the software encoder.
    // Checking the last line for both names makes sure the codec was replaced and not added beside
    // the old one.
    QVERIFY(starts.first().contains(QLatin1String("h264_qsv")));
    QVERIFY(starts.last().contains(QLatin1String("libx264")));
    QVERIFY(!starts.last().contains(QLatin1String("h264_qsv")));
    QCOMPARE(mediatest::streamCount(output, QStringLiteral("video")), 1);

    // The next start on this runner keeps the requested codec.
    log.clear();
    QVERIFY(runner.start(false));
    // The spy still holds the first run's signal, but wait() returns only for a new one. For the
    // same reason the code is read from last() and not from index 0.
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.last().at(0).toInt(), 0);
    for (const QString& line : startLines(log))
        QVERIFY2(!line.contains(QLatin1String("h264_qsv")), qPrintable(line));
}

void TestFfmpegRunner::cancelEndsRun()
{
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    // The input is a generated test picture and not a file, so the test states the length itself:
    // 60 seconds as 60000 milliseconds.
    runner.setTotalDuration(60000);
    runner.setArguments({ QStringLiteral("-re"), QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("testsrc=duration=60:size=160x120"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
        QStringLiteral("ultrafast"), QStringLiteral("-y"),
        sandboxFile(QStringLiteral("long.mp4")) });
    QVERIFY(runner.start(false));
    QTest::qWait(1000);
    QVERIFY(runner.isRunning());
    runner.cancel();
    // At its own rate the source would need about 59 more seconds after the one-second wait. An
    // end within 3000 ms can therefore come only from cancel().
    QVERIFY(waitFor([&] { return !runner.isRunning() && finished.count() == 1; }, 3000));
    QVERIFY(runner.isCancel());
    // A cancelled run reports 255, which listeners can tell apart from success (0) and from an
    // error phrase (-10).
    QCOMPARE(finished.at(0).at(0).toInt(), 255);
}

void TestFfmpegRunner::syncRun_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("result");
    QTest::newRow("clip") << clip(QStringLiteral("clip2s.mp4")) << true;
    QTest::newRow("missing input") << sandboxFile(QStringLiteral("nothing.mp4")) << false;
}

void TestFfmpegRunner::syncRun()
{
    QFETCH(QString, input);
    QFETCH(bool, result);
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    QSignalSpy progress(&runner, &RFFUtilsEx::signalProgress);
    const QString output = sandboxFile(QStringLiteral("sync.mp4"));
    // Both rows write to the same path. Without the removal, the "missing input" row would find
    // the file left by the "clip" row and its existence check would fail.
    QFile::remove(output);
    // The output is checked on the next line with no waiting, so this start() must return only
    // after ffmpeg has ended. Its result is the return value, and neither finished nor progress
    // may be emitted.
    QCOMPARE(runner.start(encodeClip(input, output), 1, true), result);
    QCOMPARE(QFileInfo::exists(output), result);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(progress.count(), 0);
}

void TestFfmpegRunner::missingTool()
{
    LogCapture log;
    RFFUtilsEx runner;
    QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
    QSignalSpy quit(&runner, &RFFUtilsEx::quit);
    runner.setArguments(encodeClip(clip(QStringLiteral("clip2s.mp4")), sandboxFile("x.mp4")));
    // The error box blocks the start until it is closed.
    QString shownText;
    // The handler is registered before start(), which does not return while the box is open. It
    // copies the text first and then clicks, since the click closes the box.
    whenMessageBoxShown([&](RMessageBox* box) {
        shownText = box->findChild<QLabel*>(QStringLiteral("MsgBoxLable"))->text();
        box->getBtn(0)->click();
    });
    {
        // The inner block puts the search path back as soon as start() has returned, so the checks
        // below run in the normal environment.
        SearchPathEmptied emptied;
        QVERIFY(!runner.start(false));
    }
    QCOMPARE(shownText, QStringLiteral("Can not find the process file:%1ffmpeg").arg(appDir()));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), -10);
    // The finished signal is emitted during start() itself, while quit is still pending when
    // start() returns. It needs the event loop, which quit.wait() runs.
    QCOMPARE(quit.count(), 0);
    QVERIFY(quit.wait(2000));
    const QString expected
        = QStringLiteral("\"No file\" \"Can not find the process file:%1ffmpeg\"").arg(appDir());
    QVERIFY2(log.messages(QtWarningMsg).contains(expected),
        qPrintable(log.messages(QtWarningMsg).join('\n')));
}

void TestFfmpegRunner::executeAsync_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<bool>("outputNamed");
    // The rows separate three ends. Success gives 0, a run that ffmpeg fails gives ffmpeg's own
    // code 1 and still names the output, and a process that never started gives -1 and an empty
    // output name.
    QTest::newRow("ok") << clip(QStringLiteral("clip2s.mp4")) << false << true << 0 << "" << true;
    QTest::newRow("missing input") << sandboxFile(QStringLiteral("nothing.mp4")) << false << false
                                   << 1 << "FFmpeg process failed with exit code: 1" << true;
    QTest::newRow("no tool") << clip(QStringLiteral("clip2s.mp4")) << true << false << -1
                             << "Failed to start FFmpeg process" << false;
}

void TestFfmpegRunner::executeAsync()
{
    QFETCH(QString, input);
    QFETCH(bool, emptyPath);
    QFETCH(bool, success);
    QFETCH(int, exitCode);
    QFETCH(QString, errorMessage);
    QFETCH(bool, outputNamed);
    const QString output = sandboxFile(QStringLiteral("async.mp4"));
    QFile::remove(output);
    // No video codec named: no encoder test runs while the tool is missing.
    // At the input's own rate, so that ffmpeg prints positions along the way.
    const QStringList args { QStringLiteral("-re"), QStringLiteral("-i"), input,
        QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-y"), output };
    // Called on the job's thread only, one call at a time.
    QList<int> percents;
    // Written on the job's thread and read on the GUI thread, hence atomic. The percent list needs
    // no lock because it is read only after the future has finished.
    std::atomic<bool> onGuiThread { false };
    QThread* gui = QThread::currentThread();
    const auto progress = [&](int percent, const QString& text) {
        QVERIFY(text.startsWith(QLatin1String("Processing: ")));
        percents << percent;
        if (QThread::currentThread() == gui)
            onGuiThread = true;
    };
    // The path is emptied before the job is queued and restored only after the future has
    // finished, because the pool may start the job at any moment in between. For the other rows
    // the pointer stays null.
    std::unique_ptr<SearchPathEmptied> emptied(emptyPath ? new SearchPathEmptied : nullptr);
    QFuture<FFmpegTaskResult> future
        = RFFUtilsEx::executeAsync(args, QString(), QString(), 2000, progress);
    // Waiting with QFuture::waitForFinished() would run a job that has not
    // started yet on this thread.
    QVERIFY(waitFor([&] { return future.isFinished(); }, 30000));
    emptied.reset();
    const FFmpegTaskResult result = future.result();
    QCOMPARE(result.success, success);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.errorMessage, errorMessage);
    QCOMPARE(result.outputFile, outputNamed ? output : QString());
    QCOMPARE(QFileInfo::exists(output), success);
    QVERIFY(!onGuiThread);
    // Rows that fail make no promise about progress, so the list is checked for a successful run
    // alone.
    if (success) {
        // The job's progress never falls back and reaches the end.
        QVERIFY(!percents.isEmpty());
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents.at(i) >= percents.at(i - 1));
        QVERIFY2(percents.last() >= 90, qPrintable(QString::number(percents.last())));
    }
}

void TestFfmpegRunner::poolJobsBesideGuiRuns()
{
    // Eight pool jobs choose their encoder (nothing cached) while the GUI
    // thread runs and chooses too.
    mediatest::app()->graphic_card_list.clear();
    QList<QFuture<FFmpegTaskResult>> jobs;
    // Each job writes its own file, pool0.mp4 to pool7.mp4, so they can run at the same time
    // without overwriting each other's output.
    for (int i = 0; i < 8; ++i) {
        QStringList args { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=duration=1:size=160x120"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-y"), sandboxFile(QStringLiteral("pool%1.mp4").arg(i)) };
        jobs << RFFUtilsEx::executeAsync(args, QString(), QString(), 1000, {});
    }
    // The three GUI runs follow one another, and each wait keeps the event loop going while the
    // pool jobs work. A new runner per round means its spy sees one run, so index 0 is that run's
    // result.
    for (int i = 0; i < 3; ++i) {
        RFFUtilsEx runner;
        QSignalSpy finished(&runner, &RFFUtilsEx::signalFinished);
        runner.setArguments(encodeClip(
            clip(QStringLiteral("clip2s.mp4")), sandboxFile(QStringLiteral("gui%1.mp4").arg(i))));
        QVERIFY(runner.start(false));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
    }
    for (QFuture<FFmpegTaskResult>& job : jobs) {
        // waitFor() keeps handling events on this thread until the job ends. The error message is
        // passed along so that a failing job explains itself.
        QVERIFY(waitFor([&] { return job.isFinished(); }, 60000));
        QVERIFY2(job.result().success, qPrintable(job.result().errorMessage));
    }
    mediatest::app()->graphic_card_list = QStringList { QStringLiteral("Test display") };
}

APP_TEST_MAIN(TestFfmpegRunner)

#include "tst_ffmpegrunner.moc"
