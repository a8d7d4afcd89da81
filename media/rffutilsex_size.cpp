/*
 * Estimates how many bytes an encode will take. It encodes a short piece of the input, or of the
 * sample clip when the input is missing, and scales the size of the result up to the full
 * duration. When there is nothing to encode or the test fails, the estimate comes from the
 * bitrates instead. Once done is known to be set, it is called exactly once on every path.
 */
#include "media/rffutilsex.h"

#include "foundation/randomids.h"
#include "media/ffmpegarguments_p.h"
#include "media/sizeestimate_p.h"
#include "media/toolenvironment_p.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The output size estimate: a short test encode scaled up, or the bitrates.

namespace {

// The extension names the test output in the cache folder: letters and
// digits only, so that it cannot lead the file (and its removal) elsewhere.
bool usableExtension(const QString& extension)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    return plain.match(extension).hasMatch();
}

} // namespace

void RFFUtilsEx::try_and_get_size(const QString& videoCodec, int frameRate, int videoBitrate,
    const QString& audioCodec, int audioBitrate, int sampleRate, QString input, const QSize& size,
    const QString& extension, qint64 durationMs, std::function<void(bool, qint64)> done)
{
    if (!done)
        return;
    if (durationMs <= 0) {
        done(false, 0);
        return;
    }
    const double seconds = double(durationMs) / 1000.0;
    if (input.isEmpty() || !QFileInfo::exists(input))
        input = reelkit::sampleClipPath();
    if (!QFileInfo::exists(input)) {
        const qint64 total = reelkit::sizeFromBitrates(videoBitrate, audioBitrate, seconds, false);
        done(total > 0, total);
        return;
    }

    reelkit::SizeTestRequest request;
    request.videoCodec = videoCodec;
    request.frameRate = frameRate;
    request.videoBitrate = videoBitrate;
    request.audioCodec = audioCodec;
    request.audioBitrate = audioBitrate;
    request.sampleRate = sampleRate;
    request.input = input;
    request.size = size;
    // The same length goes into the test's arguments and into the scaling below; the two must
    // agree or the estimate is off by their ratio.
    request.testLengthMs = reelkit::sizeTestLengthMs(durationMs);
    bool encoded = false;
    if (usableExtension(extension)) {
        request.output = reelkit::mediaCacheSubdir(QStringLiteral("ffmpeg_temp")) + RandNumber()
            + QLatin1Char('.') + extension;
        encoded = run_ffmpeg_proc(reelkit::ffmpegSizeTestArguments(request))
            && QFileInfo(request.output).size() > 0;
    }
    // The size is read here, before the test file is removed at the end.
    if (encoded) {
        done(true,
            reelkit::sizeFromTestEncode(QFileInfo(request.output).size(), request.testLengthMs,
                durationMs, videoCodec, !audioCodec.isEmpty()));
    } else {
        const qint64 total = reelkit::sizeFromBitrates(videoBitrate, audioBitrate, seconds, true);
        done(total > 0, total);
    }
    // The name is set only when a test was tried. A failed encode may leave a partial file, so it
    // is removed in that case too.
    if (!request.output.isEmpty())
        QFile::remove(request.output);
}
