#pragma once

#include "reelkit_export.h"

#include <QPixmap>
#include <QSize>
#include <QString>

// Images loaded (and scaled) into pixmaps. A failure gives a null pixmap and
// a log line.

// The image at the path, scaled by the decoder into the size (aspect ratio
// kept) when the size is valid and the format is one the Qt plug-ins read;
// other files are tried by content at their own size. Warnings:
// "loadImage failed: file not found -", "loadImage read failed:",
// "loadImage failed for unknown format:".
REELKIT_EXPORT QPixmap loadImage(const QString& path, const QSize& size);
// Decoded (format from the content) straight into the size, aspect ratio kept;
// "scale_image failed:" on a failed read.
REELKIT_EXPORT QPixmap scale_image(const QString& path, const QSize& size);
// Loaded at full size, then scaled smoothly into the size, aspect ratio kept.
REELKIT_EXPORT QPixmap scale_image_smooth(const QString& path, const QSize& size);
// Read whole, scaled smoothly into the size and rotated by the angle in
// degrees; "scale_and_rotate_image failed:" on a failed read.
REELKIT_EXPORT QPixmap scale_and_rotate_image(const QString& path, const QSize& size, double angle);
