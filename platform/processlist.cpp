/*
 * Lists running processes from the numbered folders of /proc, compares process names and kills by
 * pid. processSnapshot reads the exe link of a process, or its command line when the link gives
 * nothing, and processName reduces either to a file name. Processes that yield no name are left
 * out.
 */
#include "platform/processlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>

namespace reelkit::platform {

namespace {

QString baseName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QString processName(const QString& exeTarget, const QByteArray& cmdline)
{
    // The kernel adds this to the link's target once the executable has been unlinked: "/opt/tool
    // (deleted)" gives "tool".
    static const QString deleted = QStringLiteral(" (deleted)");
    QString path = exeTarget;
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    QString name = baseName(path);
    if (!name.isEmpty())
        return name;
    // Zero bytes separate the arguments, so the first one ends the program's name.
    const int end = cmdline.indexOf('\0');
    return baseName(QString::fromLocal8Bit(end < 0 ? cmdline : cmdline.left(end)));
}

bool processNameMatches(const QString& wanted, const QString& actual)
{
    if (wanted.isEmpty() || actual.isEmpty())
        return false;
    if (wanted.compare(actual, Qt::CaseInsensitive) == 0)
        return true;
    static const QString exe = QStringLiteral(".exe");
    // The suffix is optional on the wanted side only: "Player.exe" matches "player", but "player"
    // does not match "Player.exe".
    return wanted.endsWith(exe, Qt::CaseInsensitive)
        && wanted.leftRef(wanted.size() - exe.size()).compare(actual, Qt::CaseInsensitive) == 0;
}

bool processSnapshot(QList<ProcessEntry>& processes)
{
    processes.clear();
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists() || !proc.isReadable())
        return false;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return false;
    for (const QString& entry : entries) {
        // Folders such as /proc/sys fail the conversion and are skipped.
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        const QString exeTarget = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        QByteArray cmdline;
        if (exeTarget.isEmpty()) {
            QFile file(dir + QStringLiteral("/cmdline"));
            if (file.open(QIODevice::ReadOnly))
                cmdline = file.readAll();
        }
        const QString name = processName(exeTarget, cmdline);
        if (!name.isEmpty())
            processes.append({ pid, name });
    }
    return true;
}

bool terminateProcess(int pid)
{
    // kill takes zero and negative numbers as process groups or as every process it may signal, so
    // only a positive pid goes through.
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

} // namespace reelkit::platform
