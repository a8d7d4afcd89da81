#include "widgets/controls/progressmath_p.h"

#include <QtGlobal>

namespace reelkit {

int progressBarRadius(double scale, int height)
{
    int radius = int(scale * height * 0.35);
    radius = qMin(radius, height / 2);
    return qMax(radius, 2);
}

double progressBarFill(int value, int minimum, int maximum, double width, int radius)
{
    if (value <= minimum || maximum <= minimum)
        return 0.0;
    // In double: the share of an int range would truncate to 0 below the maximum.
    const double share = (double(value) - minimum) / (double(maximum) - minimum);
    return qMax(share * width, 2.0 * radius);
}

} // namespace reelkit
