#include "serverprocess.h"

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

void ServerProcess::setupChildProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}
