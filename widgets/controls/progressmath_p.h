#pragma once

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

} // namespace reelkit
