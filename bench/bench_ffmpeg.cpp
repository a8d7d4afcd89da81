// The ffmpeg runner against a bare QProcess running the same ffmpeg command:
// a 60-s 320x240 test clip transcoded with libx264, status lines every 0.1 s,
// so every run parses real status chunks. Seven alternating rounds through
// start(false), start(true), executeAsync and the bare QProcess; the encoder
// cache is warm and the total duration given. Also: the cold encoder choice,
// the duration query a run without a total makes, and the cost of reading
// one status chunk.

#include "media/ffmpegoutput_p.h"
#include "media/rffutilsex.h"
#include "shell/rapplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

const int rounds = 7;
// Must match the duration given to testsrc below; the runners receive it as the total that
// progress is measured against.
const qint64 clipMs = 60000;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// Sorts a copy, so the samples stay in round order for the per-round ratios. An empty vector makes
// at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The defaults describe a failed run without progress, so a path that gives up early needs to set
// nothing.
struct Run
{
    double seconds = 0;
    int lastProgress = -1; // -1: a path without progress
    bool ok = false;
};

struct Bench
{
    QString tool;
    QString clip;
    QString folder;
    QStringList chunks; // the bare path's output of its first run

    // All paths share these arguments apart from the output name, so they do the same encoding
    // work. The -y matters because every round writes to the same names again.
    QStringList arguments(const QString& output) const
    {
        return { QStringLiteral("-hide_banner"), QStringLiteral("-i"), clip, QStringLiteral("-c:v"),
            QStringLiteral("libx264"), QStringLiteral("-stats_period"), QStringLiteral("0.1"),
            QStringLiteral("-y"), QDir(folder).filePath(output) };
    }

    Run runnerAsync()
    {
        Run run;
        RFFUtilsEx runner;
        QEventLoop loop;
        QObject::connect(
            &runner, &RFFUtilsEx::signalProgress, [&](int value) { run.lastProgress = value; });
        QObject::connect(&runner, &RFFUtilsEx::signalFinished, [&](int code) {
            run.ok = code == 0;
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        // When start returns false the loop is skipped, run.ok stays false and the round is
        // voided.
        if (runner.start(arguments("async.mp4"), clipMs, false))
            loop.exec();
        run.seconds = seconds(timer);
        return run;
    }

    // Leaves lastProgress at -1, which exempts this path from the progress check in main.
    Run runnerSync()
    {
        Run run;
        RFFUtilsEx runner;
        QElapsedTimer timer;
        timer.start();
        run.ok = runner.start(arguments("sync.mp4"), clipMs, true);
        run.seconds = seconds(timer);
        return run;
    }

    Run pool()
    {
        Run run;
        // Atomic because the progress callback may run on a pool thread while this function waits.
        // The callback holds a reference to it, so the function must not return before the job is
        // done.
        std::atomic<int> last { -1 };
        QElapsedTimer timer;
        timer.start();
        QFuture<FFmpegTaskResult> future = RFFUtilsEx::executeAsync(arguments("pool.mp4"),
            QString(), QString(), clipMs, [&](int percent, const QString&) { last = percent; });
        // QFuture::waitForFinished() could run the job on this thread.
        QFutureWatcher<FFmpegTaskResult> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        // A job that is already done needs no loop. One that finishes between this check and
        // exec() is not lost: the watcher's notice is queued and delivered once the loop runs.
        if (!future.isFinished())
            loop.exec();
        run.seconds = seconds(timer);
        run.ok = future.result().success;
        run.lastProgress = last;
        return run;
    }

    Run bare()
    {
        Run run;
        QProcess process;
        // ffmpeg writes its status lines to standard error; merging the channels brings them to
        // the standard output signal connected below.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(folder);
        // Decided once before the run: testing chunks inside the handler would stop the collecting
        // after the first chunk.
        const bool keep = chunks.isEmpty();
        qint64 characters = 0;
        // Reads and decodes the output as text, so the baseline also pays for draining the pipe,
        // but not for parsing.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
            const QString text = QString::fromUtf8(process.readAll());
            characters += text.size();
            if (keep)
                chunks << text;
        });
        QEventLoop loop;
        QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
            &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        process.start(tool, arguments("bare.mp4"));
        // Gives ffmpeg end of file on its standard input, so it cannot wait there for key
        // commands.
        process.closeWriteChannel();
        loop.exec();
        run.seconds = seconds(timer);
        // A clean exit is not enough: without any output the run would not have exercised the
        // status lines.
        run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
            && characters > 0;
        return run;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is built, which loads the platform plugin. A
    // value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    QTemporaryDir work;
    Bench bench;
    bench.folder = work.path();
    bench.tool = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    bench.clip = QDir(work.path()).filePath(QStringLiteral("clip60s.mp4"));
    if (bench.tool.isEmpty()) {
        std::printf("ffmpeg not found\n");
        return 1;
    }
    const int made = QProcess::execute(bench.tool,
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"), QStringLiteral("testsrc=duration=60:size=320x240:rate=25"),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), QStringLiteral("-y"), bench.clip });
    if (made != 0) {
        std::printf("could not make the clip\n");
        return 1;
    }

    // The first choice of the process is the cold one: it runs ffmpeg's
    // encoder listing; afterwards the cache answers.
    QElapsedTimer timer;
    timer.start();
    bool isHw = false;
    const QString encoder = RFFUtilsEx::get_video_encode(QStringLiteral("libx264"), true, isHw);
    const double coldChoice = seconds(timer);

    std::vector<double> durationQueries;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        RFFUtilsEx::get_video_duration(bench.clip);
        durationQueries.push_back(seconds(timer));
    }

    const char* const names[] = { "start(false)", "start(true)", "executeAsync", "bare QProcess" };
    // Indexed by path, with the bare process last. Only whole usable rounds are added, so the same
    // index in each vector means the same round.
    std::vector<double> times[4];
    int voided = 0;
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        Run runs[4];
        for (int k = 0; k < 4; ++k) {
            // Round 0 runs 0 1 2 3, round 1 runs 1 2 3 0, and round 4 begins with 0 again. Results
            // are stored by path, not by position.
            const int path = (round + k) % 4; // each round starts with the next path
            switch (path) {
            case 0:
                runs[path] = bench.runnerAsync();
                break;
            case 1:
                runs[path] = bench.runnerSync();
                break;
            case 2:
                runs[path] = bench.pool();
                break;
            default:
                runs[path] = bench.bare();
                break;
            }
        }
        // A round counts only if all four runs succeeded and any reported progress reached 90. A
        // last value of 60 voids the round even with exit code 0, while -1 passes. Failures are
        // counted per run, voids per round.
        bool usable = true;
        for (const Run& run : runs) {
            if (!run.ok) {
                ++failed;
                usable = false;
            } else if (run.lastProgress >= 0 && run.lastProgress < 90) {
                usable = false;
            }
        }
        if (!usable) {
            ++voided;
            continue;
        }
        for (int path = 0; path < 4; ++path)
            times[path].push_back(runs[path].seconds);
    }
    if (times[3].empty()) {
        std::printf("every round was voided (%d failed runs)\n", failed);
        return 1;
    }

    // What one output chunk costs the runner: the error phrases and the
    // position, over the real chunks of one run.
    const int repeats = 200;
    timer.start();
    // Printed at the end as the checksum, which keeps the parsing from being optimised away.
    double sink = 0;
    for (int r = 0; r < repeats; ++r) {
        for (const QString& chunk : qAsConst(bench.chunks)) {
            if (!reelkit::ffmpegHasErrorPhrase(chunk))
                sink += reelkit::ffmpegProgressRatio(chunk, int(clipMs));
        }
    }
    // The divisor cannot be zero: a usable round implies a bare run with output, so chunks were
    // collected. For example, 200 repeats of 500 chunks in 200 ms give 2 us per chunk.
    const double perChunkUs = double(timer.nsecsElapsed()) / 1e3 / (repeats * bench.chunks.size());

    // The machine's load drifts during a run: each round's own ratio pairs
    // runs made moments apart.
    std::vector<double> roundRatios[3];
    // Example: 2.10 s against 2.00 s for the bare process in the same round gives 1.05.
    for (std::size_t r = 0; r < times[3].size(); ++r) {
        for (int path = 0; path < 3; ++path)
            roundRatios[path].push_back(times[path][r] / times[3][r]);
    }
    const double bare = median(times[3]);
    std::printf("60-s 320x240 libx264 transcode, -stats_period 0.1, %zu of %d rounds used "
                "(%d voided):\n",
        times[3].size(), rounds, voided);
    // The first ratio divides two medians that may come from different rounds; the second takes
    // the median of ratios formed within a round.
    for (int path = 0; path < 3; ++path)
        std::printf("  %-14s median %.3f s, ratio to bare %.3f (target <= 1.05), "
                    "median of the rounds' ratios %.3f\n",
            names[path], median(times[path]), median(times[path]) / bare,
            median(roundRatios[path]));
    const auto [fastest, slowest] = std::minmax_element(times[3].begin(), times[3].end());
    std::printf("  %-14s median %.3f s (%.3f to %.3f s)\n", names[3], bare, *fastest, *slowest);
    std::printf(
        "cold encoder choice (\"libx264\" -> \"%s\"): %.3f s\n", qPrintable(encoder), coldChoice);
    std::printf(
        "duration query of a run without a total: median %.1f ms\n", median(durationQueries) * 1e3);
    std::printf("status chunk parse: %.2f us per chunk (%d chunks a run, checksum %.0f)\n",
        perChunkUs, int(bench.chunks.size()), sink);
    return 0;
}
