#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The argument lists the library hands to ffmpeg and ffprobe, and what it
// reads back out of an argument list. Pure functions.
namespace reelkit {

// Cut [startMs, endMs] out of input. The times follow the input, so ffmpeg
// decodes from the beginning and cuts exactly.
QStringList ffmpegSplitArguments(const QString& input, const QString& output, qint64 startMs,
    qint64 endMs, bool copy, bool keepVideoOut);
// The concat demuxer's list: one "file '...' " line (CR LF) per non-empty
// entry, in native separators, a quote inside a path written as '\''.
QString ffmpegConcatListText(const QStringList& files);
QStringList ffmpegJoinArguments(const QString& listFile, const QString& output);
QStringList ffmpegMergeArguments(const QString& video, const QString& audio, const QString& output);
QStringList ffprobeStreamsArguments(const QString& file);

// The last argument, or the one before a trailing "-y".
QString ffmpegOutputFileOf(const QStringList& args);
// The argument after the first "-i".
QString ffmpegInputFileOf(const QStringList& args);
// The position of the value after the first argument that begins with
// "-c:v"; -1 when there is none.
int ffmpegVideoCodecPosition(const QStringList& args);

// The length (ms) of what a run produces: "-to" minus "-ss" when the start is
// above 0 and the end 2 or more; else the whole seconds of the input's
// duration (read by secondsOf) times 1000, or 0.
qint64 ffmpegInputDurationMs(
    const QStringList& args, const std::function<double(const QString&)>& secondsOf);

// The one-second test encode of an encoder with the sample clip.
QStringList ffmpegEncoderTestArguments(const QString& encoder, const QString& container,
    const QString& sampleClip, const QString& testFile);

// What a size-estimate test encode asks for.
struct SizeTestRequest
{
    QString videoCodec;
    int frameRate = 0;
    int videoBitrate = 0; // bits per second
    QString audioCodec;
    int audioBitrate = 0; // bits per second
    int sampleRate = 0;
    QString input;
    QSize size;
    qint64 testLengthMs = 0;
    QString output;
};
QStringList ffmpegSizeTestArguments(const SizeTestRequest& request);

// The tool and its arguments as logged: each argument followed by a blank.
QString ffmpegArgumentLine(const QStringList& args);

} // namespace reelkit
