#pragma once

#include "reelkit_export.h"

#include <QColor>

// Colours packed into integers: red in bits 0-7, green 8-15, blue 16-23 and
// alpha 24-31 (not Qt's 0xAARRGGBB).

// The colour of the low 32 bits.
REELKIT_EXPORT QColor color_from_int(qint64 v);
// The packed colour, zero-extended: opaque colours are above 2^31.
REELKIT_EXPORT qint64 color_to_int(QColor c);
// The colour of the packed value.
REELKIT_EXPORT QColor rgba_to_color(unsigned int v);
