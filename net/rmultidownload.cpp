/*
 * Splits one download into parallel requests that share a single open file, and merges their
 * reports into one progress value and one outcome. download() picks the target, opens the ".part"
 * file and starts an RNetPartDownload per range; the parts write for themselves and report to
 * slotProgress, slotPartFinished and slotFailed. The last part to finish triggers the close, the
 * size check for multi-part downloads and the rename over the target. m_ended gates these three
 * slots. m_file is owned here and only lent to the parts.
 */
#include "net/rmultidownload.h"

#include "foundation/fileutils.h"
#include "foundation/folders.h"
#include "net/logmask_p.h"
#include "net/multipartplan_p.h"
#include "net/rnetpartdownload_p.h"
#include "net/skein/skeinfile_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {

// Numbers the free names of downloads that must not replace a file.
int g_nameCounter = 0;

QString partFilePath(const QString& target)
{
    return target + QStringLiteral(".part");
}

} // namespace

RMultiDownload::RMultiDownload(QObject* parent)
    : RNetUtils(parent)
{
    set_download_folder(getDocFolder(QStringLiteral("Download")));
}

RMultiDownload::RMultiDownload(QObject* parent, const QString& file)
    : RMultiDownload(parent)
{
    m_targetPath = file;
}

// The parts hold the raw file pointer, so they are aborted before the file is deleted; as children
// of this object they are destroyed after this body. The file has no parent and needs the explicit
// delete.
RMultiDownload::~RMultiDownload()
{
    // A download still running leaves no partial file behind.
    for (RNetPartDownload* part : qAsConst(m_parts))
        part->abort();
    if (m_file) {
        const QString path = m_file->fileName();
        m_file->close();
        QFile::remove(path);
        delete m_file;
    }
}

qint64 RMultiDownload::get_remote_file_size(const QString& url)
{
    return RNetUtils::get_remote_file_size(url);
}

// mkdir() makes one level only: the parent folder has to exist, otherwise download() fails when it
// opens its file.
void RMultiDownload::set_download_folder(const QString& folder)
{
    m_downloadFolder = QDir::toNativeSeparators(folder);
    if (!QDir(m_downloadFolder).exists())
        QDir().mkdir(m_downloadFolder);
}

void RMultiDownload::set_override_file(bool on)
{
    m_overrideFile = on;
}

void RMultiDownload::set_ref_url(const QString& referer)
{
    m_referer = referer;
}

QString RMultiDownload::get_download_fileName()
{
    return m_targetPath;
}

QString RMultiDownload::chooseTarget(const QString& url)
{
    QString target = m_targetPath;
    // A path under five characters counts as not set: "a.gz" (4) gives way to a name taken from
    // the URL, while "a.zip" (5) is kept.
    if (target.size() < 5) {
        target.clear();
        const QString name = reelkit::urlTargetName(QUrl(url));
        if (!name.isEmpty())
            target = m_downloadFolder + QStringLiteral("/") + name;
    }
    if (target.isEmpty())
        target = m_downloadFolder + QStringLiteral("/untitled_download_file");
    target = QDir::toNativeSeparators(target);

    if (QFile::exists(target) && !m_overrideFile) {
        const QFileInfo info(target);
        target = getFile(
            info.absolutePath(), reelkit::numberedPattern(info.fileName()), g_nameCounter);
        ++g_nameCounter;
    }
    return target;
}

void RMultiDownload::download(const QString& url, int parts)
{
    qInfo() << "Start download file:" << reelkit::maskUrlForLog(url);
    if (url.isEmpty()) {
        emit signalError(tr("Url is empty."));
        return;
    }
    // A download still running would feed its parts' reports into the new
    // one: it ends here, as by stop().
    if (!m_ended)
        stop();
    m_receivedPerPart.clear();
    m_parts.clear();
    m_partCount = parts < 1 ? 1 : parts;
    m_finishedParts = 0;
    m_url = QUrl(url);
    m_remoteSize = -1;

    // Ranges can only be cut from a known size. A size under 2000 ends the call before a file is
    // made or m_ended changes. With one part nothing is asked and m_remoteSize stays -1, which
    // slotProgress relies on.
    if (m_partCount > 1) {
        m_remoteSize = get_remote_file_size(url);
        if (m_remoteSize < 2000) {
            emit signalError(QStringLiteral("Remote file size is 0,please check your network."));
            return;
        }
    }

    // Stored back so that get_download_fileName() reports the name really used, numbered or not.
    m_targetPath = chooseTarget(url);
    auto* file = new QFile(partFilePath(m_targetPath));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString error = file->errorString();
        delete file;
        qInfo() << "Download error:" << error;
        emit signalError(QStringLiteral("Download failed:") + error);
        return;
    }
    m_file = file;
    // Cleared only once the file is open: from here on the part slots are let through, and stop()
    // has a file to remove.
    m_ended = false;
    emit signalStart();

    for (const reelkit::PartRange& range : reelkit::multiPartRanges(m_remoteSize, m_partCount)) {
        auto* part = new RNetPartDownload(range.number, this);
        connect(part, &RNetPartDownload::signalError, this, &RMultiDownload::slotFailed);
        connect(part, &RNetPartDownload::signalProgress, this, &RMultiDownload::slotProgress);
        connect(part, &RNetPartDownload::signalFinished, this, &RMultiDownload::slotPartFinished);
        m_parts.append(part);
        part->begin(m_url, range.start, range.end, m_file, m_referer);
    }
}

// bytesReceived is a running total per part, so it replaces the part's entry instead of being
// added to it. With a remote size of 10000 and parts at 3000 and 2000, the sum 5000 gives 50. A
// single-part download has no m_remoteSize and divides by the reply's own total.
void RMultiDownload::slotProgress(QString objId, qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (bytesTotal <= 0 || m_ended)
        return;
    const qint64 denominator = m_remoteSize > 2000 ? m_remoteSize : bytesTotal;
    m_receivedPerPart[objId] = bytesReceived;
    qint64 sum = 0;
    for (qint64 received : qAsConst(m_receivedPerPart))
        sum += received;
    const float progress = qMin(float(sum) / float(denominator) * 100.0f, 100.0f);
    emit signalProgress(int(progress));
}

void RMultiDownload::slotFailed(QString error)
{
    if (m_ended)
        return;
    endWithError(error);
}

// stop() goes first: when the receivers hear of the error, the other parts are silent, the partial
// file is removed and m_ended is set, so a second failing part cannot report again.
void RMultiDownload::endWithError(const QString& error)
{
    stop();
    emit signalError(error);
    emit signalEnd();
}

// Blocks the calling thread while it retries, at worst 1000 times 100 ms, or 100 s. A failed flush
// or close is remembered in the result even if a later try does close the file.
bool RMultiDownload::closeFile()
{
    bool written = m_file->flush();
    // close() flushes as well; a close that did not take is tried again.
    for (int i = 0; i < 1000 && m_file->isOpen(); ++i) {
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            written = false;
        if (m_file->isOpen())
            QThread::msleep(100);
    }
    return written;
}

void RMultiDownload::slotPartFinished()
{
    if (m_ended || !m_file)
        return;
    // Only the part that brings the count up to m_partCount goes on; until then the others still
    // write through m_file.
    if (++m_finishedParts < m_partCount)
        return;

    const QString partPath = m_file->fileName();
    // m_file is still set on this path, so the stop() inside endWithError() finds the partial file
    // and deletes it.
    if (!closeFile()) {
        const QString error = m_file->errorString();
        qInfo() << "Download error:" << error;
        endWithError(QStringLiteral("Download failed:") + error);
        return;
    }
    m_file->deleteLater();
    m_file = nullptr;
    m_parts.clear();

    if (m_partCount > 1) {
        // Read from disk after the close, when no data is left in the write buffer. It catches
        // parts that ended without an error but delivered too little or too much.
        const qint64 size = QFileInfo(partPath).size();
        if (size != m_remoteSize) {
            qInfo() << "Failed,file size is incorrect." << size << m_remoteSize;
            // As after every other failure: the new file goes, the target
            // stays as it was.
            QFile::remove(partPath);
            m_ended = true;
            emit signalError(tr("Failed,file size is incorrect."));
            emit signalEnd();
            return;
        }
    }
    // Set before the rename and the signals, so a slot that calls download() again does not find
    // this one still running.
    m_ended = true;
    if (!skein2::RenameFile(partPath.toStdString(), m_targetPath.toStdString())) {
        qInfo() << "Download error: cannot replace" << m_targetPath;
        QFile::remove(partPath);
        emit signalError(QStringLiteral("Download failed:") + tr("cannot replace the target file"));
        emit signalEnd();
        return;
    }
    emit signalFinished();
    emit signalEnd();
}

// Harmless when nothing runs: the list is empty and m_file is null. Clearing m_parts drops the
// pointers only; the part objects stay children of the downloader.
void RMultiDownload::stop()
{
    for (RNetPartDownload* part : qAsConst(m_parts)) {
        if (!part->isDone())
            part->abort();
    }
    m_parts.clear();
    m_ended = true;
    if (m_file)
        discardFile();
}

void RMultiDownload::discardFile()
{
    // Closed and removed at once rather than from a later timer: a download
    // started right after a stop opens the same ".part" path again, and a
    // late removal would take the new file away.
    const QString path = m_file->fileName();
    m_file->close();
    QFile::remove(path);
    m_file->deleteLater();
    m_file = nullptr;
}
