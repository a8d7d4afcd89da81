/*
 * Shows a file or folder to the user through the desktop session. showRequestFor settles a path
 * into an action and a canonical target; showInFileManager then tries the file manager over D-Bus
 * and falls back to openWithDesktop with a folder, which loses the selection of the file. The
 * D-Bus call blocks the calling thread until a reply or the timeout.
 */
#include "platform/desktopshell.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace reelkit::platform {

namespace {

const char fileManagerService[] = "org.freedesktop.FileManager1";
const char fileManagerPath[] = "/org/freedesktop/FileManager1";
const int fileManagerTimeoutMs = 3000;

bool callFileManager(const ShowRequest& request)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QString::fromLatin1(fileManagerService);
    // A failed query yields false here, so it leads to the fallback like a name without an owner.
    if (!bus.interface()->isServiceRegistered(service).value())
        return false;
    const QString method = request.action == ShowRequest::SelectItem
        ? QStringLiteral("ShowItems")
        : QStringLiteral("ShowFolders");
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QString::fromLatin1(fileManagerPath), service, method);
    call << QStringList { QUrl::fromLocalFile(request.target).toString(QUrl::FullyEncoded) }
         << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, fileManagerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

ShowRequest showRequestFor(const QString& path)
{
    ShowRequest request;
    if (path.isEmpty())
        return request;
    QFileInfo info(path);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        // Just one level up is tried: a missing "/a/b/c" opens "/a/b", but if that is missing too
        // the request stays Nothing.
        if (parent.isEmpty() || !QFileInfo(parent).isDir())
            return request;
        info = QFileInfo(parent);
    }
    request.action = info.isDir() ? ShowRequest::OpenFolder : ShowRequest::SelectItem;
    request.target = info.canonicalFilePath();
    // The canonical path is empty when the item has vanished since the check above.
    if (request.target.isEmpty())
        request.action = ShowRequest::Nothing;
    return request;
}

void showInFileManager(const ShowRequest& request)
{
    if (request.action == ShowRequest::Nothing)
        return;
    if (callFileManager(request))
        return;
    const QString folder = request.action == ShowRequest::SelectItem
        ? QFileInfo(request.target).absolutePath()
        : request.target;
    openWithDesktop(folder);
}

bool openWithDesktop(const QString& urlOrPath)
{
    if (urlOrPath.isEmpty())
        return false;
    // A leading "-" would read as an option: make such a path explicit.
    QString argument = urlOrPath;
    if (argument.startsWith(QLatin1Char('-')))
        argument = QStringLiteral("./") + argument;
    return QProcess::startDetached(QStringLiteral("xdg-open"), { argument });
}

} // namespace reelkit::platform
