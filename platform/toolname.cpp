/*
 * Turns a tool's Windows name into the local one and finds the file to run. toolFilePath takes the
 * name from toolFileName and tries the given folder before the search path.
 */
#include "platform/toolname.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace reelkit::platform {

QString toolFileName(const QString& windowsName)
{
#ifdef Q_OS_WIN
    return windowsName;
#else
    // Only the suffix goes, whatever its case: "Tool.EXE" becomes "Tool".
    if (windowsName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - 4);
    return windowsName;
#endif
}

QString toolFilePath(const QString& folder, const QString& windowsName)
{
    const QString name = toolFileName(windowsName);
    QString inFolder = folder;
    // An empty folder gets no slash, which would turn a relative name into a path at the root.
    if (!inFolder.isEmpty() && !inFolder.endsWith(QLatin1Char('/'))
        && !inFolder.endsWith(QDir::separator()))
        inFolder += QLatin1Char('/');
    inFolder += name;
    if (QFileInfo(inFolder).isFile())
        return inFolder;
#ifndef Q_OS_WIN
    // Read from the environment at each call: the search path may change
    // while the process runs.
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
#endif
    return inFolder;
}

} // namespace reelkit::platform
