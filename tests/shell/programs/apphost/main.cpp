// A small host program for the tests: it follows the library's start-up
// order and then carries out the actions named on its command line.
//
//   apphost [--app-name=NAME] [--log-name=NAME] [--log-file=PATH]
//           [--action=ACTION]...
//
// When check_parameter() says no (a language request, a crash restart) it
// goes straight to the shut-down, as a host does.
//
// Actions:
//   log:TEXT        log TEXT at info level, exactly as given
//   threads:N:M     N threads each log M numbered messages
//   folders         print the data, documents and log paths to stdout
//   libpaths        print the library paths to stdout
//   hang            print "READY" and keep running until killed
//   check-clean     after shut-down, print "released" when the event hub and
//                   the library-wide parent object are gone
//   restart         from inside the event loop, restart with the arguments
//                   --log-file=gen1.log --action=log:gen 1
//   return-zero     main returns 0 whatever the loop gave, as a host with a
//                   main window does
//   exit:N          leave the event loop with N
//   kill-self       end by SIGKILL, which no crash filter sees
//   trace           traceApp() with a test analytics identity and the CA file
//                   named by APPHOST_CA_FILE, then log "traceApp returned"
//
// With APPHOST_PRINT_PARAMS set in the environment (which leaves the
// arguments as they are) it first prints "para_count=N" and one line
// "param=KEY<tab>VALUE" per parsed parameter.
//
// The host's own messages carry their source position in every build type,
// unlike the library's, so a test can tell the two apart.
#define QT_MESSAGELOGCONTEXT

#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "foundation/rsettings.h"
#include "net/rcurlnet.h"
#include "net/rga4tracker.h"
#include "printline.h"
#include "programargs.h"
#include "shell/rappevent.h"
#include "shell/rapplication.h"

#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

void logFromThreads(int threads, int messages)
{
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([t, messages] {
            for (int i = 0; i < messages; ++i)
                qInfo().noquote() << QStringLiteral("thread %1 message %2").arg(t).arg(i);
        }));
        workers.back()->start();
    }
    for (auto& worker : workers)
        worker->wait();
}

// Test values only: the collector the test starts takes any.
const char* const kTestMeasurementId = "G-APPHOST01";
const char* const kTestApiSecret = "apphost-test-secret";

void trace(RApplication& app)
{
    RCurlNet::setCaFile(qEnvironmentVariable("APPHOST_CA_FILE"));
    // The first call makes the tracker, so GA4() keeps this identity.
    RSettings* settings = app.get_app_settings();
    RGA4Tracker::getInstance(QString::fromLatin1(kTestMeasurementId),
        QString::fromLatin1(kTestApiSecret), settings->get_g4a_client_id(),
        settings->get_app_name());
    app.traceApp();
    qInfo() << "traceApp returned";
}

void printParameters(RApplication& app)
{
    printLine(QStringLiteral("para_count=%1").arg(app.para_count()));
    for (const QString& key : app.parameters())
        printLine(QStringLiteral("param=") + key + QLatin1Char('\t') + app.get_parameter(key));
}

} // namespace

int main(int argc, char** argv)
{
    const QString appName = programOption(argc, argv, "--app-name");
    const QString logName = programOption(argc, argv, "--log-name");
    const QStringList todo = programActions(argc, argv);

    PrepareApp();
    int code = 0;
    bool released = false;
    bool returnZero = false;
    {
        RApplication app(argc, argv);
        if (qEnvironmentVariableIsSet("APPHOST_PRINT_PARAMS"))
            printParameters(app);
        if (!appName.isEmpty())
            app.setApplicationName(appName);
        app.loadLibary();
        app.setup_log(logName);
        if (app.check_parameter()) {
            app.setupLanguage(QString());
            app.setMainQss({ QStringLiteral(":/rav.qss"), QStringLiteral(":/main.qss") });
            app.loadResource();
            app.start();

            QPointer<RAppEvent> hub = app.get_app_event();
            QPointer<QObject> libraryChild = new QObject(DllGlobal::gloablObj);
            bool hang = false;
            bool loopEndsItself = false;
            for (const QString& action : todo) {
                if (action.startsWith(QLatin1String("log:"))) {
                    qInfo().noquote() << action.mid(4);
                } else if (action.startsWith(QLatin1String("threads:"))) {
                    const QStringList parts = action.split(QLatin1Char(':'));
                    logFromThreads(parts.value(1).toInt(), parts.value(2).toInt());
                } else if (action == QLatin1String("folders")) {
                    printLine(QStringLiteral("data=") + getAppDataFolder(QString()));
                    printLine(QStringLiteral("doc=") + getDocFolder(QString()));
                    printLine(QStringLiteral("log=") + RLogger::logFile);
                } else if (action == QLatin1String("libpaths")) {
                    for (const QString& path : QCoreApplication::libraryPaths())
                        printLine(QStringLiteral("libpath=") + path);
                } else if (action == QLatin1String("hdscale")) {
                    printLine(
                        QStringLiteral("hdscale=%1")
                            .arg(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling) ? 1
                                                                                              : 0));
                } else if (action == QLatin1String("hang")) {
                    hang = true;
                } else if (action == QLatin1String("restart")) {
                    // restart() ends the running loop, so it runs inside it.
                    QTimer::singleShot(0, &app, [&app] {
                        app.restart({ QStringLiteral("--log-file=gen1.log"),
                            QStringLiteral("--action=log:gen 1") });
                    });
                    loopEndsItself = true;
                } else if (action == QLatin1String("return-zero")) {
                    returnZero = true;
                } else if (action.startsWith(QLatin1String("exit:"))) {
                    const int exitCode = action.mid(5).toInt();
                    QTimer::singleShot(0, &app, [exitCode] { QCoreApplication::exit(exitCode); });
                    loopEndsItself = true;
                } else if (action == QLatin1String("kill-self")) {
                    ::kill(::getpid(), SIGKILL);
                } else if (action == QLatin1String("trace")) {
                    trace(app);
                }
            }
            if (hang)
                printLine(QStringLiteral("READY"));
            else if (!loopEndsItself)
                QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
            code = app.exec();
            app.cleanResource();
            released = hub.isNull() && libraryChild.isNull() && !DllGlobal::gloablObj;
        } else {
            app.cleanResource();
        }
    }
    ExitApp();
    if (todo.contains(QStringLiteral("check-clean")) && released)
        printLine(QStringLiteral("released"));
    return returnZero ? 0 : code;
}
