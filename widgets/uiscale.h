#pragma once

#include "reelkit_export.h"

// The kit's UI scale. Every fixed pixel size of the kit is a design value
// times DPIRatio(), truncated to an integer.

// 0.96 in HD-scale mode; otherwise the primary screen's logical DPI / 96,
// at most 0.96 on a primary screen less than 900 pixels high.
REELKIT_EXPORT double DPIRatio();
// A design size in pixels at the kit's UI scale: int(pixels * DPIRatio()).
REELKIT_EXPORT int DPIScaled(double pixels);
// 0.96 in HD-scale mode; otherwise the desktop's logical DPI in X (or Y) / 96.
REELKIT_EXPORT double DPIRatioX();
REELKIT_EXPORT double DPIRatioY();
// 0.9 in HD-scale mode, else 1.0.
REELKIT_EXPORT float Ratio();

// The HD-scale switch, kept in "hd_config.txt" at one fixed place in the
// user's data folder that does not depend on the application's name (so it
// can be read before any application object exists). The file is read once
// per process; setHDScale writes it for the next process only.
REELKIT_EXPORT bool isHDScale();
REELKIT_EXPORT void setHDScale(bool on);
