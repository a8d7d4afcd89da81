/*
 * Runs ffmpeg argument lists in turn on the runner's own thread, waiting for each process to end
 * before making the next. Every job gets an equal share of 0 to 100, and the ratio read from its
 * output is mapped into that share. A negative result of the wait stops the loop and makes the
 * final signal -10; a non-zero exit code of the tool does not, and the next job runs.
 */
#include "media/rffutilsex.h"

#include "foundation/folders.h"
#include "foundation/rprocessmgr.h"
#include "media/ffmpegoutput_p.h"
#include "media/toolrun_p.h"

#include <QDebug>
#include <QPointer>

// A batch: argument lists run one after another with one combined progress.

bool RFFUtilsEx::start_batch(const QList<QStringList>& jobs, bool withProgress)
{
    const QString tool = get_ffmpeg_exe();
    const QString workFolder = m_workFolder.isEmpty() ? appDir() : m_workFolder;
    QPointer<RFFUtilsEx> self(this);
    emit signalStart();
    emit signalProgress(0);
    m_cancelled = false;
    const int count = jobs.size();
    const float step = count > 0 ? 100.0f / float(count) : 0.0f;
    bool failed = false;
    for (int i = 0; i < count && !failed; ++i) {
        const QStringList& job = jobs.at(i);
        reelkit::logToolStart(tool, job);
        auto* manager = new RProcessMgr(tool, job, this);
        manager->setWorkingDirectory(workFolder);
        if (withProgress) {
            const auto durationMs = int(get_input_duration(job));
            const float done = float(i) * step;
            connect(manager, &RProcessMgr::signalOutput, this,
                [this, done, durationMs, count](const QString& text) {
                    const double ratio = extractPercentFromLog(text, durationMs);
                    // With four jobs each has 25 points: job index 2 at ratio 0.5 gives 50 + 12.5,
                    // sent as 62.
                    emit signalProgress(int(double(done) + ratio * 100 / count));
                });
        }
        const int exitCode = reelkit::runManagerToEnd(manager);
        // A slot run while waiting may have deleted the runner, and the
        // manager with it.
        if (!self)
            return true;
        if (exitCode < 0) {
            qInfo() << "Failed FFMPEG:" << exitCode;
            failed = true;
        } else if (withProgress) {
            emit signalProgress(int(float(i + 1) * step));
        }
        manager->disconnect();
        manager->deleteLater();
    }
    // Sent after a failed or an empty batch too, before the end signal.
    emit signalProgress(100);
    emit signalFinished(failed ? -10 : 0);
    return true;
}
