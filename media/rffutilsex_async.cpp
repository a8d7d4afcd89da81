#include "media/rffutilsex.h"

#include "foundation/folders.h"
#include "foundation/rprocessmgr.h"
#include "media/encoderselection_p.h"
#include "media/ffmpegarguments_p.h"
#include "media/ffmpegoutput_p.h"
#include "media/toolenvironment_p.h"
#include "media/toolrun_p.h"

#include <QDebug>
#include <QThreadPool>
#include <QtConcurrent>

#include <exception>
#include <memory>

// executeAsync: one run on Qt's global thread pool, its result in a future.

namespace {

struct AsyncJob
{
    QStringList args;
    QString workFolder;
    qint64 durationMs = 0;
    QString tool;
    std::function<void(int, const QString&)> progress;
    QStringList adapters;
    bool haveAdapters = false;
};

FFmpegTaskResult runJob(AsyncJob job)
{
    FFmpegTaskResult result;
    try {
        const QString workFolder = job.workFolder.isEmpty() ? appDir() : job.workFolder;
        reelkit::substituteHardwareEncoder(job.args, job.haveAdapters ? &job.adapters : nullptr);
        qint64 durationMs = job.durationMs;
        if (durationMs <= 0)
            durationMs = reelkit::ffmpegInputDurationMs(job.args, &RFFUtilsEx::get_video_duration);
        // No event loop is left on the pool thread to release it later.
        auto manager = std::make_unique<RProcessMgr>(job.tool, job.args);
        manager->setWorkingDirectory(workFolder);
        if (job.progress) {
            const auto totalMs = int(durationMs);
            const auto progress = job.progress;
            // A chunk without a position (ffmpeg's closing statistics among
            // them) reads as 0: only ratios not below the highest so far are
            // passed on, so a job's progress never falls back.
            auto highest = std::make_shared<double>(0);
            QObject::connect(manager.get(), &RProcessMgr::signalOutput,
                [progress, totalMs, highest](const QString& text) {
                    const double ratio = reelkit::ffmpegProgressRatio(text, totalMs);
                    if (ratio < *highest)
                        return;
                    *highest = ratio;
                    progress(int(ratio * 100), QStringLiteral("Processing: %1").arg(ratio));
                });
        }
        const int exitCode = reelkit::runManagerToEnd(manager.get());
        if (exitCode < 0) {
            qInfo() << "Failed FFMPEG:" << exitCode;
            result.errorMessage = QStringLiteral("Failed to start FFmpeg process");
        } else {
            result.exitCode = exitCode;
            result.success = exitCode == 0;
            result.outputFile = RFFUtilsEx::extract_output_file(job.args);
            if (!result.success)
                result.errorMessage
                    = QStringLiteral("FFmpeg process failed with exit code: %1").arg(exitCode);
        }
        manager->disconnect();
    } catch (const std::exception& error) {
        result.errorMessage = QString::fromUtf8(error.what());
    }
    return result;
}

} // namespace

QFuture<FFmpegTaskResult> RFFUtilsEx::executeAsync(const QStringList& args,
    const QString& workFolder, const QString& reserved, qint64 durationMs,
    const std::function<void(int, const QString&)>& progress)
{
    Q_UNUSED(reserved)
    AsyncJob job;
    job.args = args;
    job.workFolder = workFolder;
    job.durationMs = durationMs;
    job.tool = get_ffmpeg_exe();
    job.progress = progress;
    // The application's services and its adapter list belong to its thread:
    // the job gets what it needs from here.
    job.haveAdapters = reelkit::prepareForPoolJob(job.adapters);
    return QtConcurrent::run(QThreadPool::globalInstance(), runJob, job);
}
