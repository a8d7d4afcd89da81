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

    // Starts one of the fixtures' python3 servers (a script beside this file)
    // and reads the "PORT <n>" line it prints once it listens; its stderr
    // goes to the test's. 0 with *error set when it did not come up.
    quint16 startPythonServer(const QString& script, const QStringList& arguments, QString* error);

    // Ends a python server politely: it exits when its stdin closes.
    void closeAndWait();

protected:
    void setupChildProcess() override;
};
