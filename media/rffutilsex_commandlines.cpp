#include "media/rffutilsex.h"

#include "foundation/folders.h"
#include "foundation/randomids.h"
#include "foundation/textfiles.h"
#include "media/ffmpegarguments_p.h"
#include "media/ffmpegoutput_p.h"
#include "media/toolenvironment_p.h"

#include <QProcess>

// The standard command lines (cut, join, merge) and the media information
// read from the tools.

namespace {

const int durationTimeoutMs = 30000;

} // namespace

QStringList RFFUtilsEx::get_split_para(const QString& input, const QString& output, qint64 startMs,
    qint64 endMs, bool copy, bool keepVideoOut)
{
    return reelkit::ffmpegSplitArguments(input, output, startMs, endMs, copy, keepVideoOut);
}

QStringList RFFUtilsEx::get_join_para(const QStringList& files, const QString& output)
{
    if (files.size() < 2)
        return QStringList();
    const QString listFile = reelkit::mediaCacheSubdir(QStringLiteral("ffmpeg_temp"))
        + QStringLiteral("temp_video_join_") + Rand(false) + QStringLiteral(".txt");
    // A list that cannot be written is logged; ffmpeg then fails on it.
    SaveFile(reelkit::ffmpegConcatListText(files), listFile);
    return reelkit::ffmpegJoinArguments(listFile, output);
}

QString RFFUtilsEx::get_media_info_json(const QString& file)
{
    int exitCode = 0;
    return run_exe_proc_with_result(
        reelkit::ffprobeToolPath(), reelkit::ffprobeStreamsArguments(file), exitCode);
}

double RFFUtilsEx::get_video_duration(const QString& file)
{
    QProcess process;
    process.setWorkingDirectory(appDir());
    process.start(reelkit::ffmpegToolPath(), { QStringLiteral("-i"), file }, QIODevice::ReadWrite);
    // Nothing is ever written to the tool: it reads the end of its input.
    process.closeWriteChannel();
    if (!process.waitForFinished(durationTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    // ffmpeg ends with an error (no output named); only the banner matters.
    return reelkit::ffmpegBannerDuration(QString::fromUtf8(process.readAllStandardError()));
}

qint64 RFFUtilsEx::get_input_duration(const QStringList& args)
{
    return reelkit::ffmpegInputDurationMs(args, &RFFUtilsEx::get_video_duration);
}

void RFFUtilsEx::split_file(const QString& input, const QString& output, qint64 startMs,
    qint64 endMs, bool copy, bool ignored)
{
    Q_UNUSED(ignored)
    if (startMs >= endMs)
        return;
    setArguments(get_split_para(input, output, startMs, endMs, copy, false));
    m_totalDuration = 1;
    start(false);
}

void RFFUtilsEx::merge_video_audio(
    const QString& video, const QString& audio, const QString& output)
{
    setArguments(reelkit::ffmpegMergeArguments(video, audio, output));
    m_totalDuration = 1;
    start(false);
}
