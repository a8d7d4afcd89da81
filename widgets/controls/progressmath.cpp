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

int roundTextFlags(const QString& format)
{
    int flags = 0;
    if (format.contains(QLatin1String("%v")))
        flags |= RoundTextValue;
    if (format.contains(QLatin1String("%p")))
        flags |= RoundTextPercent;
    if (format.contains(QLatin1String("%m")))
        flags |= RoundTextMax;
    return flags;
}

double roundArcLength(double value, double minimum, double maximum)
{
    if (!(maximum > minimum))
        return 0.0;
    return 360.0 * (value - minimum) / (maximum - minimum);
}

QString roundValueText(
    const QString& format, int flags, double value, double minimum, double maximum, int decimals)
{
    QString text = format;
    if (flags & RoundTextValue)
        text.replace(QLatin1String("%v"), QString::number(value, 'f', decimals));
    if (flags & RoundTextPercent) {
        // An empty range counts as complete, as QProgressBar shows it.
        const double percent
            = maximum > minimum ? (value - minimum) / (maximum - minimum) * 100.0 : 100.0;
        text.replace(QLatin1String("%p"), QString::number(percent, 'f', decimals));
    }
    if (flags & RoundTextMax)
        text.replace(QLatin1String("%m"), QString::number(maximum - minimum + 1, 'f', decimals));
    return text;
}

int roundTextPixelSize(int decimals, double innerDiameter)
{
    // In hundredths, so that 3 decimals give exactly 0.11 and not a hair below.
    const int hundredths = qMax(35 - 8 * qBound(0, decimals, 4), 5);
    return int(hundredths / 100.0 * innerDiameter);
}

} // namespace reelkit
