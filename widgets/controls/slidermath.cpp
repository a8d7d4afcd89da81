/*
 * Maps between slider positions and the values they stand for, for real-valued ranges and for
 * presses on the groove. Step counts and positions taken from doubles pass through saturated(),
 * because converting NaN or an out-of-range double to int is undefined in C++; grooveJump()
 * instead does its sums in qint64 and clamps before narrowing.
 */
#include "widgets/controls/slidermath_p.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

namespace reelkit {

namespace {

int saturated(double whole)
{
    if (std::isnan(whole))
        return 0;
    if (whole >= double(INT_MAX))
        return INT_MAX;
    if (whole <= double(INT_MIN))
        return INT_MIN;
    return int(whole);
}

} // namespace

int wholeSteps(double x)
{
    if (!std::isfinite(x))
        return saturated(x);
    const double nearest = std::round(x);
    // The tolerance grows with x: past 500000 it exceeds one half, so a fraction there is rounded
    // to the nearest step.
    if (std::fabs(x - nearest) <= 1e-6 * qMax(1.0, std::fabs(x)))
        return saturated(nearest);
    return saturated(std::trunc(x));
}

std::optional<GrooveJump> grooveJump(
    int press, int length, int handleExtent, int minimum, int maximum, bool inverted)
{
    // A 9-pixel handle on a 110-pixel slider gives h = 5 and a track of 100, so a press at 55 has
    // the fraction 0.5.
    const double h = handleExtent * 0.5 + 0.5;
    const double track = length - 2 * h;
    if (track <= 0)
        return std::nullopt;
    double p = press;
    if (p < h)
        p = std::trunc(h);
    if (p > length - h)
        p = std::trunc(length - h);
    const double fraction = (p - h) / track;
    // The offset from the minimum is truncated, so a press held at the
    // minimum end never lands below the minimum.
    const double span = double(maximum) - double(minimum);
    const qint64 v = qint64(minimum) + qint64(std::trunc(span * fraction));
    // qBound() needs its upper bound not to fall below the lower one; qMax() ensures that when
    // maximum < minimum.
    const qint64 bounded = qBound(qint64(minimum), v, qint64(qMax(minimum, maximum)));
    GrooveJump jump;
    jump.moved = int(bounded);
    jump.value = inverted ? int(qint64(minimum) + qint64(maximum) - bounded) : jump.moved;
    return jump;
}

int floatSliderSteps(double minimum, double maximum, double step)
{
    return wholeSteps((maximum - minimum) / step);
}

int floatSliderPosition(double value, double minimum, double step)
{
    // A zero step gives an infinity or NaN here, hence the check below.
    const double position = (value - minimum) / step;
    if (!std::isfinite(position))
        return saturated(position);
    // std::lround's halves away from zero, without its overflow.
    return saturated(std::round(position));
}

double floatSliderValue(int position, double minimum, double step)
{
    return (minimum / step + position) * step;
}

} // namespace reelkit
