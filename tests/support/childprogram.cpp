/*
 * Finds helper programs in the build tree and runs them to their end, gathering exit state and
 * both outputs in a ChildResult. The functions for the unprivileged user put setpriv in front of
 * the command and go through runChild(), so its time limits hold for them too. When the tests do
 * not run as root, setpriv is left out: the program runs directly, and nobodyCanRun() answers true
 * without a trial.
 */
#include "childprogram.h"

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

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
    // A program past its time is killed and waited for, and its outputs are still read below, so a
    // timed-out result carries what was written before the kill.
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

namespace {

QStringList asNobody(const QString& program, const QStringList& arguments)
{
    return QStringList { "--reuid=65534", "--regid=65534", "--clear-groups", program } + arguments;
}

} // namespace

ChildResult runAsNobody(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (geteuid() != 0)
        return runChild(program, arguments, timeoutMs);
    return runChild(QStringLiteral("setpriv"), asNobody(program, arguments), timeoutMs);
}

bool nobodyCanRun(const QString& program)
{
    if (geteuid() != 0)
        return true;
    // The shell takes the word after the script as $0, so "sh" fills that place, the program
    // becomes $1 and the library $2.
    const ChildResult r = runChild(QStringLiteral("setpriv"),
        asNobody(QStringLiteral("/bin/sh"),
            { "-c", "test -x \"$1\" && test -r \"$2\"", "sh", program,
                QStringLiteral(REELKIT_BINARY_DIR "/libreelkit.so") }));
    return r.started && r.exitCode == 0;
}
