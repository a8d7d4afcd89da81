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
//   test-tracker    make the analytics tracker with that test identity
//   quiet-filter    install the quiet crash filter (CrashDumpFilter) in place
//                   of the full one (read before the start-up, wherever given)
//   crash:KIND      fail: segv (a write to 0x10), abort, throw (an uncaught
//                   exception), qt (QObject::objectName on 0x10), recursion
//                   (the GUI thread's stack overflows), doublefree (with a
//                   second thread running)
//   crash-record    hand the installed filter a made-up record of a write to
//                   0x10 at an address inside Qt, and carry on
//   send-log        a main window sends the logs; prints "sent"
//
// The crash filter is installed right after setup_log (the full one unless
// quiet-filter is given). Core files are off. Started with "--crash" (the
// crash restart) and APPHOST_CRASH_AGAIN=KIND in the environment, it fails
// that way before check_parameter(). With APPHOST_CLOSE_CRASH_MESSAGE set, a
// modal window (the crash message) is closed as soon as it shows, after its
// texts are printed (trimmed) as "modal: TEXT" lines.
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
#include "shell/crashfilters.h"
#include "shell/rappevent.h"
#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/resource.h>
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

void makeTestTracker(RApplication& app)
{
    RCurlNet::setCaFile(qEnvironmentVariable("APPHOST_CA_FILE"));
    // The first call makes the tracker, so GA4() keeps this identity.
    RSettings* settings = app.get_app_settings();
    RGA4Tracker::getInstance(QString::fromLatin1(kTestMeasurementId),
        QString::fromLatin1(kTestApiSecret), settings->get_g4a_client_id(),
        settings->get_app_name());
    app.GA4();
}

void trace(RApplication& app)
{
    makeTestTracker(app);
    app.traceApp();
    qInfo() << "traceApp returned";
}

// Each failure in a function of its own, named in the crash report's stack.
volatile bool g_neverTrue = false;

__attribute__((noinline)) void writeToLowAddress()
{
    // Through a volatile pointer, so the compiler knows nothing of the target.
    volatile int* volatile target = reinterpret_cast<volatile int*>(quintptr(0x10));
    *target = 1;
}

__attribute__((noinline)) void readObjectNameAtLowAddress()
{
    QObject* object = reinterpret_cast<QObject*>(quintptr(0x10));
    qInfo() << object->objectName();
}

__attribute__((noinline)) int recurse(int depth)
{
    volatile char block[4096];
    block[0] = char(depth);
    if (g_neverTrue)
        return block[0];
    return recurse(depth + 1) + block[0];
}

__attribute__((noinline)) void throwUncaught()
{
    throw std::runtime_error("apphost: nobody catches this");
}

__attribute__((noinline)) void freeTwice()
{
    // Another thread makes the allocator lock its arena, which it then
    // holds when it finds the second free.
    std::thread([] {
        for (;;)
            ::pause();
    }).detach();
    ::usleep(50000);
    // Too big for the per-thread caches: freed into the arena itself.
    char* volatile block = static_cast<char*>(std::malloc(4096));
    block[0] = 1;
    std::free(block);
    std::free(block);
}

void crash(const QString& kind)
{
    qInfo().noquote() << "Crashing:" << kind;
    if (kind == QLatin1String("segv"))
        writeToLowAddress();
    else if (kind == QLatin1String("abort"))
        std::abort();
    else if (kind == QLatin1String("throw"))
        throwUncaught();
    else if (kind == QLatin1String("qt"))
        readObjectNameAtLowAddress();
    else if (kind == QLatin1String("recursion"))
        qInfo() << recurse(0);
    else if (kind == QLatin1String("doublefree"))
        freeTwice();
    qWarning().noquote() << "No such crash:" << kind;
}

// A write to 0x10 as if it had failed inside Qt (so nothing restarts).
void crashRecord(bool quiet)
{
    EXCEPTION_RECORD record;
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(&qVersion);
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 1;
    record.ExceptionInformation[1] = 0x10;
    CONTEXT context;
    context.Rip = quintptr(&qVersion);
    context.Rsp = quintptr(__builtin_frame_address(0));
    context.Rbp = quintptr(__builtin_frame_address(0));
    context.Signal = SIGSEGV;
    EXCEPTION_POINTERS pointers;
    pointers.ExceptionRecord = &record;
    pointers.ContextRecord = &context;
    const LONG result = quiet ? CrashDumpFilter(&pointers) : CrashReportFilter(&pointers);
    printLine(QStringLiteral("filter=%1").arg(result));
}

// A host's main window, whose log sending the action calls.
class LogSender : public RBaseMainWnd
{
public:
    LogSender()
        : RBaseMainWnd(true, true, nullptr)
    { }
    void send() { sendLog(); }
};

// Prints the texts of the modal window and closes it.
void closeModalWindows(QObject* context)
{
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().trimmed().isEmpty())
                printLine(QStringLiteral("modal: ") + label->text().trimmed());
        modal->close();
    });
    timer->start(50);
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

    // A crash must not leave a core file in the test's sandbox.
    const struct rlimit noCore = { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);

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
        const bool quiet = todo.contains(QStringLiteral("quiet-filter"));
        app.setupExceptionHandle(!quiet);
        if (app.has_parameter(QStringLiteral("--crash"))) {
            if (qEnvironmentVariableIsSet("APPHOST_CRASH_AGAIN"))
                crash(qEnvironmentVariable("APPHOST_CRASH_AGAIN"));
            if (qEnvironmentVariableIsSet("APPHOST_CLOSE_CRASH_MESSAGE"))
                closeModalWindows(&app);
        }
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
                } else if (action == QLatin1String("test-tracker")) {
                    makeTestTracker(app);
                } else if (action.startsWith(QLatin1String("crash:"))) {
                    crash(action.mid(6));
                } else if (action == QLatin1String("crash-record")) {
                    crashRecord(quiet);
                } else if (action == QLatin1String("send-log")) {
                    LogSender window;
                    window.send();
                    printLine(QStringLiteral("sent"));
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
