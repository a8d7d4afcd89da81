#pragma once

#include "reelkit_export.h"

#include <QSize>
#include <QString>

// The expected size of an encoded video file. With the video rate and the
// audio factor B in kilobits per second the result is in bytes; the codec
// names pick compression factors (264, 265, xvid, vp8, vp9; aac, mp3, opus,
// pcm), the frame size scales the video part against 1920 x 1080, and 4 % is
// added for the container. Computed in single precision.
REELKIT_EXPORT double CalVideoSize(qint64 durationMs, const QString& videoCodec,
    const QString& audioCodec, int videoRate, int audioFactorA, int audioFactorB,
    const QSize& frameSize);
