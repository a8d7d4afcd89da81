#pragma once

#include <QString>

// The arithmetic of the output size estimate. Pure functions; sizes in
// bytes, bitrates in bits per second.
namespace reelkit {

// The length of the test encode: durationMs held to 1000..5000 ms.
qint64 sizeTestLengthMs(qint64 durationMs);

// The size of a durationMs encode from a test encode of testLengthMs that
// wrote testBytes: scaled up, by the codec's factor, by the length's factor,
// and never below a floor of 1024 bytes plus 100 bytes a second for video and
// 16 for audio.
qint64 sizeFromTestEncode(qint64 testBytes, qint64 testLengthMs, qint64 durationMs,
    const QString& videoCodec, bool withAudio);

// The size from the bitrates alone; afterFailedTest weighs the video at 0.8.
qint64 sizeFromBitrates(int videoBitrate, int audioBitrate, double seconds, bool afterFailedTest);

} // namespace reelkit
