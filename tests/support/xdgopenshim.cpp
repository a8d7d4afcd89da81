/*
 * Puts a recording script ahead of the real xdg-open on PATH and reads back what it logged.
 * Processes must be started after install() to inherit the changed environment.
 */
#include "xdgopenshim.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>

XdgOpenShim::XdgOpenShim(const QString& folder)
    : m_folder(folder)
    , m_log(QDir(folder).filePath(QStringLiteral("xdg-open.log")))
{ }

bool XdgOpenShim::install()
{
    const QString bin = QDir(m_folder).filePath(QStringLiteral("bin"));
    if (!QDir().mkpath(bin))
        return false;
    const QString script = bin + QStringLiteral("/xdg-open");
    if (!writeBytes(script,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$SHIM_LOG\"; done\n"))
        return false;
    // The owner's execute bit is needed for the script to be run by name through PATH.
    if (!QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("SHIM_LOG", m_log.toUtf8());
    qputenv("PATH", bin.toUtf8() + ":" + qgetenv("PATH"));
    return true;
}

QStringList XdgOpenShim::lines() const
{
    QFile log(m_log);
    // No log means nothing was recorded since clear(); the script's append creates the file again.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void XdgOpenShim::clear()
{
    QFile::remove(m_log);
}
