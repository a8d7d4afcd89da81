/*
 * Runs download-engine jobs as queue tasks and keeps a registry through which they can be stopped
 * together. A task registers a shared handle when it is built and removes it when it is destroyed.
 * The handle's mutex guards the engine pointer and the stop and started flags, which the task
 * shares with the stopping thread. Control goes from start() through the queue to executeTask(),
 * which starts the engine and waits, while the engine's callbacks emit the signals.
 */
#include "net/rskeindownload.h"

#include "foundation/rtaskqueue.h"
#include "net/skein/skein.h"
#include "net/skeindownloadregistry_p.h"
#include "net/urlencoding_p.h"

#include <QList>

#include <map>

namespace reelkit {

namespace {

std::mutex g_registryMutex;
QList<std::shared_ptr<DownloadTaskHandle>> g_handles;

} // namespace

void registerDownloadTask(const std::shared_ptr<DownloadTaskHandle>& handle)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_handles.append(handle);
}

void unregisterDownloadTask(const std::shared_ptr<DownloadTaskHandle>& handle)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_handles.removeOne(handle);
}

void stopRunningDownloadTasks()
{
    QList<std::shared_ptr<DownloadTaskHandle>> handles;
    {
        // Works on a copy so that the registry lock is free during the waits below; a task
        // destroyed meanwhile needs it in unregisterDownloadTask().
        std::lock_guard<std::mutex> lock(g_registryMutex);
        handles = g_handles;
    }
    QList<std::shared_future<skein2::Result>> running;
    for (const auto& handle : qAsConst(handles)) {
        std::lock_guard<std::mutex> lock(handle->mutex);
        handle->stopRequested = true;
        if (handle->started && handle->skein) {
            handle->skein->stop();
            running.append(handle->future);
        }
    }
    // The waits begin after the stop requests are out, so the jobs wind down side by side. No
    // handle lock is held here, because a signal_finished receiver that calls stop() needs it
    // before the job can end.
    for (const auto& future : qAsConst(running)) {
        if (future.valid())
            future.wait();
    }
}

} // namespace reelkit

QString download_result_name(int result)
{
    if (result == 0)
        return QString();
    if (result >= 1 && result <= 32)
        return QString::fromLatin1(skein2::GetResultString(result));
    return QStringLiteral("Unknow");
}

RSkeinDownload::RSkeinDownload(const QString& url, const QString& targetFile, QObject* parent)
    : m_skein(new skein2::Skein)
    , m_url(reelkit::encodeUrl(url))
    , m_targetFile(targetFile)
    , m_handle(std::make_shared<reelkit::DownloadTaskHandle>())
{
    Q_UNUSED(parent)
    m_skein->setThreadNum(10);
    m_skein->setTmpFileExpiredTime(3600);
    m_skein->setDiskCacheSize(0x200000);
    m_skein->setRedirectedUrlCheckEnabled(true);
    m_handle->skein = m_skein;
    reelkit::registerDownloadTask(m_handle);
}

RSkeinDownload::~RSkeinDownload()
{
    reelkit::unregisterDownloadTask(m_handle);
    {
        // stopRunningDownloadTasks() may still hold a copy of this handle; the pointer cleared
        // under the lock keeps it from calling a deleted engine.
        std::unique_lock<std::mutex> lock(m_handle->mutex);
        m_handle->skein = nullptr;
    }
    if (m_skein->state() != skein2::Stopped)
        m_skein->stop();
    delete m_skein;
}

void RSkeinDownload::start()
{
    RTaskQueue::defaultTaskQueue()->appendTask(this);
}

void RSkeinDownload::executeTask()
{
    start_download(true);
}

void RSkeinDownload::start_download(bool wait)
{
    const skein2::DownloadState state = m_skein->state();
    if (state == skein2::Paused) {
        m_skein->resume();
        return;
    }
    if (state == skein2::Downloading)
        return;

    {
        std::unique_lock<std::mutex> lock(m_handle->mutex);
        if (m_handle->stopRequested) {
            // Unlocked before the signal: a directly connected receiver that calls stop() would
            // otherwise lock the same mutex twice.
            lock.unlock();
            emit signal_finished(m_targetFile, download_result_name(skein2::CANCELED));
            return;
        }
    }
    emit signal_start();

    std::shared_future<skein2::Result> future;
    {
        // Starting the job and setting the started flag share one lock, so a concurrent stop()
        // either leaves stopRequested for the check below or finds a started job to stop.
        std::unique_lock<std::mutex> lock(m_handle->mutex);
        future = m_skein->start(
            m_url.toStdString(), m_targetFile.toStdString(),
            [this](skein2::Result result) {
                emit signal_finished(m_targetFile, download_result_name(result));
            },
            [this](int64_t total, int64_t downloaded) {
                if (total == 0)
                    return;
                // Drops reports that go backwards, but lets a restart through: after 500, a report
                // of 400 is ignored, while 0 is emitted and resets the mark, so that 100 passes
                // next.
                if (downloaded >= m_lastProgress || downloaded <= 0) {
                    m_lastProgress = downloaded;
                    emit signal_progress(total, downloaded);
                }
            },
            [this](int64_t bytesPerSecond) { emit signal_speed(bytesPerSecond); });
        m_handle->future = future;
        m_handle->started = true;
        // A stop that came while the job was being started ends it now.
        if (m_handle->stopRequested)
            m_skein->stop();
    }
    if (wait)
        future.wait();
}

void RSkeinDownload::stop()
{
    std::unique_lock<std::mutex> lock(m_handle->mutex);
    m_handle->stopRequested = true;
    if (m_handle->started)
        m_skein->stop();
}

void RSkeinDownload::pause()
{
    m_skein->pause();
}

void RSkeinDownload::resume()
{
    m_skein->resume();
}

void RSkeinDownload::setDownloadThreadCount(int n)
{
    m_skein->setThreadNum(n >= 4 ? 3 : n);
}

void RSkeinDownload::set_thread_count(int n)
{
    m_skein->setThreadNum(n >= 3 ? 2 : n);
}

void RSkeinDownload::setRequestHeader(const QMap<QString, QString>& headers)
{
    std::multimap<std::string, std::string> pairs;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        pairs.emplace(it.key().toStdString(), it.value().toStdString());
    m_skein->setHttpHeaders(pairs);
}
