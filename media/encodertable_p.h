#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the video encoder choice. Pure functions.
namespace reelkit {

enum GpuVendorBit
{
    NvidiaGpu = 1,
    IntelGpu = 2,
    AmdGpu = 4,
};

// The vendor bits of the graphics adapters' descriptions (any case):
// "NVIDIA"; "Intel(R)"; "Radeon", "AMD" or "ATI" (anywhere in a word).
int gpuVendorBits(const QStringList& adapters);

// The names that are encoded as H.264 ("libx264", "msmpeg4", "mpeg4",
// "libxvid" in any case) become "libx264"; others are kept.
QString normalisedVideoCodec(const QString& codec);

// Whether an encoder name is that of a hardware encoder.
bool isHardwareEncoderName(const QString& encoder);

// The key of the choice cache: the codec as requested and the flag.
QString videoEncoderCacheKey(const QString& codec, bool allowMF);

struct EncoderCandidate
{
    QString encoder;
    QString container; // of its test encode
    int vendor = 0; // the GpuVendorBit it needs
};

// What a requested codec may be encoded with: the hardware candidates in the
// order they are tried, and the software encoder when none is taken.
struct EncoderRow
{
    QList<EncoderCandidate> candidates;
    // Tried after the candidates when the caller allows it (not hardware).
    QString mediaFoundation;
    QString fallback;
};
// The row for a normalised codec (matched trimmed, in any case).
EncoderRow videoEncoderRow(const QString& normalised);

inline bool operator==(const EncoderCandidate& a, const EncoderCandidate& b)
{
    return a.encoder == b.encoder && a.container == b.container && a.vendor == b.vendor;
}

} // namespace reelkit
