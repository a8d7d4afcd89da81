// HTTP client figures against loopback nginx, each as a ratio to the curl
// command-line tool doing the same work in the same run (median of 7):
//   1000 small GETs one after another, and with 10 in flight;
//   a 1 GiB download to tmpfs, plain and TLS;
//   wake-ups and CPU time while idle after 10 transfers.
#include "childprogram.h"
#include "nettools.h"
#include "nginxserver.h"

#include "net/rcurlnet.h"
#include "net/rnetutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// An odd count gives the median a true middle sample: index 7 / 2 = 3 has three values on either
// side.
const int kRuns = 7;
const int kSmallRequests = 1000;

// Sorts its own copy, so the caller's list keeps its run order. The list must hold at least one
// value, or the index is out of range.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Measures wall-clock seconds, so the work has to block until it is done; parallelGets runs its
// own event loop for that reason.
double timeIt(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Each url line is paired with its own output line, so curl discards every body. On return the
// stream is destroyed before the file, which flushes the buffered text before the file closes.
QString writeCurlList(const QString& dir, const QStringList& urls)
{
    const QString path = dir + "/list.txt";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    for (const QString& url : urls)
        out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    return path;
}

void sequentialGets(const QStringList& urls)
{
    for (const QString& url : urls)
        RNetUtils::get_request(url, 30);
}

// Keeps inFlight requests going by letting each answer start the next. With 1000 URLs and 10 in
// flight, the first loop starts 0 to 9, the first answer starts 10, and the last ten answers start
// nothing. Needs at least one URL and one slot, or no answer ever ends the loop. The counters are
// plain ints, so the callbacks must arrive on this thread.
void parallelGets(const QStringList& urls, int inFlight)
{
    QEventLoop loop;
    int next = 0;
    int finished = 0;
    // A named std::function, because the inner callback has to call it again. The captures by
    // reference hold because this function returns only after the last answer has quit the loop.
    std::function<void()> startOne = [&] {
        if (next >= urls.size())
            return;
        RCurlNet::request_content_asyn(urls[next++], 30, [&](const QString&) {
            ++finished;
            if (finished == urls.size())
                loop.quit();
            else
                startOne();
        });
    };
    for (int i = 0; i < inFlight; ++i)
        startOne();
    loop.exec();
}

// Remembers the log length, runs the work and looks only at the lines added since. The first field
// identifies the connection, so 1000 requests over one kept-alive connection count as 1.
int connectionsUsed(const NginxServer& server, const std::function<void(const QStringList&)>& work)
{
    const int before = server.accessLog().size();
    QStringList urls;
    for (int i = 0; i < kSmallRequests; ++i)
        urls << server.url("/plain/small.bin");
    work(urls);
    QSet<QString> connections;
    for (const QString& line : server.accessLog().mid(before))
        connections << line.section(' ', 0, 0);
    return connections.size();
}

class WakeCounter : public QObject
{
public:
    int timers = 0;
    int sockets = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++timers;
        else if (event->type() == QEvent::SockAct)
            ++sockets;
        // The event must go on to its receiver: swallowing it would also stop the timer that ends
        // the idle loop.
        return false;
    }
};

// User plus system time of the whole process, all threads included; the curl and nginx processes
// are not part of it.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

// TMPDIR has to be set before the first temporary folder is created, since the location is read at
// that moment.
int main(int argc, char** argv)
{
    // Served files and downloads live on tmpfs.
    if (QDir("/dev/shm").exists())
        qputenv("TMPDIR", "/dev/shm");
    QCoreApplication app(argc, argv);
    // The library's info lines (one per asynchronous request) would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg && type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    RCurlNet::globalInit();
    QString error;
    const QString curl = findNetTool("curl", "curl", &error);
    const QString ca = testCaFile("ca-a.pem");
    if (curl.isEmpty() || ca.isEmpty()) {
        fprintf(stderr, "bench_curlnet: %s\n", qPrintable(error));
        return 1;
    }
    // The TLS download needs this to verify the server's certificate; curl gets the same file
    // through --cacert.
    RCurlNet::setCaFile(ca);

    NginxServer::Options fast;
    fast.accessLog = false;
    // The client's timed small GETs come to 2 x 7 x 1000 = 14,000, so even a single reused
    // connection stays below this limit.
    fast.keepaliveRequests = 100000;
    NginxServer nginx;
    NginxServer counting; // the same set-up with an access log, to count connections
    NginxServer::Options logged = fast;
    logged.accessLog = true;
    NginxServer idleServer;
    NginxServer::Options shortKeepalive = fast;
    // The server drops idle connections after 1 s, well inside the 10 s idle window, so the
    // client's reaction to the closing is measured too.
    shortKeepalive.keepaliveTimeout = "1s";
    if (!nginx.start(&error, fast) || !counting.start(&error, logged)
        || !idleServer.start(&error, shortKeepalive)) {
        fprintf(stderr, "bench_curlnet: %s\n", qPrintable(error));
        return 1;
    }
    for (NginxServer* server : { &nginx, &counting, &idleServer })
        server->writeFile("small.bin", 512);
    QTemporaryDir work;

    QStringList urls;
    for (int i = 0; i < kSmallRequests; ++i)
        urls << nginx.url("/plain/small.bin");
    const QString list = writeCurlList(work.path(), urls);

    QList<double> oursSeq, curlSeq, oursPar, curlPar;
    // The two programs take turns within each run, so a change in machine load affects both sets
    // of samples.
    for (int run = 0; run < kRuns; ++run) {
        oursSeq << timeIt([&] { sequentialGets(urls); });
        curlSeq << timeIt([&] { runChild(curl, { "-s", "-K", list }, 120000); });
        oursPar << timeIt([&] { parallelGets(urls, 10); });
        curlPar << timeIt([&] {
            runChild(curl,
                { "--no-progress-meter", "--parallel", "--parallel-max", "10", "-K", list },
                120000);
        });
    }
    // The connection count comes from a further 1000 requests to the logging server, so it adds
    // nothing to the timed figures.
    printf("1000 GETs sequential: %.3f s, curl %.3f s, ratio %.2f (goal <= 1.00), connections %d\n",
        median(oursSeq), median(curlSeq), median(oursSeq) / median(curlSeq),
        connectionsUsed(counting, sequentialGets));
    printf(
        "1000 GETs 10 in flight: %.3f s, curl %.3f s, ratio %.2f (goal <= 1.25), connections %d\n",
        median(oursPar), median(curlPar), median(oursPar) / median(curlPar),
        connectionsUsed(counting, [](const QStringList& u) { parallelGets(u, 10); }));
    fflush(stdout);

    const qint64 gib = qint64(1) << 30;
    {
        // The inner scope closes the file, and so flushes it, before the server is asked for it.
        // The loop writes 1024 blocks of 1 MiB.
        QFile big(nginx.filesDir() + "/big.bin");
        big.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'x');
        for (qint64 written = 0; written < gib; written += block.size())
            big.write(block);
    }
    for (bool tls : { false, true }) {
        const QString url = tls ? nginx.tlsUrl(NginxServer::Trusted, "/plain/big.bin")
                                : nginx.url("/plain/big.bin");
        const QString target = work.path() + "/big-download.bin";
        QList<double> ours, theirs;
        for (int run = 0; run < kRuns; ++run) {
            ours << timeIt([&] {
                RCurlNet job(url, target);
                job.download(true);
                if (job.get_result_code() != 0)
                    fprintf(stderr, "download failed: %d\n", job.get_result_code());
            });
            // Removed outside the timed part, so the next download starts without an existing file
            // and tmpfs holds one copy at a time.
            QFile::remove(target);
            theirs << timeIt([&] {
                QStringList args { "-s", "-o", target, url };
                if (tls)
                    args << "--cacert" << ca;
                runChild(curl, args, 300000);
            });
            QFile::remove(target);
        }
        const double mib = double(gib) / (1 << 20);
        // Throughput is the inverse of time, so curl's time goes on top: 0.50 s for curl against
        // 0.40 s here gives 1.25, and higher is better.
        printf("1 GiB download %s: %.0f MiB/s, curl %.0f MiB/s, throughput ratio %.2f (goal >= "
               "0.90)\n",
            tls ? "TLS" : "plain", mib / median(ours), mib / median(theirs),
            median(theirs) / median(ours));
        fflush(stdout);
    }

    for (int i = 0; i < 10; ++i)
        RNetUtils::get_request(idleServer.url("/plain/small.bin"), 10);
    WakeCounter counter;
    // Installed after the ten transfers, so only events of the idle period are counted.
    app.installEventFilter(&counter);
    const double cpuBefore = cpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpu = cpuSeconds() - cpuBefore;
    app.removeEventFilter(&counter);
    // The one timer event is the bench's own 10 s timer.
    printf("idle 10 s after 10 transfers: %d timer and %d socket wake-ups, CPU %.3f ms (goal: "
           "none, <= 1 ms)\n",
        counter.timers - 1, counter.sockets, cpu * 1000);

    RCurlNet::globalClean();
    return 0;
}
