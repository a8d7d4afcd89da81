// Time per log line through the installed message handler (each line
// flushed to the file, as the logger does), against a plain fprintf + fflush
// per line into a file, in turns in the same run with 1 and 8 threads:
// median [min-max] of 5 runs each and the ratio of the medians.
//
// "qInfo() stream" is what library code does: compose with Qt's debug stream,
// then the handler formats and writes. "handler alone" hands the handler a
// ready message, so it shows the handler's own cost per line.

#include "foundation/rlogger.h"

#include "support/benchstats.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs `work(thread)` on `threads` threads at once; returns the seconds taken.
double timed(int threads, const std::function<void(int)>& work)
{
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(QThread::create([&work, t] { work(t); }));
    QElapsedTimer timer;
    timer.start();
    for (auto& w : workers)
        w->start();
    for (auto& w : workers)
        w->wait();
    return double(timer.nsecsElapsed()) / 1e9;
}

double handlerLinesPerSecond(const QString& path, int threads, int linesPerThread, bool stream)
{
    QFile::remove(path);
    RLogger::logFile = path;
    startLog(QString());
    const QtMessageHandler previous = qInstallMessageHandler(logMethod);
    const QString ready = QStringLiteral("bench line 0 123456");
    const double seconds = timed(threads, [linesPerThread, stream, &ready](int t) {
        const QMessageLogContext context;
        for (int i = 0; i < linesPerThread; ++i) {
            if (stream)
                qInfo() << "bench line" << t << i;
            else
                logMethod(QtInfoMsg, context, ready);
        }
    });
    closeLog(); // its closing line goes to the closed file, not the terminal
    qInstallMessageHandler(previous);
    return threads * linesPerThread / seconds;
}

double plainLinesPerSecond(const QString& path, int threads, int linesPerThread)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return 0;
    const double seconds = timed(threads, [file, linesPerThread](int t) {
        for (int i = 0; i < linesPerThread; ++i) {
            std::fprintf(file, "bench line %d %d\n", t, i);
            std::fflush(file);
        }
    });
    std::fclose(file);
    return threads * linesPerThread / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_logger: no temporary folder\n");
        return 1;
    }
    const int totalLines = 200000;
    benchPrint("ns per line, median [min-max] of 5 runs each, in turns");
    std::printf(
        "%-8s %-16s %-22s %-22s %s\n", "threads", "path", "ours", "fprintf+fflush", "cost ratio");
    for (int threads : { 1, 8 }) {
        const int perThread = totalLines / threads;
        for (bool stream : { true, false }) {
            // A short warm-up of each, then the measured runs.
            handlerLinesPerSecond(dir.filePath(QStringLiteral("warm.log")), threads, 1000, stream);
            plainLinesPerSecond(dir.filePath(QStringLiteral("warm.txt")), threads, 1000);
            const BenchPair runs = benchInTurns(
                5,
                [&] {
                    return 1e9
                        / handlerLinesPerSecond(dir.filePath(QStringLiteral("handler.log")),
                            threads, perThread, stream);
                },
                [&] {
                    return 1e9
                        / plainLinesPerSecond(
                            dir.filePath(QStringLiteral("plain.txt")), threads, perThread);
                });
            const BenchStats a = benchStats(runs.ours);
            const BenchStats b = benchStats(runs.theirs);
            std::printf("%-8d %-16s %-22s %-22s %.2fx\n", threads,
                stream ? "qInfo() stream" : "handler alone", qPrintable(benchShow(a, 0)),
                qPrintable(benchShow(b, 0)), a.median / b.median);
            std::fflush(stdout);
        }
    }
    return 0;
}
