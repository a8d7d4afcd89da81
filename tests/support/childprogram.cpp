#include "childprogram.h"

#include <QDir>
#include <QDirIterator>

QString testProgramPath(const QString& name)
{
    // Helper programs are built into the build tree's tests/<subsystem>/ folders.
    QDirIterator it(QStringLiteral(REELKIT_BINARY_DIR "/tests"), { name },
        QDir::Files | QDir::Executable, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

ChildResult runChild(const QString& program, const QStringList& arguments, int timeoutMs,
    const QProcessEnvironment& environment, const QString& workingDirectory)
{
    ChildResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
