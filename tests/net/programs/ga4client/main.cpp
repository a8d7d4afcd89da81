// A host of the analytics tracker for the tracker tests: the tracker is one
// per process and ignores the arguments of later calls, so each case runs in
// a process of its own. The collect host comes from the environment.
//
//   ga4client --ca FILE --id ID --secret S --client C --app NAME SCENARIO
//
// events  every send function once, then stopTracker
// stall   three events (the collector stalls), a timed stopTracker, one
//         more event; prints "STOP_MS n", "THREAD_FINISHED 0|1"
// empty   a timed stopTracker with nothing queued, then a second one;
//         prints "STOP_MS n", "SECOND_STOP_MS n", "THREAD_FINISHED 0|1"
#include "net/rcurlnet.h"
#include "net/rga4tracker.h"
#include "printline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

#include <cstdio>

namespace {

bool trackerThreadFinished(RGA4Tracker* tracker)
{
    const QList<QThread*> threads = tracker->findChildren<QThread*>();
    return !threads.isEmpty() && threads.first()->isFinished();
}

qint64 timedStop(RGA4Tracker* tracker)
{
    QElapsedTimer timer;
    timer.start();
    tracker->stopTracker();
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "ca", "CA file", "file" });
    parser.addOption({ "id", "measurement id", "id" });
    parser.addOption({ "secret", "API secret", "secret" });
    parser.addOption({ "client", "client id", "client" });
    parser.addOption({ "app", "application name", "name" });
    parser.addOption({ "verbose", "libcurl verbose output on" });
    parser.addPositionalArgument("scenario", "events, stall or empty");
    parser.process(app);
    const QString scenario = parser.positionalArguments().value(0);

    RCurlNet::setCaFile(parser.value("ca"));
    RCurlNet::setVerbose(parser.isSet("verbose"));
    RGA4Tracker* tracker = RGA4Tracker::getInstance(
        parser.value("id"), parser.value("secret"), parser.value("client"), parser.value("app"));

    if (scenario == "events") {
        tracker->sendEventG4Tracker("Open App-1!", { { "source", "menu" } });
        tracker->sendEventG4Tracker("kept_session", { { "session_id", "caller-session" } });
        tracker->sendCustomEvent("custom_event",
            { { "session_id", "caller-session" }, { "engagement_time_msec", 5000 },
                { "detail", "x" } });
        tracker->sendEventTrackerEx("export_done", QString(), QString());
        tracker->sendEventTrackerEx("export_failed", "codec", "h264");
        tracker->sendPageView("https://app.example/main", "Main window");
        // Refused by name, from another thread as a crash handler would.
        QThread* other = QThread::create([tracker] { tracker->sendEventG4Tracker("!!!", {}); });
        other->start();
        other->wait();
        delete other;
        tracker->stopTracker();
        return 0;
    }
    if (scenario == "stall") {
        for (int i = 0; i < 3; ++i)
            tracker->sendEventG4Tracker("queued_event", { { "index", i } });
        printLine(QString("STOP_MS %1").arg(timedStop(tracker)));
        printLine(QString("THREAD_FINISHED %1").arg(trackerThreadFinished(tracker)));
        tracker->sendEventG4Tracker("after_stop", {});
        tracker->startTracker();
        QThread::msleep(300);
        return 0;
    }
    if (scenario == "empty") {
        QThread::msleep(100);
        printLine(QString("STOP_MS %1").arg(timedStop(tracker)));
        printLine(QString("SECOND_STOP_MS %1").arg(timedStop(tracker)));
        printLine(QString("THREAD_FINISHED %1").arg(trackerThreadFinished(tracker)));
        return 0;
    }
    printLine("unknown scenario");
    return 2;
}
