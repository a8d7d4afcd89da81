#pragma once

#include <QList>
#include <QRect>

// The arithmetic behind the UI scale and screen helpers, kept apart from
// QScreen so every case can be checked without a real display.
namespace reelkit {

// The UI scale factor for a primary screen with the given logical DPI and
// height. In HD-scale mode it is 0.96 whatever the screen. Without a screen
// the DPI is taken as 96 and no height cap applies. The factor is computed in
// single precision and widened.
double dpiFactor(double logicalDpi, int screenHeight, bool hdScale, bool hasScreen);

// The index of the screen that holds the rectangle, else of the one sharing
// the largest part of it beyond 100 square pixels, else 0.
int screenIndexForRect(const QList<QRect>& screens, const QRect& rect);

// Whether the rectangle meets at least one of the areas.
bool rectMeetsAnyArea(const QList<QRect>& areas, const QRect& rect);

} // namespace reelkit
