#pragma once

#include <QString>

// Reading what ffmpeg prints: the position in its status lines, the phrases
// that mark a failed run and the duration in its banner.
namespace reelkit {

// The first "time=" position of an output chunk as a part (0..1) of totalMs.
// 0 when totalMs is 1 or less, when the chunk holds no position or when the
// position cannot be read ("N/A", a negative time).
double ffmpegProgressRatio(const QString& chunk, int totalMs);

// Whether the chunk holds one of the phrases after which a run has failed.
bool ffmpegHasErrorPhrase(const QString& chunk);

// The seconds of the first "Duration: HH:MM:SS.hh" of the banner; 0 without.
double ffmpegBannerDuration(const QString& banner);

} // namespace reelkit
