#pragma once

#include "reelkit_export.h"

#include <QString>

// Audio, image and video files told apart by the extension (the text after the
// last ".", case ignored). A name without one is never a media file; GIF
// counts as both an image and a video.

REELKIT_EXPORT bool isAudioFile(QString name);
// Also true for every format the installed Qt image plug-ins read.
REELKIT_EXPORT bool isImageFile(QString name);
REELKIT_EXPORT bool isVideoFile(QString name);
