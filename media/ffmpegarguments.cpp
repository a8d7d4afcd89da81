/*
 * Builds argument lists for ffmpeg and ffprobe and reads facts back out of such lists. The
 * builders return separate list items, so a path with blanks needs no quoting; the concat list,
 * which ffmpeg parses itself, does. The readers search by option name and must keep up with the
 * builders: "-y" occurs both before and after the output, and the video codec as both "-c:v" and
 * "-c:v:0". Nothing here starts a process, though ffmpegInputDurationMs calls the function it is
 * given.
 */
#include "media/ffmpegarguments_p.h"

#include "foundation/formatting.h"

#include <QDir>

namespace reelkit {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString kilo(qint64 k)
{
    return QStringLiteral("%1k").arg(k);
}

} // namespace

QStringList ffmpegSplitArguments(const QString& input, const QString& output, qint64 startMs,
    qint64 endMs, bool copy, bool keepVideoOut)
{
    QStringList args { QStringLiteral("-i"), native(input), QStringLiteral("-ss"),
        durationToStrExt(startMs, true), QStringLiteral("-to"), durationToStrExt(endMs, true) };
    if (copy) {
        // With keepVideoOut no video codec is named, so ffmpeg chooses one by the output's format
        // while the audio is still copied.
        if (!keepVideoOut)
            args << QStringLiteral("-c:v:0") << QStringLiteral("copy") << QStringLiteral("-copyts");
        args << QStringLiteral("-c:a") << QStringLiteral("copy") << QStringLiteral("-strict")
             << QStringLiteral("-2");
    } else {
        args << QStringLiteral("-b:v") << QStringLiteral("1M") << QStringLiteral("-async")
             << QStringLiteral("1");
    }
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("1024")
         << QStringLiteral("-y") << native(output);
    return args;
}

QString ffmpegConcatListText(const QStringList& files)
{
    QString text;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        // Inside single quotes the concat list takes a backslash literally, so native separators
        // need no doubling; only the quote itself needs care. The path it's.mp4 ends up as
        // 'it'\''s.mp4'.
        QString quoted = native(file);
        // The concat syntax has no escape inside quotes: close the quoted
        // text, write an escaped quote, open it again.
        quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        text += QStringLiteral("file '%1' \r\n").arg(quoted);
    }
    return text;
}

QStringList ffmpegJoinArguments(const QString& listFile, const QString& output)
{
    // "-safe 0" lets the list hold absolute paths, which the concat demuxer otherwise refuses. As
    // streams are copied, the joined files need matching codecs and parameters.
    return { QStringLiteral("-hide_banner"), QStringLiteral("-safe"), QStringLiteral("0"),
        QStringLiteral("-f"), QStringLiteral("concat"), QStringLiteral("-i"), native(listFile),
        QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-y"), native(output) };
}

QStringList ffmpegMergeArguments(const QString& video, const QString& audio, const QString& output)
{
    return { QStringLiteral("-i"), native(video), QStringLiteral("-i"), native(audio),
        QStringLiteral("-c"), QStringLiteral("copy"), native(output), QStringLiteral("-y") };
}

QStringList ffprobeStreamsArguments(const QString& file)
{
    return { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-print_format"),
        QStringLiteral("json"), QStringLiteral("-show_streams"), QStringLiteral("-i"), file };
}

QString ffmpegOutputFileOf(const QStringList& args)
{
    if (args.isEmpty())
        return QString();
    // A list ending in "out.mp4", "-y" gives "out.mp4"; a list of just "-y" has nothing before it
    // and gives an empty string.
    if (args.last() == QLatin1String("-y"))
        return args.size() > 1 ? args.at(args.size() - 2) : QString();
    return args.last();
}

QString ffmpegInputFileOf(const QStringList& args)
{
    // Stopping one short of the end keeps i + 1 in range: a final "-i" without a value is passed
    // over.
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-i"))
            return args.at(i + 1);
    }
    return QString();
}

int ffmpegVideoCodecPosition(const QStringList& args)
{
    for (int i = 0; i + 1 < args.size(); ++i) {
        // A prefix test, so stream forms such as "-c:v:0" match too. For "-i", "a.mp4", "-c:v:0",
        // "libx264" the result is 3, the place where a caller can put another encoder.
        if (args.at(i).startsWith(QLatin1String("-c:v")))
            return i + 1;
    }
    return -1;
}

qint64 ffmpegInputDurationMs(
    const QStringList& args, const std::function<double(const QString&)>& secondsOf)
{
    QString input;
    qint64 startMs = 0;
    qint64 endMs = 0;
    for (int i = 0; i + 1 < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("-i"))
            input = args.at(i + 1);
        else if (arg == QLatin1String("-ss"))
            startMs = timeStringToMilliseconds(args.at(i + 1));
        else if (arg == QLatin1String("-to"))
            endMs = timeStringToMilliseconds(args.at(i + 1));
    }
    // "-ss" at 5 s and "-to" at 12 s give 12000 - 5000 = 7000, and secondsOf is not called.
    if (startMs > 0 && endMs >= 2)
        return endMs - startMs;
    const double seconds = secondsOf ? secondsOf(input) : 0;
    if (seconds <= 0)
        return 0;
    // The cast drops the fraction before the multiplication: 12.9 seconds give 12000, and 0.5
    // gives 0.
    return qint64(seconds) * 1000;
}

QStringList ffmpegEncoderTestArguments(const QString& encoder, const QString& container,
    const QString& sampleClip, const QString& testFile)
{
    QStringList args { QStringLiteral("-hide_banner"), QStringLiteral("-v"),
        QStringLiteral("error"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-i"), native(sampleClip), QStringLiteral("-ss"), QStringLiteral("0"),
        QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-c:v"), encoder };
    // "baseline" is an H.264 profile: encoders of other codecs refuse it.
    if (encoder.contains(QLatin1String("nvenc")) || encoder.contains(QLatin1String("qsv")))
        args << QStringLiteral("-preset") << QStringLiteral("fast") << QStringLiteral("-profile:v")
             << QStringLiteral("baseline");
    else if (encoder.contains(QLatin1String("amf")))
        args << QStringLiteral("-usage") << QStringLiteral("transcoding")
             << QStringLiteral("-profile:v") << QStringLiteral("baseline");
    else if (encoder.contains(QLatin1String("videotoolbox")))
        args << QStringLiteral("-profile:v") << QStringLiteral("baseline");
    // The output options come before the file name, since ffmpeg applies options to the next file
    // named. A small frame and no audio keep the test short; an empty container means mp4.
    args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-s")
         << QStringLiteral("320x240") << QStringLiteral("-r") << QStringLiteral("25")
         << QStringLiteral("-b:v") << QStringLiteral("500k") << QStringLiteral("-an")
         << QStringLiteral("-f") << (container.isEmpty() ? QStringLiteral("mp4") : container)
         << QStringLiteral("-y") << native(testFile);
    return args;
}

QStringList ffmpegSizeTestArguments(const SizeTestRequest& request)
{
    QStringList args { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-i"),
        native(request.input), QStringLiteral("-ss"), durationToStrExt(0, true),
        QStringLiteral("-to"), durationToStrExt(request.testLengthMs, true) };
    const QString& video = request.videoCodec;
    if (!video.isEmpty()) {
        args << QStringLiteral("-c:v:0") << video;
        if (request.videoBitrate > 0) {
            // Whole kilobits: 2500000 gives k = 2500, so "-b:v 2500k", a peak of 3000k and a
            // buffer of 5000k, two seconds at the target rate.
            const int k = request.videoBitrate / 1000;
            args << QStringLiteral("-b:v") << kilo(k) << QStringLiteral("-maxrate")
                 << QStringLiteral("%1k").arg(k * 1.2) << QStringLiteral("-bufsize")
                 << kilo(2 * qint64(k));
        }
        if (request.frameRate > 0)
            args << QStringLiteral("-r") << QString::number(request.frameRate);
        // A default QSize is -1 by -1 and fails isValid, but 0 by 0 passes it, hence the tests for
        // above zero.
        if (request.size.isValid() && request.size.width() > 0 && request.size.height() > 0)
            args << QStringLiteral("-s")
                 << QStringLiteral("%1x%2").arg(request.size.width()).arg(request.size.height());
        if (video.contains(QLatin1String("264")))
            args << QStringLiteral("-preset") << QStringLiteral("medium") << QStringLiteral("-crf")
                 << QStringLiteral("23");
        else if (video.contains(QLatin1String("265")) || video.contains(QLatin1String("hevc")))
            args << QStringLiteral("-preset") << QStringLiteral("medium") << QStringLiteral("-crf")
                 << QStringLiteral("28");
    } else {
        // An empty codec means no such stream: without "-vn" ffmpeg could pick a video encoder
        // itself.
        args << QStringLiteral("-vn");
    }
    if (!request.audioCodec.isEmpty()) {
        args << QStringLiteral("-c:a") << request.audioCodec;
        if (request.sampleRate > 0)
            args << QStringLiteral("-ar") << QString::number(request.sampleRate);
        if (request.audioBitrate > 0)
            args << QStringLiteral("-b:a") << kilo(request.audioBitrate / 1000);
    } else {
        args << QStringLiteral("-an");
    }
    args << QStringLiteral("-y") << native(request.output);
    return args;
}

QString ffmpegArgumentLine(const QStringList& args)
{
    // Meant for reading: blanks inside an argument are not quoted, so the line cannot be reliably
    // split back into the list.
    QString line;
    for (const QString& arg : args)
        line += arg + QLatin1Char(' ');
    return line;
}

} // namespace reelkit
