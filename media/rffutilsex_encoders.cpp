/*
 * Finds the encoder to use for a requested codec and puts it into an argument list. The codec is
 * looked up in a table row of hardware candidates, which are tried in order against the machine's
 * graphics vendors and a real test encode. If none passes, a Media Foundation encoder may be
 * tested, and the row's fallback comes last. Both the choice and each encoder's test result are
 * cached, so the slow tool runs happen on the first request and later calls are answered from
 * memory.
 */
#include "media/rffutilsex.h"

#include "foundation/randomids.h"
#include "media/encodercaches_p.h"
#include "media/encoderselection_p.h"
#include "media/encodertable_p.h"
#include "media/ffmpegarguments_p.h"
#include "media/nvencprobe_p.h"
#include "media/toolenvironment_p.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The choice of a video encoder for a requested codec, and the tests behind
// it. Every answer is kept for the process (see encodercaches_p.h).

namespace reelkit {

namespace {

// In bytes. A test output must be larger than this to count, even when the tool ended with 0.
const qint64 smallestTestOutput = 100;

// The encoder as part of a file name: anything but letters, digits, "_" and
// "-" becomes "_", so a name never reaches outside the cache folder.
QString fileNamePart(const QString& text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString part = text;
    part.replace(unsafe, QStringLiteral("_"));
    return part;
}

// The tests go from cheap to dear: the vendor bit, the NVENC probe for NVIDIA candidates, and only
// then the check that may start ffmpeg twice.
bool candidateUsable(const EncoderCandidate& candidate, int vendorBits)
{
    if (!(vendorBits & candidate.vendor))
        return false;
    if (candidate.vendor == NvidiaGpu && probeNvencApi() != 1)
        return false;
    return RFFUtilsEx::check_hacc_ffmpeg(candidate.encoder, candidate.container);
}

} // namespace

// A null adapters makes the function fetch the list itself. A pool job passes a list taken
// beforehand, because the application's adapter list belongs to its own thread.
QString chooseVideoEncoder(
    const QString& codec, bool allowMF, bool& isHw, const QStringList* adapters)
{
    isHw = false;
    if (codec.isEmpty())
        return QString();
    const QString key = videoEncoderCacheKey(codec, allowMF);
    QString encoder;
    if (cachedVideoEncoder(key, encoder)) {
        isHw = isHardwareEncoderName(encoder);
        return encoder;
    }
    const QString normalised = normalisedVideoCodec(codec);
    const int vendorBits = gpuVendorBits(adapters ? *adapters : adaptersForEncoderChoice());
    const EncoderRow row = videoEncoderRow(normalised);
    for (const EncoderCandidate& candidate : row.candidates) {
        if (candidateUsable(candidate, vendorBits)) {
            encoder = candidate.encoder;
            isHw = true;
            break;
        }
    }
    if (encoder.isEmpty()) {
        // Reached only when every candidate failed. The fallback is taken without a test, so a
        // codec always gets the answer its row holds.
        if (allowMF && !row.mediaFoundation.isEmpty()
            && RFFUtilsEx::check_hacc_ffmpeg(row.mediaFoundation, QStringLiteral("mp4")))
            encoder = row.mediaFoundation;
        else
            encoder = row.fallback;
    }
    storeVideoEncoder(key, encoder);
    return encoder;
}

// True only when args was changed. With no video codec argument, the same encoder chosen, or a
// choice that is not a hardware one, the list stays as it was.
bool substituteHardwareEncoder(QStringList& args, const QStringList* adapters)
{
    const int position = ffmpegVideoCodecPosition(args);
    if (position < 0)
        return false;
    bool isHw = false;
    const QString encoder = chooseVideoEncoder(args.at(position), true, isHw, adapters);
    if (encoder == args.at(position) || !isHw)
        return false;
    args[position] = encoder;
    return true;
}

} // namespace reelkit

QString RFFUtilsEx::get_video_encode(const QString& codec, bool allowMF, bool& isHw)
{
    return reelkit::chooseVideoEncoder(codec, allowMF, isHw, nullptr);
}

bool RFFUtilsEx::check_hacc_ffmpeg(const QString& encoder, const QString& container)
{
    bool supported = false;
    if (reelkit::cachedEncoderSupport(encoder, supported))
        return supported;

    const QString tool = get_ffmpeg_exe();
    int exitCode = 0;
    const QString listing = run_exe_proc_with_result(
        tool, { QStringLiteral("-hide_banner"), QStringLiteral("-encoders") }, exitCode);
    // A quick filter before the test encode: the name only has to occur somewhere in the listing,
    // in upper or lower case.
    if (!listing.contains(encoder, Qt::CaseInsensitive)) {
        qInfo() << "Encoder not found in FFmpeg:" << encoder;
        reelkit::storeEncoderSupport(encoder, false);
        return false;
    }

    // A number of its own for each test: two tests of one encoder at once
    // must not remove each other's output.
    const QString testFile = reelkit::mediaCacheSubdir(QStringLiteral("ffmpeg_hacc"))
        + QStringLiteral("hacc_test_%1_%3.%2")
              .arg(reelkit::fileNamePart(encoder), reelkit::fileNamePart(container), RandNumber());
    // A leftover of the same name could otherwise be taken for the output of this test.
    QFile::remove(testFile);
    qInfo() << "Testing hardware acceleration:" << encoder;
    const bool ran = run_ffmpeg_proc(reelkit::ffmpegEncoderTestArguments(
        encoder, container, reelkit::sampleClipPath(), testFile));
    const QFileInfo output(testFile);
    // The exit code alone is not enough: the file must exist and hold more than the smallest size
    // as well.
    supported = ran && output.exists() && output.size() > reelkit::smallestTestOutput;
    QFile::remove(testFile);
    reelkit::storeEncoderSupport(encoder, supported);
    qInfo() << "Hardware acceleration support:" << encoder << "=" << supported;
    return supported;
}

bool RFFUtilsEx::check_nevnc()
{
    return check_hacc_ffmpeg(QStringLiteral("h264_nvenc"), QStringLiteral("mp4"));
}

bool RFFUtilsEx::check_qsv()
{
    return check_hacc_ffmpeg(QStringLiteral("h264_qsv"), QStringLiteral("mp4"));
}

bool RFFUtilsEx::check_amf()
{
    return check_hacc_ffmpeg(QStringLiteral("h264_amf"), QStringLiteral("mp4"));
}

int RFFUtilsEx::probe_nvenc_api()
{
    return reelkit::probeNvencApi();
}
