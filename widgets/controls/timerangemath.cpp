#include "widgets/controls/timerangemath_p.h"

#include <climits>
#include <cmath>
#include <limits>

namespace reelkit {

namespace {

// The right value once the left one is settled: back within the maximum
// (maximum - 1000, unless that falls below the left value), never below
// the left value.
qint64 settledRight(qint64 right, qint64 left, qint64 maximum)
{
    if (maximum < right)
        right = maximum - 1000 < left ? maximum : maximum - 1000;
    return right < left ? left : right;
}

// a x n / b truncated toward zero, for b > 0: in integers where the
// product fits, else in long double.
qint64 share(qint64 a, qint64 n, qint64 b)
{
    const qint64 limit = std::numeric_limits<qint64>::max();
    if (n == 0 || (a >= -limit / qAbs(n) && a <= limit / qAbs(n)))
        return a * n / b;
    const long double exact = std::trunc((long double)a * n / b);
    if (exact >= (long double)limit)
        return limit;
    if (exact <= -(long double)limit)
        return -limit;
    return qint64(exact);
}

bool noTrack(qint64 minimum, qint64 maximum, int span)
{
    return maximum <= minimum || span <= 0;
}

} // namespace

TimeRangeValues timeRangeWithLeft(TimeRangeValues current, qint64 v, qint64 minimum, qint64 maximum)
{
    qint64 left = v <= 0 ? 0 : v;
    // qBound would hand back the maximum for an empty range; the minimum
    // is the one both fields accept first.
    if (left > maximum)
        left = maximum;
    if (left < minimum)
        left = minimum;
    return { left, settledRight(current.right, left, maximum) };
}

TimeRangeValues timeRangeWithRight(
    TimeRangeValues current, qint64 v, qint64 /*minimum*/, qint64 maximum)
{
    qint64 right = v;
    if (right < current.left)
        right = current.left + 1000;
    return { current.left, settledRight(right, current.left, maximum) };
}

qint64 timeRangeValueAt(int x, int span, qint64 minimum, qint64 maximum)
{
    if (noTrack(minimum, maximum, span))
        return minimum;
    return minimum + share(x, maximum - minimum, span);
}

TimeRangeHandles timeRangeHandlePositions(
    TimeRangeValues values, qint64 minimum, qint64 maximum, int span)
{
    if (noTrack(minimum, maximum, span))
        return {};
    const auto at = [&](qint64 value) {
        return int(qBound(
            qint64(INT_MIN), share(value - minimum, span, maximum - minimum), qint64(INT_MAX)));
    };
    return { at(values.left), qMin(at(values.right), span) };
}

std::optional<TimeRangeDrag> timeRangeDragLeft(
    TimeRangeHandles handles, int d, int handleWidth, int span, qint64 minimum, qint64 maximum)
{
    if (noTrack(minimum, maximum, span))
        return std::nullopt;
    int x = handles.left + d;
    if (x < 1)
        x = 0;
    x = qMin(x, handles.right - handleWidth);
    return TimeRangeDrag { x, timeRangeValueAt(x, span, minimum, maximum) };
}

std::optional<TimeRangeDrag> timeRangeDragRight(
    TimeRangeHandles handles, int d, int handleWidth, int span, qint64 minimum, qint64 maximum)
{
    if (noTrack(minimum, maximum, span))
        return std::nullopt;
    int x = handles.right + d;
    x = qMax(x, handles.left + handleWidth);
    x = qMin(x, span);
    return TimeRangeDrag { x, timeRangeValueAt(x, span, minimum, maximum) };
}

std::optional<qint64> timeRangeAtSpeed(qint64 value, double speed)
{
    if (!(speed > 0))
        return std::nullopt;
    const double quotient = std::trunc(double(value) / speed);
    if (quotient >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (quotient <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(quotient);
}

} // namespace reelkit
