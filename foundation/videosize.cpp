/*
 * Estimates an output size as bit rate times duration, scaled by a factor per codec. The frame's
 * pixel ratio to full HD scales the video part and also selects between two factors for some
 * codecs.
 */
#include "foundation/videosize.h"

#include <cmath>

namespace {

constexpr float kFullHdPixels = 1920.0f * 1080.0f;

float resolutionFactor(const QSize& frameSize)
{
    // An unknown size (QSize(), two negative sides) counts as full HD too.
    const qint64 pixels = qint64(frameSize.width()) * frameSize.height();
    // Both tests are needed: isValid() accepts a zero side, and two negative sides have a positive
    // product.
    if (!frameSize.isValid() || pixels <= 0)
        return 1.0f;
    // 3840 x 2160 gives 4, damped to about 3.03; 1280 x 720 stays at about 0.44.
    const float r = float(pixels) / kFullHdPixels;
    // Bigger frames compress better than their pixel count suggests.
    return r > 1.0f ? std::pow(r, 0.8f) : r;
}

float videoFactor(const QString& codec, float r)
{
    const bool large = r > 1.0f;
    // Substring tests, first match wins: "h264" and "libx264" both match, while "hevc" matches
    // none and gets 1.0.
    if (codec.contains(QLatin1String("264"), Qt::CaseInsensitive))
        return large ? 0.594f : 0.66f;
    if (codec.contains(QLatin1String("265"), Qt::CaseInsensitive))
        return large ? 0.425f : 0.5f;
    if (codec.contains(QLatin1String("xvid"), Qt::CaseInsensitive))
        return 0.7f;
    if (codec.contains(QLatin1String("vp8"), Qt::CaseInsensitive))
        return 0.65f;
    if (codec.contains(QLatin1String("vp9"), Qt::CaseInsensitive))
        return large ? 0.484f : 0.55f;
    return 1.0f;
}

float audioFactor(const QString& codec)
{
    if (codec.contains(QLatin1String("aac"), Qt::CaseInsensitive))
        return 0.6f;
    if (codec.contains(QLatin1String("mp3"), Qt::CaseInsensitive))
        return 0.7f;
    if (codec.contains(QLatin1String("opus"), Qt::CaseInsensitive))
        return 0.5f;
    if (codec.contains(QLatin1String("pcm"), Qt::CaseInsensitive))
        return 5.0f;
    return 1.0f;
}

} // namespace

double CalVideoSize(qint64 durationMs, const QString& videoCodec, const QString& audioCodec,
    int videoRate, int audioFactorA, int audioFactorB, const QSize& frameSize)
{
    const float r = resolutionFactor(frameSize);
    const float fv = videoFactor(videoCodec, r);
    const float fa = audioFactor(audioCodec);
    const float s = float(durationMs) / 1000.0f;
    // 0.125 turns kilobits into kilobytes. For 10 s of full HD "h264" at 8000: 8000 * 10 * 0.125 *
    // 0.66 = 6600, which without audio returns about 6,864,000.
    const float video = float(videoRate) * s * 0.125f * fv * r;
    const float audio = float(audioFactorB) * s * 0.125f * fa * float(audioFactorA);
    return double((video + audio) * 1000.0f * 1.04f);
}
