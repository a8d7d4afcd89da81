/*
 * Starts programs, optionally waits for them, and finds or ends running ones through the platform
 * layer. Every QProcess made here is released with deleteLater(), either through signals connected
 * before the start or by the waiting caller. Waiting runs a local event loop, so timers and slots
 * of the calling thread can run, and call back into this code, before the function returns.
 */
#include "foundation/processfunctions.h"

#include "foundation/processexitcode_p.h"
#include "platform/processlist.h"
#include "platform/windowactivation.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// Kept apart from the small negative codes of crashed programs, such as -11 for signal 11.
const int failedToStartCode = -150;

// Releases a process object once its program has ended, or once it is clear
// that the program will never start (then no finished signal comes).
void releaseWhenDone(QProcess* process)
{
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
        &QObject::deleteLater);
    // Other errors must not release the object: after a write error, for example, the program may
    // still be running, and destroying its QProcess would kill it.
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                process->deleteLater();
        });
}

// Runs a local event loop until the process has ended or failed to start.
// Returns the reported exit code, or -150 when it did not start.
int waitWithEvents(QProcess* process)
{
    // The loop is the context of the connections below, so they end with it and cannot reach the
    // captured local variables after the return.
    QEventLoop loop;
    bool done = false;
    int code = failedToStartCode;
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
        [&](int exitCode, QProcess::ExitStatus status) {
            done = true;
            code = reelkit::reportedExitCode(exitCode, status);
            loop.quit();
        });
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // A crash also arrives here, but its finished signal follows and brings the code.
        if (e != QProcess::FailedToStart)
            return;
        done = true;
        code = failedToStartCode;
        loop.quit();
    });
    // A parent deleted meanwhile takes the process with it.
    QObject::connect(process, &QObject::destroyed, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The failure may already have been reported while starting.
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart)
        done = true;
    // quit() has no effect on a loop that is not running yet, so an end already noted must skip
    // exec() or the wait might never finish.
    if (!done)
        loop.exec();
    return code;
}

} // namespace

// Asks for the end of every process whose name matches. True means that the process list could be
// read, even when nothing matched or a process could not be ended.
bool KillProcessByName(const QString& exeName)
{
    QList<reelkit::platform::ProcessEntry> processes;
    if (!reelkit::platform::processSnapshot(processes))
        return false;
    for (const auto& process : qAsConst(processes)) {
        if (reelkit::platform::processNameMatches(exeName, process.name))
            reelkit::platform::terminateProcess(process.pid);
    }
    return true;
}

bool killProcess(int pid)
{
    return reelkit::platform::terminateProcess(pid);
}

bool findProecessByName(const QString& exeName, int& pid, int excludePid)
{
    printf("process:%s\n", exeName.toLocal8Bit().constData());
    // Flushed so that the line shows at once even when the output is a buffered pipe.
    fflush(stdout);
    QList<reelkit::platform::ProcessEntry> processes;
    if (!reelkit::platform::processSnapshot(processes))
        return false;
    for (const auto& process : qAsConst(processes)) {
        if (!reelkit::platform::processNameMatches(exeName, process.name))
            continue;
        // Set before the exclusion is tested. With matches 10 and 20 and 10 excluded, pid becomes
        // 10, then 20, and the result is true; with 10 alone the result is false and pid is still
        // 10.
        pid = process.pid;
        if (process.pid != excludePid)
            return true;
    }
    return false;
}

// Returns at once and reports no result. The calling thread needs a running event loop, through
// which the end of the program is noticed and the object deleted.
void OpenProcess(const QString& program, const QString& workDir, const QStringList& args)
{
    auto* process = new QProcess;
    releaseWhenDone(process);
    process->setWorkingDirectory(workDir);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QDir::toNativeSeparators(program), args, QIODevice::ReadWrite);
}

int OpenProcessWait(
    const QString& program, const QStringList& args, QObject* receiver, const char* slot)
{
    qInfo() << "Start:" << program << args;
    // Qt refuses a parent that lives in another thread; the process is
    // released below in any case.
    QObject* parent
        = receiver && receiver->thread() == QThread::currentThread() ? receiver : nullptr;
    // The pointer turns null if the receiver is deleted during the wait and takes the process with
    // it, so the release below never touches a dead object.
    QPointer<QProcess> process = new QProcess(parent);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setReadChannel(QProcess::StandardOutput);
    // Connected before the start so that no early output is missed. The slot is a text made with
    // SLOT(), and since the signal carries no data, the slot has to reach the process through
    // sender().
    if (receiver && slot)
        QObject::connect(process, SIGNAL(readyReadStandardOutput()), receiver, slot);
    process->start(QDir::toNativeSeparators(program), args, QIODevice::ReadWrite);
    const int code = waitWithEvents(process);
    if (process)
        process->deleteLater();
    return code;
}

void OpenSingleProcess(const QString& program, const QStringList& args)
{
    // The program runs on by itself and may outlive the caller, so there is no object to release.
    QProcess::startDetached(QDir::toNativeSeparators(program), args);
}

void OpenSubProcess(const QString& program, const QStringList& args, bool wait)
{
    qInfo() << "Run:" << program << args.join(QLatin1Char(' '));
    // This looks for a file at the given path, so a bare program name that would be found through
    // PATH is turned down here.
    if (!QFile::exists(program)) {
        qInfo() << "RProcessMgr::OpenSubProcess,process dose not exist:" << program;
        return;
    }
    auto* process = new QProcess;
    // Connected first because a failed start can be signalled from within start(). The object
    // still outlives that call, since deleteLater() takes effect in an event loop, so the wait
    // below can examine it.
    releaseWhenDone(process);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QDir::toNativeSeparators(program), args, QIODevice::ReadWrite);
    if (wait)
        waitWithEvents(process);
}

bool activeWindow(const QString& title)
{
    return reelkit::platform::activateWindowByTitle(title);
}
