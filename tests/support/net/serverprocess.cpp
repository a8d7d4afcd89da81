/*
 * Runs a helper server as a child process tied to the test's life: it is started, read until its
 * port line arrives, and ended by closing its stdin or by signals. Each explicit wait has a time
 * limit and blocks the caller, so no event loop is needed.
 */
#include "serverprocess.h"

#include "nettools.h"

#include <QElapsedTimer>

#include <csignal>
#include <sys/prctl.h>

ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::stop(int timeoutMs)
{
    if (state() == QProcess::NotRunning)
        return;
    terminate();
    if (!waitForFinished(timeoutMs)) {
        kill();
        waitForFinished(timeoutMs);
    }
}

// Called in the child between fork and exec; the death signal belongs to the calling process and
// survives the exec, so it has to be set here.
void ServerProcess::setupChildProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

quint16 ServerProcess::startPythonServer(
    const QString& script, const QStringList& arguments, QString* error)
{
    const QString python = findNetTool("python3", "python3", error);
    if (python.isEmpty())
        return 0;
    setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start(python,
        QStringList { QStringLiteral(REELKIT_SOURCE_DIR "/tests/support/net/") + script }
            + arguments);
    if (!waitForStarted(5000)) {
        *error = "python3 did not start: " + errorString();
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    // A 200 ms wait without data is simply retried while the child lives; an exited child ends the
    // loop early.
    while (!canReadLine() && timer.elapsed() < 10000) {
        if (!waitForReadyRead(200) && state() == QProcess::NotRunning)
            break;
    }
    const QByteArray line = readLine();
    // "PORT 8080" gives 8080; a missing or malformed line gives 0, which is treated as failure.
    const quint16 port = line.startsWith("PORT ") ? quint16(line.mid(5).trimmed().toUInt()) : 0;
    if (port == 0) {
        *error = script + " did not report its port";
        closeAndWait();
    }
    return port;
}

void ServerProcess::closeAndWait()
{
    if (state() == QProcess::NotRunning)
        return;
    closeWriteChannel();
    if (!waitForFinished(3000))
        stop();
}
