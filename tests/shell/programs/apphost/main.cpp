// A small host program for the tests: it follows the library's start-up
// order and then carries out the actions named on its command line.
//
//   apphost [--app-name=NAME] [--log-name=NAME] [--log-file=PATH]
//           [--action=ACTION]...
//
// Actions:
//   log:TEXT        log TEXT at info level, exactly as given
//   threads:N:M     N threads each log M numbered messages
//   folders         print the data, documents and log paths to stdout
//   libpaths        print the library paths to stdout
//   hang            print "READY" and keep running until killed
//   check-clean     after shut-down, print "released" when the event hub and
//                   the library-wide parent object are gone
//
// The host's own messages carry their source position in every build type,
// unlike the library's, so a test can tell the two apart.
#define QT_MESSAGELOGCONTEXT

#include "foundation/dllglobal.h"
#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "shell/rappevent.h"
#include "shell/rapplication.h"

#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString option(int argc, char** argv, const char* name)
{
    const QByteArray prefix = QByteArray(name) + '=';
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith(prefix))
            return QString::fromLocal8Bit(arg.mid(prefix.size()));
    }
    return QString();
}

QStringList actions(int argc, char** argv)
{
    QStringList out;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--action="))
            out << QString::fromLocal8Bit(arg.mid(9));
    }
    return out;
}

void printLine(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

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

} // namespace

int main(int argc, char** argv)
{
    const QString appName = option(argc, argv, "--app-name");
    const QString logName = option(argc, argv, "--log-name");
    const QStringList todo = actions(argc, argv);

    PrepareApp();
    int code = 0;
    bool released = false;
    {
        RApplication app(argc, argv);
        if (!appName.isEmpty())
            app.setApplicationName(appName);
        app.loadLibary();
        app.setup_log(logName);
        app.loadResource();
        app.start();

        QPointer<RAppEvent> hub = app.get_app_event();
        QPointer<QObject> libraryChild = new QObject(DllGlobal::gloablObj);
        bool hang = false;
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
                        .arg(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling) ? 1 : 0));
            } else if (action == QLatin1String("hang")) {
                hang = true;
            }
        }
        if (hang)
            printLine(QStringLiteral("READY"));
        else
            QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
        code = app.exec();
        app.cleanResource();
        released = hub.isNull() && libraryChild.isNull() && !DllGlobal::gloablObj;
    }
    ExitApp();
    if (todo.contains(QStringLiteral("check-clean")) && released)
        printLine(QStringLiteral("released"));
    return code;
}
