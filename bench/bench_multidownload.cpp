// The ranged multi-part downloader against the download engine (same
// connection count) and aria2c (-x N -s N -k 1M --file-allocation=none),
// fetching one file from loopback nginx to tmpfs, median of the runs:
// unthrottled at N = 4, 10; at 10 MB/s per connection (limit_rate 10m) at
// N = 1, 4, 8. Ratios are times of the other tool / our time, so a ratio of
// 1.00 or more means we were at least as fast.
//
//   bench_multidownload [--size-mib S] [--runs R] [--slow-size-mib S]
#include "nettools.h"
#include "nginxserver.h"

#include "net/rcurlnet.h"
#include "net/rmultidownload.h"
#include "net/skein/skein.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Takes the list by value, so the sort leaves the caller's order alone. Needs at least one value;
// with 5 it returns the third smallest, with an even count the upper of the two middle ones.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Folds the outcome into *ok instead of overwriting it, so one failed run keeps the flag false for
// the rest of the measurement. work() stands first in the && because a false *ok in front would
// skip the run and time nothing.
double timeIt(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = work() && *ok;
    return timer.nsecsElapsed() / 1e9;
}

// Emptying the folder keeps a finished or partial file of the previous tool from being reused. The
// three callers do this inside their timed span, so the removal counts for each of them alike.
void clear(const QString& dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
}

// RMultiDownload reports by signals, so a local event loop runs until signalEnd or signalError
// quits it. Success needs signalFinished to have arrived by then and the file to have the full
// size.
bool ours(const QString& url, int parts, const QString& dir, qint64 size)
{
    clear(dir);
    RMultiDownload downloader;
    downloader.set_download_folder(dir);
    downloader.set_override_file(true);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&downloader, &RMultiDownload::signalFinished, [&] { finished = true; });
    QObject::connect(&downloader, &RMultiDownload::signalEnd, &loop, &QEventLoop::quit);
    QObject::connect(&downloader, &RMultiDownload::signalError, [&](const QString& error) {
        fprintf(stderr, "RMultiDownload: %s\n", qPrintable(error));
        loop.quit();
    });
    downloader.download(url, parts);
    loop.exec();
    return finished && QFileInfo(downloader.get_download_fileName()).size() == size;
}

// The engine hands back a future instead of signals, so get() simply blocks here and no event loop
// is needed.
bool engine(const QString& url, int parts, const QString& dir, qint64 size)
{
    clear(dir);
    const QString target = dir + "/engine.bin";
    skein2::Skein skein;
    skein.setThreadNum(parts);
    skein.setSlicePolicy(skein2::FixedNum, parts);
    const skein2::Result result = skein.start(url.toStdString(), target.toStdString()).get();
    return result == skein2::SUCCESSED && QFileInfo(target).size() == size;
}

bool aria(const QString& aria2c, const QString& url, int parts, const QString& dir, qint64 size)
{
    clear(dir);
    QProcess tool;
    // aria2c allows one connection per server by default, so -x has to rise along with -s or the
    // split would bring no parallel connections.
    tool.start(aria2c,
        { "-x", QString::number(parts), "-s", QString::number(parts), "-k", "1M",
            "--file-allocation=none", "-q", "--allow-overwrite=true", "-d", dir, "-o", "aria.bin",
            url });
    tool.waitForFinished(-1);
    return tool.exitCode() == 0 && QFileInfo(dir + "/aria.bin").size() == size;
}

void measure(const QString& label, const QString& aria2c, const QString& url, int parts,
    const QString& dir, qint64 size, int runs)
{
    QList<double> mine, theirs, engines;
    bool ok = true;
    // The tools take turns within a round, so a slow spell of the machine falls on all three
    // rather than on one. A failed run does not stop the loop: its time stays in the median and
    // the printed line is marked.
    for (int run = 0; run < runs; ++run) {
        mine << timeIt([&] { return ours(url, parts, dir, size); }, &ok);
        engines << timeIt([&] { return engine(url, parts, dir, size); }, &ok);
        theirs << timeIt([&] { return aria(aria2c, url, parts, dir, size); }, &ok);
    }
    const double m = median(mine), e = median(engines), a = median(theirs);
    printf("%-24s N=%-2d  multi %.3f s  engine %.3f s  aria2c %.3f s  "
           "aria2c/multi %.2f (goal >= 0.90)  engine/multi %.2f%s\n",
        qPrintable(label), parts, m, e, a, a / m, e / m, ok ? "" : "  (A RUN FAILED)");
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Served files and downloads live on tmpfs.
    if (QDir("/dev/shm").exists())
        qputenv("TMPDIR", "/dev/shm");
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg && type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QStringList args = app.arguments();
    auto option = [&](const QString& name, int fallback) {
        const int at = args.indexOf(name);
        return at >= 0 ? args.value(at + 1).toInt() : fallback;
    };
    // Widened to 64 bits before the shift, since 2048 MiB would already overflow an int. The
    // default 256 becomes 268435456 bytes.
    const qint64 size = qint64(option("--size-mib", 256)) << 20;
    const qint64 slowSize = qint64(option("--slow-size-mib", 128)) << 20;
    const int runs = option("--runs", 5);

    QString error;
    const QString aria2c = findNetTool("aria2c", "aria2", &error);
    if (aria2c.isEmpty()) {
        fprintf(stderr, "bench_multidownload: %s\n", qPrintable(error));
        return 1;
    }
    skein2::Skein::GlobalInit();
    NginxServer::Options options;
    options.accessLog = false;
    // nginx closes a connection after this many requests; the high limit keeps a download made of
    // many ranged requests from being charged for reconnecting.
    options.keepaliveRequests = 100000;
    options.slowRate = "10m";
    NginxServer nginx;
    if (!nginx.start(&error, options)) {
        fprintf(stderr, "bench_multidownload: %s\n", qPrintable(error));
        return 1;
    }
    nginx.writeFile("big.bin", size);
    if (slowSize != size)
        nginx.writeFile("slowbig.bin", slowSize);
    const QString slowName = slowSize != size ? "slowbig.bin" : "big.bin";
    QTemporaryDir work;

    printf("file %lld MiB (throttled %lld MiB), %d runs\n", size >> 20, slowSize >> 20, runs);
    for (int parts : { 4, 10 })
        measure("unthrottled", aria2c, nginx.url("/plain/big.bin"), parts, work.path() + "/dl",
            size, runs);
    for (int parts : { 1, 4, 8 })
        measure("10 MB/s per connection", aria2c, nginx.url("/slow/" + slowName), parts,
            work.path() + "/dl", slowSize, runs);
    return 0;
}
