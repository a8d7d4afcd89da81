/*
 * Maps a codec name to the encoders worth trying, by comparing strings alone. A requested name
 * goes through normalisedVideoCodec first and its result into videoEncoderRow; a candidate's
 * vendor bit is of the same kind as those in the mask from gpuVendorBits, so the two can be tested
 * against each other. No state is kept between calls.
 */
#include "media/encodertable_p.h"

#include "foundation/formatting.h"

namespace reelkit {

namespace {

bool equalsAny(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (StrEquals(name, QLatin1String(candidate)))
            return true;
    }
    return false;
}

} // namespace

int gpuVendorBits(const QStringList& adapters)
{
    // Bits add up over the adapters: one "NVIDIA" and one "Intel(R)" description give 1 | 2 = 3.
    // An empty list gives 0.
    int bits = 0;
    for (const QString& adapter : adapters) {
        if (adapter.contains(QLatin1String("NVIDIA"), Qt::CaseInsensitive))
            bits |= NvidiaGpu;
        if (adapter.contains(QLatin1String("Intel(R)"), Qt::CaseInsensitive))
            bits |= IntelGpu;
        if (adapter.contains(QLatin1String("Radeon"), Qt::CaseInsensitive)
            || adapter.contains(QLatin1String("AMD"), Qt::CaseInsensitive)
            || adapter.contains(QLatin1String("ATI"), Qt::CaseInsensitive))
            bits |= AmdGpu;
    }
    return bits;
}

QString normalisedVideoCodec(const QString& codec)
{
    for (const char* h264 : { "libx264", "msmpeg4", "mpeg4", "libxvid" }) {
        // The whole name must match, so "mpeg4" becomes "libx264" while a name with blanks around
        // it passes unchanged.
        if (codec.compare(QLatin1String(h264), Qt::CaseInsensitive) == 0)
            return QStringLiteral("libx264");
    }
    return codec;
}

bool isHardwareEncoderName(const QString& encoder)
{
    for (const char* kind : { "nvenc", "qsv", "amf", "videotoolbox" }) {
        // A case-sensitive search inside the name: "h264_qsv" counts as hardware, "h264_mf" does
        // not, as it lacks the "a" of "amf".
        if (encoder.contains(QLatin1String(kind)))
            return true;
    }
    return false;
}

QString videoEncoderCacheKey(const QString& codec, bool allowMF)
{
    // "mpeg4" with allowMF gives "mpeg4_1". The flag belongs in the key because it can change the
    // choice.
    return QStringLiteral("%1_%2").arg(codec).arg(allowMF ? 1 : 0);
}

EncoderRow videoEncoderRow(const QString& normalised)
{
    const auto mp4 = QStringLiteral("mp4");
    EncoderRow row;
    if (equalsAny(normalised, { "h264", "libx264", "h264_mf" })) {
        row.candidates = { { QStringLiteral("h264_nvenc"), mp4, NvidiaGpu },
            { QStringLiteral("h264_amf"), mp4, AmdGpu },
            { QStringLiteral("h264_qsv"), mp4, IntelGpu } };
        row.mediaFoundation = QStringLiteral("h264_mf");
        row.fallback = QStringLiteral("libx264");
    } else if (equalsAny(normalised, { "libx265", "hevc" })) {
        row.candidates = { { QStringLiteral("hevc_nvenc"), mp4, NvidiaGpu },
            { QStringLiteral("hevc_qsv"), mp4, IntelGpu },
            { QStringLiteral("hevc_amf"), mp4, AmdGpu } };
        // Both names share the candidates, but the fallback keeps the one asked for.
        row.fallback = StrEquals(normalised, QStringLiteral("hevc")) ? QStringLiteral("hevc")
                                                                     : QStringLiteral("libx265");
    } else if (equalsAny(normalised, { "mpeg2" })) {
        row.candidates = { { QStringLiteral("mpeg2_nvenc"), QStringLiteral("mpg"), NvidiaGpu },
            { QStringLiteral("mpeg2_qsv"), mp4, IntelGpu },
            { QStringLiteral("mpeg2_amf"), mp4, AmdGpu } };
        row.fallback = QStringLiteral("mpeg2video");
    } else if (equalsAny(normalised, { "av1", "libvpx-vp9" })) {
        row.candidates = { { QStringLiteral("av1_qsv"), QStringLiteral("mkv"), IntelGpu } };
        row.fallback = QStringLiteral("libvpx-vp9");
    } else if (equalsAny(normalised, { "vp9" })) {
        row.candidates = { { QStringLiteral("vp9_qsv"), QStringLiteral("webm"), IntelGpu } };
        row.fallback = QStringLiteral("libvpx-vp9");
    } else if (equalsAny(normalised, { "mjpeg" })) {
        row.candidates = { { QStringLiteral("mjpeg_nvenc"), QStringLiteral("avi"), NvidiaGpu } };
        row.fallback = QStringLiteral("mjpeg");
    } else {
        // An unlisted codec gets no candidates and comes back as its own fallback, spelled as
        // passed in.
        row.fallback = normalised;
    }
    return row;
}

} // namespace reelkit
