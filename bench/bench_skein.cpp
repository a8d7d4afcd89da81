// The download engine (skein_get) beside aria2c and curl, all against the
// same loopback nginx in one run, the tools taking turns: throughput, scaling
// under a per-connection limit, CPU time, peak memory (beside a process that
// loads the library and transfers nothing), bytes fetched again after
// SIGKILL, and the time stop() takes. Source and target lie on tmpfs. Every
// figure is median [min-max] of 5 runs, ratios are of the medians.
#include "net/skein/skein.h"

#ifndef SKEIN_GET_PATH
#include <cstdio>
// Built when no SKEIN_GET_PATH is defined. Returning 0 lets a build without the tests run this as
// a skip, not a failure.
int main()
{
    std::printf("bench_skein: needs the tests (skein_get and the nginx fixture); skipped\n");
    return 0;
}
#else

#include "nginxserver.h"

#include "support/benchstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// ok stays false until the figures were read and the command exited with 0, so the zeros of a
// failed run can be told from a measurement.
struct Sample
{
    double wall = 0;
    double cpu = 0; // user + sys seconds
    double rssMiB = 0;
    bool ok = false;
};

// Runs a command under /usr/bin/time and returns what it cost.
Sample measure(const QString& program, const QStringList& arguments)
{
    QTemporaryDir dir;
    const QString stats = dir.filePath("time.txt");
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // time writes wall, user and system seconds and peak memory in KiB to its own file with -o,
    // apart from what the command prints.
    process.start(
        "/usr/bin/time", QStringList { "-f", "%e %U %S %M", "-o", stats, program } + arguments);
    process.waitForFinished(-1);
    process.readAllStandardOutput();
    Sample s;
    QFile file(stats);
    if (!file.open(QIODevice::ReadOnly))
        return s;
    // time puts an extra line in front when the command fails, so the line that begins with a
    // number is picked. "1.25 0.10 0.40 20480" gives wall 1.25 s, cpu 0.50 s and 20 MiB. Without
    // such a line value(0) is empty, the split gives one field and the sample comes back with ok
    // false.
    const QStringList f = QString::fromLatin1(file.readAll())
                              .split('\n')
                              .filter(QRegularExpression("^[0-9.]+ "))
                              .value(0)
                              .split(' ');
    if (f.size() < 4)
        return s;
    s.wall = f[0].toDouble();
    s.cpu = f[1].toDouble() + f[2].toDouble();
    s.rssMiB = f[3].toDouble() / 1024.0;
    s.ok = process.exitCode() == 0;
    return s;
}

// name is more than a label: it names the output file and, followed by the connection count, is
// the key into medians.
struct Tool
{
    QString name;
    std::function<QStringList(const QString& url, const QString& path, int n)> arguments;
    QString program;
};

void print(const QString& line)
{
    benchPrint(line);
}

BenchStats stats(const std::vector<double>& v)
{
    return benchStats(v);
}

QString show(const BenchStats& s, int decimals = 2)
{
    return benchShow(s, decimals);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    skein2::Skein::GlobalInit();
    // bench_skein [throughput|scaling|kill|stop]: one section, or all of them.
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    auto wanted = [&](const char* section) { return only.isEmpty() || only == section; };
    const int reps = 5;
    QDir().mkpath("/dev/shm");
    QTemporaryDir shm("/dev/shm/bench-skein-XXXXXX");
    qputenv("TMPDIR", shm.path().toLocal8Bit()); // nginx's served files go to tmpfs too
    const QString out = shm.path() + "/out";
    QDir().mkpath(out);

    NginxServer::Options fastOptions;
    fastOptions.accessLog = false;
    NginxServer fast;
    QString error;
    if (!fast.start(&error, fastOptions)) {
        print("bench_skein: " + error);
        return 1;
    }
    const qint64 gib = qint64(1) << 30;
    if (wanted("throughput"))
        fast.writeFile("gib.bin", gib);

    const Tool skein { "skein_get",
        [](const QString& url, const QString& path, int n) {
            return QStringList { url, path, "--threads", QString::number(n), "--cache", "2097152",
                "--quiet" };
        },
        SKEIN_GET_PATH };
    const Tool aria { "aria2c",
        [](const QString& url, const QString& path, int n) {
            // aria2c takes folder and file name apart, so path is split. Renaming is off because a
            // file saved under another name would escape the size check and the removal.
            return QStringList { "-q", "-x", QString::number(n), "-s", QString::number(n), "-k",
                "10M", "--file-allocation=falloc", "--allow-overwrite=true",
                "--auto-file-renaming=false", "-d", QFileInfo(path).path(), "-o",
                QFileInfo(path).fileName(), url };
        },
        "aria2c" };
    const Tool curl { "curl",
        [](const QString& url, const QString& path, int) {
            return QStringList { "-s", "--noproxy", "*", "-o", path, url };
        },
        "curl" };

    if (wanted("throughput")) {
        print("== Throughput, CPU and peak RSS: 1 GiB over loopback, medians of 5 [min-max], "
              "tools in turns");
        print("tool        N   MiB/s                 user+sys s/GiB      peak RSS MiB");
        struct Runs
        {
            std::vector<double> mibs, cpu, rss;
        };
        struct Row
        {
            double mibs, cpu, rss;
        };
        QMap<QString, Row> medians;
        // Returns the wall time, or -1.0 for a failed or short download, whose figures stay out of
        // runs so the medians rest on complete downloads. The file is removed before the run, to
        // start from nothing, and after it, since 1 GiB on tmpfs is memory.
        auto once = [&](const Tool& tool, int n, Runs& runs) {
            const QString path = out + "/" + tool.name + ".bin";
            QFile::remove(path);
            const Sample s
                = measure(tool.program, tool.arguments(fast.url("/plain/gib.bin"), path, n));
            const bool whole = QFileInfo(path).size() == gib;
            QFile::remove(path);
            if (!s.ok || !whole) {
                print(QString("  %1 N=%2 run failed").arg(tool.name).arg(n));
                return -1.0;
            }
            runs.mibs.push_back(1024.0 / s.wall);
            runs.cpu.push_back(s.cpu);
            runs.rss.push_back(s.rssMiB);
            return s.wall;
        };
        auto report = [&](const Tool& tool, int n, const Runs& runs) {
            const BenchStats a = stats(runs.mibs), b = stats(runs.cpu), c = stats(runs.rss);
            // Kept for the ratio tables below, which look tools up by keys such as "skein_get16";
            // a rename must be made in those strings too.
            medians[tool.name + QString::number(n)] = { a.median, b.median, c.median };
            print(QString("%1 %2 %3 %4 %5")
                      .arg(tool.name, -10)
                      .arg(n, 3)
                      .arg(show(a, 0), -21)
                      .arg(show(b), -19)
                      .arg(show(c, 1)));
        };
        {
            // One connection: the engine, curl -o and aria2c in turns.
            Runs s, c, a;
            for (int i = 0; i < reps; ++i) {
                const Tool* order[3] = { &skein, &curl, &aria };
                // Rotates the starting tool: i = 0 begins with skein, 1 with curl, 2 with aria, 3
                // with skein again, so no tool has the first place throughout.
                std::rotate(order, order + i % 3, order + 3);
                for (const Tool* tool : order)
                    once(*tool, 1, tool == &skein ? s : tool == &curl ? c : a);
            }
            report(curl, 1, c);
            report(skein, 1, s);
            report(aria, 1, a);
        }
        for (int n : { 4, 10, 16 }) {
            Runs s, a;
            // The returned pair holds just wall times and is dropped; once() has already put the
            // three figures of each good run in s and a.
            benchInTurns(
                reps, [&] { return once(skein, n, s); }, [&] { return once(aria, n, a); });
            report(skein, n, s);
            report(aria, n, a);
        }
        const Row c1 = medians.value("curl1");
        const Row s1 = medians.value("skein_get1");
        print(QString("ratios skein_get / curl -o at 1 connection: throughput %1x, CPU %2x")
                  .arg(s1.mibs / c1.mibs, 0, 'f', 2)
                  .arg(s1.cpu / c1.cpu, 0, 'f', 2));
        print("ratios skein_get / aria2c at equal N (throughput, CPU, RSS):");
        for (int n : { 1, 4, 10, 16 }) {
            const Row s = medians.value("skein_get" + QString::number(n));
            const Row a = medians.value("aria2c" + QString::number(n));
            print(QString("  N=%1  %2x  %3x  %4x")
                      .arg(n, 2)
                      .arg(s.mibs / a.mibs, 0, 'f', 2)
                      .arg(s.cpu / a.cpu, 0, 'f', 2)
                      .arg(s.rss / a.rss, 0, 'f', 2));
        }
        {
            // What the process costs before any transfer: the library and Qt loaded.
            std::vector<double> idle;
            // Asks for a file this program does not write to the server, so the process loads and
            // ends without a transfer. Just the memory is used; ok is not looked at, as the
            // request is meant to fail.
            for (int i = 0; i < reps; ++i)
                idle.push_back(measure(SKEIN_GET_PATH,
                    { fast.url("/plain/missing.bin"), out + "/none.bin", "--quiet" })
                                   .rssMiB);
            const BenchStats base = stats(idle);
            print(QString("  skein_get with no transfer (library loaded): %1 MiB peak RSS; a "
                          "download adds %2 (N=1) to %3 (N=16) MiB")
                      .arg(show(base, 1))
                      .arg(medians.value("skein_get1").rss - base.median, 0, 'f', 1)
                      .arg(medians.value("skein_get16").rss - base.median, 0, 'f', 1));
        }
    }
    fast.stop();
    // Gives 1 GiB of tmpfs memory back before the next sections fill it. If throughput was not run
    // there is no file and the call does nothing.
    QFile::remove(fast.filesDir() + "/gib.bin");

    // Scaling: each connection limited to 10 MiB/s; N slices of 64 MiB.
    NginxServer::Options slowOptions;
    // Unlike for the fast server, the access log setting is left alone: the kill section takes its
    // byte counts from that log.
    slowOptions.slowRate = "10m";
    NginxServer slow;
    if (!slow.start(&error, slowOptions)) {
        print("bench_skein: " + error);
        return 1;
    }
    if (wanted("scaling")) {
        print(
            "== Scaling: limit_rate 10m per connection, N x 64 MiB, N slices (aria2c: -x N -s N), "
            "medians of 5 [min-max], in turns");
        print("N   skein_get MiB/s    of N x limit   aria2c MiB/s       of N x limit");
    }
    // 16 connections: where a job that waits before its first byte loses most.
    for (int n : { 16 }) {
        if (!wanted("scaling"))
            break;
        const qint64 size = qint64(n) * 64 * 1024 * 1024;
        const QString name = QString("scale%1.bin").arg(n);
        slow.writeFile(name, size);
        const QString path = out + "/scale.bin";
        // MiB/s, or -1.0 if the run failed or the file is short. 1024 MiB in 8 s is 128 MiB/s,
        // printed as 80% of the 160 MiB/s limit.
        auto rate = [&](const QString& program, const QStringList& arguments) {
            QFile::remove(path);
            const Sample s = measure(program, arguments);
            const bool whole = QFileInfo(path).size() == size;
            QFile::remove(path);
            return s.ok && whole ? size / 1048576.0 / s.wall : -1.0;
        };
        const QString url = slow.url("/slow/" + name);
        const BenchPair runs = benchInTurns(
            reps,
            [&] {
                return rate(SKEIN_GET_PATH,
                    { url, path, "--threads", QString::number(n), "--policy", "2",
                        QString::number(n), "--quiet" });
            },
            [&] { return rate("aria2c", aria.arguments(url, path, n)); });
        const BenchStats r = stats(runs.ours);
        const BenchStats a = stats(runs.theirs);
        print(QString("%1 %2 %3% %4 %5%")
                  .arg(n, -3)
                  .arg(show(r, 1), -18)
                  .arg(100.0 * r.median / (10.0 * n), 13, 'f', 0)
                  .arg(show(a, 1), -18)
                  .arg(100.0 * a.median / (10.0 * n), 13, 'f', 0));
        QFile::remove(slow.filesDir() + "/" + name);
    }

    // Bytes fetched twice after a SIGKILL some time after the first index write.
    const qint64 killSize = qint64(1) << 30;
    if (wanted("kill")) {
        print("== Re-fetched bytes after SIGKILL (4 connections at 10 MiB/s, 1 GiB), 2 runs");
        slow.writeFile("kill.bin", killSize);
    }
    for (int i = 0; i < 2 && wanted("kill"); ++i) {
        const QString path = out + "/kill.bin";
        // The index must go as well: a leftover one would end the wait below at once and could let
        // the first run resume instead of starting from nothing.
        QFile::remove(path);
        QFile::remove(path + ".skein");
        QFile::remove(path + ".pffindex");
        // Marks the end of the log, so that the sum below takes in this round's requests and none
        // from before.
        const int before = slow.accessLog().size();
        QProcess first;
        first.start(
            SKEIN_GET_PATH, { slow.url("/slow/kill.bin"), path, "--threads", "4", "--quiet" });
        first.waitForStarted();
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path + ".pffindex") && timer.elapsed() < 30000)
            QThread::msleep(20);
        // 200 to 1699 ms, as bounded() leaves out its upper limit. The random delay moves the kill
        // to different points after the index appeared.
        const int extraMs = 200 + QRandomGenerator::global()->bounded(1500);
        QThread::msleep(extraMs);
        const bool endedEarly = first.state() == QProcess::NotRunning;
        // kill() is SIGKILL here, so the process cannot save anything more and the second run has
        // just what was on disk.
        first.kill();
        first.waitForFinished();
        const Sample again = measure(
            SKEIN_GET_PATH, { slow.url("/slow/kill.bin"), path, "--threads", "4", "--quiet" });
        // nginx logs a request when it ends; the pause gives the last lines time to arrive.
        QThread::msleep(300);
        qint64 served = 0;
        // Field 3, counted from 0, is read as the bytes sent; a line without it adds 0. The sum
        // covers both runs, so what exceeds the file size was sent twice: 1100 MiB served for 1024
        // gives 76.
        for (const QString& line : slow.accessLog().mid(before))
            served += line.split(' ').value(3).toLongLong();
        print(QString("  run %1: killed %2 ms after the index; re-fetched %3 MiB (bound 12 s x 40 "
                      "MiB/s = 480 MiB)%4")
                  .arg(i)
                  .arg(extraMs)
                  .arg((served - killSize) / 1048576.0, 0, 'f', 1)
                  .arg(again.ok ? "" : " [second run failed]")
            + (endedEarly ? " [first run ended before the kill]" : ""));
    }

    // stop() until the job's future is ready.
    if (wanted("stop")) {
        print("== Stop latency, 20 slices, medians of 5 [min-max] ms");
        // 400 MiB over 20 connections at 10 MiB/s takes about 2 s, long enough for the pauses of
        // 300 ms below to end while the job is still transferring.
        slow.writeFile("stop.bin", qint64(400) << 20);
    }
    for (bool paused : { false, true }) {
        if (!wanted("stop"))
            break;
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            skein2::Skein job;
            job.setThreadNum(20);
            job.setSlicePolicy(skein2::FixedNum, 20);
            // Written by the progress callback while this thread sleeps, hence atomic. The
            // callback holds a reference, so future.wait() has to come before the end of the loop
            // body.
            std::atomic<qint64> done { 0 };
            const QString path = out + "/stop.bin";
            auto future = job.start(slow.url("/slow/stop.bin").toStdString(), path.toStdString(),
                {}, [&](int64_t, int64_t d) { done = d; });
            QElapsedTimer wait;
            wait.start();
            // Waits until data flows, 20 s at most, so that stop() is timed on open transfers and
            // not on the connection setup.
            while (done == 0 && wait.elapsed() < 20000)
                QThread::msleep(10);
            QThread::msleep(300);
            if (paused) {
                job.pause();
                // Lets the pause take effect first, so the figure is for a job at rest.
                QThread::msleep(300);
            }
            const auto t0 = std::chrono::steady_clock::now();
            job.stop();
            // The clock runs until the future is ready, so the time covers the winding down of the
            // job and not just the call to stop().
            future.wait();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            // Without this the next round would find the state of the stopped job and might resume
            // it.
            QFile::remove(path + ".skein");
            QFile::remove(path + ".pffindex");
        }
        print(QString("  %1: %2").arg(paused ? "paused " : "running").arg(show(stats(ms), 1)));
    }
    return 0;
}

#endif
