#pragma once

#include <QtGlobal>

#include <optional>

// The arithmetic of the time-range slider, kept apart from the widget so
// every rule can be checked by table. Values are milliseconds, positions
// pixels along the groove.
namespace reelkit {

struct TimeRangeValues
{
    qint64 left = 0;
    qint64 right = 0;
};

// Where a new left value `v` leaves the range [minimum, maximum]: 0 for a
// value of 0 or less, then held within the range. A right value past the
// maximum comes back to maximum - 1000, or to the maximum itself when that
// would fall below the left value; a right value below the left one
// becomes the left one.
TimeRangeValues timeRangeWithLeft(
    TimeRangeValues current, qint64 v, qint64 minimum, qint64 maximum);

// Where a new right value `v` leaves it: below the left value it becomes
// left + 1000; past the maximum, maximum - 1000, or the maximum itself when
// that would fall below the left value; still below the left value, the
// left value.
TimeRangeValues timeRangeWithRight(
    TimeRangeValues current, qint64 v, qint64 minimum, qint64 maximum);

// The x of each handle on a groove whose handles can travel `span` pixels:
// the value's share of the range, truncated; the right handle never beyond
// the span. An empty range (maximum <= minimum) or no span puts both at 0.
struct TimeRangeHandles
{
    int left = 0;
    int right = 0;
};
TimeRangeHandles timeRangeHandlePositions(
    TimeRangeValues values, qint64 minimum, qint64 maximum, int span);

// A drag of a handle by `d` pixels from where it is: the handle's new x and
// the value it stands for. The left handle stays at 0 or more (a result
// below 1 is 0) and at least one handle width left of the right handle; the
// right handle stays at least one handle width right of the left one and
// within the span. Nothing for an empty range or no span.
struct TimeRangeDrag
{
    int x = 0;
    qint64 value = 0;
};
std::optional<TimeRangeDrag> timeRangeDragLeft(
    TimeRangeHandles handles, int d, int handleWidth, int span, qint64 minimum, qint64 maximum);
std::optional<TimeRangeDrag> timeRangeDragRight(
    TimeRangeHandles handles, int d, int handleWidth, int span, qint64 minimum, qint64 maximum);

// The value at x pixels along a span: minimum + x / span x (maximum -
// minimum), truncated toward zero (worked in integers, so no rounding noise
// moves it by a millisecond).
qint64 timeRangeValueAt(int x, int span, qint64 minimum, qint64 maximum);

// A value played at `speed` times: value / speed, truncated to a whole
// millisecond (worked in double: a float would drop milliseconds above
// 2^24). Nothing for a speed that is not above 0.
std::optional<qint64> timeRangeAtSpeed(qint64 value, double speed);

} // namespace reelkit
