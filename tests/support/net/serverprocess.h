#pragma once

#include <QProcess>

// A QProcess for a test server: the child gets SIGTERM when the test process
// dies, so no server outlives a crashed or killed test.
class ServerProcess : public QProcess
{
public:
    using QProcess::QProcess;
    ~ServerProcess() override;

    // SIGTERM, then SIGKILL when it has not ended within timeoutMs.
    void stop(int timeoutMs = 5000);

protected:
    void setupChildProcess() override;
};
