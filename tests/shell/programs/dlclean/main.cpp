// A host that shuts down while a download task runs: starts one task, waits
// for its first progress report, then calls cleanResource.
//
//   dlclean URL TARGET
//
// Prints "FINISHED <error>" when the task reports its end (from the engine's
// thread), then "CLEANED <ms>" when cleanResource has returned.
#include "net/rskeindownload.h"
#include "net/skein/skein.h"
#include "printline.h"
#include "shell/rapplication.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv)
{
    RApplication app(argc, argv);
    const QStringList args = app.arguments();
    skein2::Skein::GlobalInit();

    auto* task = new RSkeinDownload(args.value(1), args.value(2));
    task->set_thread_count(1);
    std::atomic<bool> progressed { false };
    QObject::connect(
        task, &RSkeinDownload::signal_progress, task,
        [&](qlonglong, qlonglong done) { progressed = progressed || done > 0; },
        Qt::DirectConnection);
    QObject::connect(
        task, &RSkeinDownload::signal_finished, task,
        [](const QString&, const QString& error) { printLine("FINISHED " + error); },
        Qt::DirectConnection);
    task->start();

    QElapsedTimer timer;
    timer.start();
    while (!progressed && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    timer.restart();
    app.cleanResource();
    printLine(QString("CLEANED %1").arg(timer.elapsed()));
    return 0;
}
