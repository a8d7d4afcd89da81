#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The outcome of running a helper program to its end.
struct ChildResult
{
    bool started = false;
    bool timedOut = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// The path of a helper program built beside the tests (tests/*/programs/NAME).
QString testProgramPath(const QString& name);

// Runs a program to its end (or kills it after timeoutMs) in the test's
// sandbox environment, optionally with extra environment variables.
ChildResult runChild(const QString& program, const QStringList& arguments, int timeoutMs = 30000,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    const QString& workingDirectory = QString());

// Runs a helper program as the unprivileged user 65534 when the tests run as
// root, for whom mode bits do not count; as the current user otherwise.
ChildResult runAsNobody(
    const QString& program, const QStringList& arguments, int timeoutMs = 30000);

// True when runAsNobody can start the program: that user reaches it and the
// library beside it. A build tree below a folder closed to others (a private
// temporary folder, say) is out of its reach.
bool nobodyCanRun(const QString& program);
