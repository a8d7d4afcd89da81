#pragma once

#include <optional>

// The arithmetic of the kit's sliders, kept apart from the widgets so every
// case can be checked by table.
namespace reelkit {

// A product or quotient of decimals taken as a whole number of steps:
// the nearest integer when x lies within 1e-6 x max(1, |x|) of it, else x
// truncated toward zero. Binary doubles miss most decimals by a little
// ((0.3 - 0) / 0.1 is 2.9999999999999996, 1.15 x 100 is 114.99999999999999),
// and plain truncation would lose a whole step to that noise; a real
// fraction (4.56 x 10) still truncates. The result saturates at the limits
// of int; NaN gives 0.
int wholeSteps(double x);

// Where a press on a slider's groove puts it.
struct GrooveJump
{
    // The value to set (mirrored for an inverted slider).
    int value = 0;
    // The value before the mirroring, which sliderMoved reports.
    int moved = 0;
};

// A press at `press` pixels from the slider's minimum end (x for a
// horizontal slider, height - y for a vertical one) on a slider `length`
// pixels long whose handle is `handleExtent` pixels long. The press is held
// half a handle away from either end; the share of the remaining track
// picks the value, truncated toward zero from the minimum. Inverted, the
// value is mirrored within the range (minimum + maximum - v). Nothing when
// the handle leaves no track to jump along.
std::optional<GrooveJump> grooveJump(
    int press, int length, int handleExtent, int minimum, int maximum, bool inverted);

// The real-valued range [minimum, maximum] in steps of `step` as slider
// positions 0 .. floatSliderSteps.
int floatSliderSteps(double minimum, double maximum, double step);
// The position of a value: the nearest step (halves away from zero),
// saturated at the limits of int.
int floatSliderPosition(double value, double minimum, double step);
// The value of a position: (minimum / step + position) x step.
double floatSliderValue(int position, double minimum, double step);

} // namespace reelkit
