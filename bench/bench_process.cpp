// Process manager against a plain QProcess: how long start() takes to report
// the start, and how fast output streams through signalOutput.
#include "foundation/rprocessmgr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTextCodec>
#include <QTextDecoder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int runs = 200;
// tr turns the zero bytes into the letter a, one character per byte in UTF-8, so a complete stream
// counts 200000000 characters. The 200.0 in main has to match this size.
const QString bigOutput = QStringLiteral("head -c 200000000 /dev/zero | tr '\\0' a");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// The program starts itself with --child, which exits at once, so the figure is mostly the launch.
// elapsed is read as soon as start() returns: signalStart has to come within that call, or 0 goes
// into the list.
double managerStartMs(const QString& self)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        RProcessMgr manager(self, { "--child" });
        QElapsedTimer timer;
        double elapsed = 0;
        QObject::connect(
            &manager, &RProcessMgr::signalStart, [&] { elapsed = timer.nsecsElapsed() / 1e6; });
        timer.start();
        manager.start();
        times.push_back(elapsed);
        // Waits outside the measured time, so that children do not overlap.
        manager.waitForFinished();
    }
    return median(times);
}

double plainStartMs(const QString& self)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(self, { "--child" });
        process.waitForStarted();
        times.push_back(timer.nsecsElapsed() / 1e6);
        process.waitForFinished();
    }
    return median(times);
}

// Seconds to stream the big output through the manager.
double managerStreamSeconds(bool capture, qint64& characters)
{
    RProcessMgr manager("sh", { "-c", bigOutput });
    manager.capture_output = capture;
    characters = 0;
    QObject::connect(&manager, &RProcessMgr::signalOutput,
        [&](const QString& text) { characters += text.size(); });
    QEventLoop loop;
    QObject::connect(&manager, &RProcessMgr::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    manager.start();
    loop.exec();
    // A captured result of another length than the signalled text is shown as -1 characters. The
    // comparison runs before the timer is read and so counts in the capture time.
    if (capture && manager.getResult().size() != characters)
        characters = -1;
    return timer.nsecsElapsed() / 1e9;
}

// The same with a plain QProcess decoding UTF-8 statefully in readyRead.
double plainStreamSeconds(qint64& characters)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The decoder keeps the bytes of a character cut in two by a read until the next call;
    // decoding chunks separately would garble it.
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForMib(106)->makeDecoder());
    characters = 0;
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
        [&] { characters += decoder->toUnicode(process.readAll()).size(); });
    QEventLoop loop;
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
        &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    process.start("sh", { "-c", bigOutput });
    loop.exec();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Checked before QCoreApplication exists, so the child adds no Qt application setup to either
    // start time.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return 0;
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QString self = QCoreApplication::applicationFilePath();

    // The result is dropped: this pass brings the program and its libraries into the caches, so
    // that plain, measured first, is not at a disadvantage.
    plainStartMs(self); // warm up
    const double plain = plainStartMs(self);
    const double manager = managerStartMs(self);
    std::printf("start -> signalStart, %d runs: p50 %.3f ms; QProcess start + waitForStarted: "
                "p50 %.3f ms; ratio %.2f (goal <= 1.2)\n",
        runs, manager, plain, manager / plain);

    qint64 plainChars = 0;
    qint64 managerChars = 0;
    qint64 capturedChars = 0;
    const double plainSeconds = plainStreamSeconds(plainChars);
    const double managerSeconds = managerStreamSeconds(false, managerChars);
    const double capturedSeconds = managerStreamSeconds(true, capturedChars);
    const double mb = 200.0;
    // The stream ratios divide the plain time by the manager's, which equals the ratio of the
    // rates: 0.4 s (500 MB/s) against 0.5 s (400 MB/s) gives 0.80. The start ratio above is the
    // other way round, manager over plain, so there lower is better.
    std::printf("200 MB output: QProcess + stateful UTF-8 decoding %.0f MB/s (%lld chars); "
                "signalOutput, capture off %.0f MB/s (%lld chars), ratio %.2f (goal >= 0.8); "
                "capture on %.0f MB/s (%lld chars), ratio %.2f\n",
        mb / plainSeconds, plainChars, mb / managerSeconds, managerChars,
        plainSeconds / managerSeconds, mb / capturedSeconds, capturedChars,
        plainSeconds / capturedSeconds);
    return 0;
}
