/*
 * Pure arithmetic on plain numbers and rectangles: one function turns DPI and screen height into a
 * scale factor, the others place a rectangle among screens or areas.
 */
#include "widgets/scalemath_p.h"

#include <QtGlobal>

namespace reelkit {

double dpiFactor(double logicalDpi, int screenHeight, bool hdScale, bool hasScreen)
{
    if (hdScale)
        return double(0.96f);
    const float dpi = hasScreen ? float(logicalDpi) : 96.0f;
    const float ratio = dpi / 96.0f;
    // The cap only lowers the ratio: 144 DPI on an 800-pixel-high screen gives 0.96 instead of
    // 1.5, while 72 DPI keeps 0.75.
    if (hasScreen && screenHeight < 900)
        return double(qMin(ratio, 0.96f));
    return double(ratio);
}

int screenIndexForRect(const QList<QRect>& screens, const QRect& rect)
{
    QRect best(0, 0, 10, 10);
    int bestIndex = 0;
    auto area = [](const QRect& r) { return qint64(r.width()) * qint64(r.height()); };
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& geometry = screens.at(i);
        if (geometry.contains(rect))
            return i;
        const QRect shared = geometry.intersected(rect);
        // Strictly greater, so the earlier screen wins a tie.
        if (area(shared) > area(best)) {
            best = shared;
            bestIndex = i;
        }
    }
    return bestIndex;
}

bool rectMeetsAnyArea(const QList<QRect>& areas, const QRect& rect)
{
    for (const QRect& area : areas) {
        if (area.intersects(rect))
            return true;
    }
    return false;
}

} // namespace reelkit
