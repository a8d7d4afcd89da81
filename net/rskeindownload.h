#pragma once

#include "foundation/rtask.h"
#include "reelkit_export.h"

#include <QMap>
#include <QString>

#include <memory>

namespace skein2 {
class Skein;
}
namespace reelkit {
struct DownloadTaskHandle;
}

// One download-engine job as a task of the default task queue: start()
// queues it, a pool thread of the queue runs the job and stays with it until
// its result is there (so the queue's cap of 10 running tasks also caps the
// downloads). The engine's reports arrive as signals emitted on the engine's
// threads; receivers in the GUI thread get them queued. The task releases
// itself after it has run.
class REELKIT_EXPORT RSkeinDownload : public RTask
{
    Q_OBJECT

public:
    // The third argument is accepted and not used: tasks have no parent.
    RSkeinDownload(const QString& url, const QString& targetFile, QObject* parent = nullptr);
    // Stops a running job and waits for its worker to end.
    ~RSkeinDownload() override;

    // Appends the task to the default task queue.
    void start();
    // Ends the job early (it still reports its result). A task stopped while
    // it waits in the queue starts no job when its turn comes and reports
    // "CANCELED".
    void stop() override;
    void pause();
    void resume();
    // The engine's connection count: n, but 3 for n >= 4.
    void setDownloadThreadCount(int n);
    // The engine's connection count: n, but 2 for n >= 3.
    void set_thread_count(int n);
    void setRequestHeader(const QMap<QString, QString>& headers);

signals:
    void signal_start();
    void signal_progress(qlonglong total, qlonglong downloaded);
    void signal_speed(qlonglong byte_per_secs);
    // error: empty on success, else the result code's name.
    void signal_finished(QString download_file, QString error);

protected:
    void executeTask() override;

private:
    void start_download(bool wait);

    skein2::Skein* m_skein;
    QString m_url;
    QString m_targetFile;
    qint64 m_lastProgress = 0;
    std::shared_ptr<reelkit::DownloadTaskHandle> m_handle;
};

// The text of an engine result for signal_finished: empty for 0, the code's
// name for 1 to 32 ("SLICE_DOWNLOAD_FAILED" ...), "Unknow" otherwise.
REELKIT_EXPORT QString download_result_name(int result);
