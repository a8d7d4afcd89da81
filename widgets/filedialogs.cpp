/*
 * Opens the file and folder dialogs and keeps the place of the last choice in the application
 * data. Each function settles a start folder first (the caller's, else the stored one, in some
 * cases else a standard folder), then runs the dialog, and stores the new folder if something was
 * chosen. A cancelled dialog leaves the stored folder as it was.
 */
#include "widgets/filedialogs.h"

#include "foundation/appdataprovider_p.h"
#include "foundation/folders.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Runs the dialog and gives its chosen files, or nothing when cancelled.
QStringList runDialog(QFileDialog* dialog)
{
    // exec() blocks until the dialog closes. The choice is copied out before deleteLater(),
    // without which a dialog with a parent would stay alive as long as the parent does.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList files = accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    return files;
}

void rememberFolderOf(const QString& key, const QString& file)
{
    // For /a/b/clip.mp4 this stores /a/b.
    reelkit::setAppDataString(key, QFileInfo(file).absolutePath());
}

} // namespace

QString OpenFileDlg(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, const QString& configKey)
{
    QString start = dir;
    // With no key, a missing folder is passed on as it is and QFileDialog decides where to start.
    if ((start.isEmpty() || start == QLatin1String(".")) && !configKey.isEmpty()) {
        start = reelkit::appDataString(configKey);
        if (start.isEmpty())
            start = documentsFolder();
    }
    auto* dialog = new QFileDialog(parent, caption, start, filter);
    dialog->setNameFilter(filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    const QStringList files = runDialog(dialog);
    if (files.isEmpty())
        return QString();
    if (!configKey.isEmpty())
        rememberFolderOf(configKey, files.first());
    return files.first();
}

QStringList OpenFileListDlg(QWidget* parent, const QString& caption, const QString& dir,
    const QStringList& filters, const QString& configKey)
{
    QString start = dir;
    // getMovieFolder() supplies the fallback for a key with nothing stored, yet it runs even when
    // a folder is stored, as arguments are evaluated before the call.
    if (start.isEmpty() && !configKey.isEmpty())
        start = reelkit::appDataString(configKey, getMovieFolder(QString()));
    auto* dialog = new QFileDialog(parent, caption, start);
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    const QStringList files = runDialog(dialog);
    if (!files.isEmpty() && !configKey.isEmpty())
        rememberFolderOf(configKey, files.first());
    return files;
}

QString OpenSaveFileDlg(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    const QString key = QStringLiteral("LastSaveDir");
    QString start = dir;
    if (start.isEmpty()) {
        start = reelkit::appDataString(key);
        if (start.isEmpty())
            start = documentsFolder();
    }
    const QString file = QFileDialog::getSaveFileName(parent, caption, start, filter);
    if (!file.isEmpty())
        rememberFolderOf(key, file);
    return file;
}

QString SelectDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    const QString key = QStringLiteral("LastSaveFolder");
    QString start = dir;
    if (start.isEmpty())
        start = reelkit::appDataString(key);
    const QString folder = QFileDialog::getExistingDirectory(
        parent, caption, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // The folder itself is stored; rememberFolderOf() would take it for a file and store its
    // parent, /a for /a/b.
    if (!folder.isEmpty())
        reelkit::setAppDataString(key, folder);
    return folder;
}
