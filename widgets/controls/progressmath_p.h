#pragma once

#include <QString>

// The arithmetic of the progress indicators, kept apart from the widgets so
// every case can be checked without painting.
namespace reelkit {

// The corner radius of an RProgressBar track: scale x height x 0.35
// truncated, at most height / 2 (integer division) and at least 2.
int progressBarRadius(double scale, int height);

// The width of an RProgressBar's filled part: the share of the range the
// value has reached times the track width, never narrower than the two
// rounded ends (2 x radius). 0 (nothing to fill) while the value sits at the
// minimum and for an empty or inverted range.
double progressBarFill(int value, int minimum, int maximum, double width, int radius);

// The placeholders of an RRoundProgressBar text format.
enum RoundTextFlag
{
    RoundTextValue = 1, // "%v"
    RoundTextPercent = 2, // "%p"
    RoundTextMax = 4, // "%m"
};

// The placeholders the format holds (case-sensitive), as RoundTextFlag bits.
int roundTextFlags(const QString& format);

// The degrees of an RRoundProgressBar's value arc: the share of the range the
// value has reached times 360; 0 for an empty range.
double roundArcLength(double value, double minimum, double maximum);

// An RRoundProgressBar's text: the format with, for each flag given, "%v"
// replaced by the value, "%p" by the percentage of the range reached (100 for
// an empty range) and "%m" by maximum - minimum + 1, each with `decimals`
// decimals. Nothing is appended, so the default "%p%" reads "25.0%".
QString roundValueText(
    const QString& format, int flags, double value, double minimum, double maximum, int decimals);

// The pixel size of an RRoundProgressBar's text: (0.35 - 0.08 per decimal,
// at least 0.05) x the inner diameter, truncated. Below 1 there is no text.
int roundTextPixelSize(int decimals, double innerDiameter);

} // namespace reelkit
