// A host program for the application's analytics tracker: the tracker is
// one per process, so the test runs this in a process of its own. The CA
// file comes from GA4APP_CA_FILE, the collect host from the environment.
// Prints "CLIENT <id>", "APP <name>", "LOG <file>", "SAME 0|1",
// "THREAD_FINISHED 0|1". With the argument "send" one event goes out before
// cleanResource, and one more after it.
#include "foundation/rlogger.h"
#include "foundation/rsettings.h"
#include "net/rcurlnet.h"
#include "net/rga4tracker.h"
#include "printline.h"
#include "shell/rapplication.h"

#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    RApplication app(argc, argv);
    const bool send = app.arguments().contains(QStringLiteral("send"));
    RCurlNet::setCaFile(qEnvironmentVariable("GA4APP_CA_FILE"));
    RCurlNet::setVerbose(true);
    app.setup_log(QStringLiteral("ga4app"));

    RSettings* settings = app.get_app_settings();
    printLine(QStringLiteral("CLIENT ") + settings->get_g4a_client_id());
    printLine(QStringLiteral("APP ") + settings->get_app_name());
    printLine(QStringLiteral("LOG ") + RLogger::logFile);

    RGA4Tracker* tracker = nullptr;
    if (send) {
        tracker = app.GA4();
        printLine(QStringLiteral("SAME %1").arg(app.GA4() == tracker));
        tracker->sendEventTrackerEx(QStringLiteral("app_test"), QStringLiteral("label"), QString());
    }
    app.cleanResource();
    // cleanResource made the tracker when there was none, and stopped it.
    tracker = app.GA4();
    const QList<QThread*> threads = tracker->findChildren<QThread*>();
    printLine(QStringLiteral("THREAD_FINISHED %1")
                  .arg(!threads.isEmpty() && threads.first()->isFinished()));
    tracker->sendEventTrackerEx(QStringLiteral("after_clean"), QString(), QString());
    QThread::msleep(300);
    return 0;
}
