/*
 * Predicts an output size either by scaling up a short test encode or from the bitrates alone. No
 * state is kept, and fractions of a byte are cut off at each step.
 */
#include "media/sizeestimate_p.h"

#include <QtGlobal>

namespace reelkit {

namespace {

// Matches part of the name, so "libx264" and "h264_nvenc" both give 0.95. An unknown codec leaves
// the estimate unchanged.
double codecFactor(const QString& codec)
{
    const auto has = [&codec](const char* text) {
        return codec.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    if (has("264"))
        return 0.95;
    if (has("265") || has("hevc"))
        return 0.85;
    if (has("vp9"))
        return 0.88;
    if (has("av1"))
        return 0.8;
    return 1.0;
}

} // namespace

qint64 sizeTestLengthMs(qint64 durationMs)
{
    return qBound<qint64>(1000, durationMs, 5000);
}

qint64 sizeFromTestEncode(qint64 testBytes, qint64 testLengthMs, qint64 durationMs,
    const QString& videoCodec, bool withAudio)
{
    const bool withVideo = !videoCodec.isEmpty();
    // testLengthMs must not be zero. For example, 1000000 bytes in 5000 ms give 12000000 for 60000
    // ms, and H.264 lowers that to 11400000.
    auto estimate = qint64(double(testBytes) / double(testLengthMs) * double(durationMs));
    if (withVideo)
        estimate = qint64(double(estimate) * codecFactor(videoCodec));
    if (durationMs < 30000)
        estimate = qint64(double(estimate) * 1.1);
    else if (durationMs > 300000)
        estimate = qint64(double(estimate) * 0.95);
    const qint64 seconds = durationMs / 1000;
    const qint64 floor = 1024 + (withVideo ? seconds * 100 : 0) + (withAudio ? seconds * 16 : 0);
    return qMax(estimate, floor);
}

qint64 sizeFromBitrates(int videoBitrate, int audioBitrate, double seconds, bool afterFailedTest)
{
    qint64 video = 0;
    if (videoBitrate > 0) {
        // Eight bits make a byte: 8000000 bits per second over 10 seconds give 10000000 bytes, or
        // 8000000 after a failed test.
        const auto bytesPerSecond = qint64(videoBitrate * 0.125);
        video = afterFailedTest ? qint64(bytesPerSecond * seconds * 0.8)
                                : qint64(bytesPerSecond * seconds);
    }
    if (audioBitrate <= 0)
        return video;
    return qint64(qint64(audioBitrate * 0.125) * seconds + video);
}

} // namespace reelkit
