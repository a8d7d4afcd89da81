/*
 * Computes where a box may lie in its parent and how large it may be, as pure functions without
 * shared state. boxFractions and boxFromFractions convert a box to relative edges and back, so it
 * can follow a parent that changes size. The two size functions mirror each other: they limit the
 * wanted side, derive the other from the ratio, then correct both against the parent. Where the
 * room and the 20-pixel minimum conflict in them, the minimum wins, whereas boxFromFractions lets
 * the room win.
 */
#include "shell/resizecontrolmath_p.h"

#include <QtGlobal>

namespace reelkit {

namespace {

const int kMinimum = 20;

// Guards the divisions by the ratio: zero, a negative value and NaN all count as no ratio.
bool hasRatio(float ratio)
{
    return ratio > 0;
}

// With a ratio and no check border: the size is cut to the room right of and
// below the box, and where that leaves a side under the minimum the longer
// side wins and the other follows the ratio.
QSize fitWithoutBorder(int w, int h, const QRect& box, const QSize& parent, float ratio)
{
    // Example: 100 x 50 wanted at x = 190 in a 200 x 200 parent with ratio 0.5. The width is cut
    // to 10, below the minimum; the height of 50 is the longer side, so the width becomes 50 / 0.5
    // = 100 and the box reaches past the parent. When both cut sides are 20 or more, they are
    // returned as cut.
    h = qMin(h, parent.height() - box.y());
    w = qMin(w, parent.width() - box.x());
    if (w < kMinimum || h < kMinimum) {
        if (w < h) {
            h = qMax(kMinimum, h);
            w = qMax(kMinimum, int(h / ratio));
        } else {
            w = qMax(kMinimum, w);
            h = qMax(kMinimum, int(w * ratio));
        }
    }
    return QSize(w, h);
}

} // namespace

std::optional<BoxFractions> boxFractions(const QRect& box, const QSize& parent)
{
    if (parent.width() <= 0 || parent.height() <= 0)
        return std::nullopt;
    const float pw = float(parent.width());
    const float ph = float(parent.height());
    BoxFractions f;
    // Right and bottom count inward from the far edge: x = 50 and width 100 in a parent 200 wide
    // give left 0.25 and right 1 - 150 / 200 = 0.25.
    f.left = float(box.x()) / pw;
    f.top = float(box.y()) / ph;
    f.right = 1.0f - float(box.x() + box.width()) / pw;
    f.bottom = 1.0f - float(box.y() + box.height()) / ph;
    return f;
}

QRect boxFromFractions(
    const BoxFractions& fractions, const QSize& parent, float ratio, bool checkBorder)
{
    int x = int(float(parent.width()) * fractions.left);
    int y = int(float(parent.height()) * fractions.top);
    int x2 = int((1.0 - double(fractions.right)) * double(parent.width()));
    int y2 = int((1.0 - double(fractions.bottom)) * double(parent.height()));
    if (checkBorder) {
        // The edges are limited before the size is taken from them, so a part outside the parent
        // shortens the box instead of shifting it.
        x = qBound(0, x, parent.width());
        x2 = qBound(0, x2, parent.width());
        y = qBound(0, y, parent.height());
        y2 = qBound(0, y2, parent.height());
    }
    int w = x2 - x;
    int h = y2 - y;
    if (hasRatio(ratio)) {
        // The width leads unless its height does not fit: 200 x 60 with ratio 0.5 would need a
        // height of 100, so the height stays 60 and the width becomes 120.
        int rw = w;
        int rh = int(w * ratio);
        if (rh > h) {
            rh = h;
            rw = int(h / ratio);
        }
        if (rw < kMinimum) {
            rw = kMinimum;
            rh = int(ratio * kMinimum);
        }
        if (rh < kMinimum) {
            rh = kMinimum;
            rw = int(kMinimum / ratio);
        }
        // The minimum may not exceed the room between the edges: room of 15 x 100 with ratio 1 is
        // raised to 20 x 20 above and ends as 15 x 20.
        w = qMin(rw, w);
        h = qMin(rh, h);
    }
    return QRect(x, y, w, h);
}

QSize boxSizeForWidth(int w, const QRect& box, const QSize& parent, float ratio, bool checkBorder)
{
    if (checkBorder) {
        if (box.x() + w >= parent.width())
            w = parent.width() - box.x();
    } else {
        w = qMin(qMax(w, kMinimum), parent.width());
    }
    // Raises the width again after the border cut: at x = 190 in a parent 200 wide the cut leaves
    // 10, and the box still gets 20.
    w = qMax(w, kMinimum);
    if (!hasRatio(ratio))
        return QSize(w, box.height());
    int h = qMax(kMinimum, int(w * ratio));
    if (!checkBorder)
        return fitWithoutBorder(w, h, box, parent, ratio);
    // The bottom is checked first, then the right edge, and each cut derives the other side anew.
    // The second cut can only lower the height further, down to the minimum, so it does not undo
    // the first. With ratio 1, 100 x 100 at y = 150 in a 200 x 200 parent becomes 50 x 50.
    if (box.y() + h > parent.height()) {
        h = qMax(kMinimum, parent.height() - box.y());
        w = qMax(kMinimum, int(h / ratio));
    }
    if (box.x() + w > parent.width()) {
        w = qMax(kMinimum, parent.width() - box.x());
        h = qMax(kMinimum, int(w * ratio));
    }
    return QSize(w, h);
}

QSize boxSizeForHeight(int h, const QRect& box, const QSize& parent, float ratio, bool checkBorder)
{
    if (checkBorder) {
        if (box.y() + h >= parent.height())
            h = parent.height() - box.y();
    } else {
        h = qMin(qMax(h, kMinimum), parent.height());
    }
    h = qMax(h, kMinimum);
    if (!hasRatio(ratio))
        return QSize(box.width(), h);
    int w = qMax(kMinimum, int(h / ratio));
    if (!checkBorder)
        return fitWithoutBorder(w, h, box, parent, ratio);
    // The wanted height leads here, so the derived width is checked against the right edge first
    // and the bottom afterwards.
    if (box.x() + w > parent.width()) {
        w = qMax(kMinimum, parent.width() - box.x());
        h = qMax(kMinimum, int(w * ratio));
    }
    if (box.y() + h > parent.height()) {
        h = qMax(kMinimum, parent.height() - box.y());
        w = qMax(kMinimum, int(h / ratio));
    }
    return QSize(w, h);
}

QPoint boxPosition(const QPoint& wanted, const QRect& box, const QSize& parent, bool checkBorder)
{
    int x = qMax(0, wanted.x());
    int y = qMax(0, wanted.y());
    if (checkBorder) {
        if (x + box.width() >= parent.width())
            x = parent.width() - box.width();
        if (y + box.height() >= parent.height())
            y = parent.height() - box.height();
        // A box larger than its parent got a negative position above: width 300 in a parent of 200
        // gives -100. It is put back to 0 and overhangs on the right.
        x = qMax(0, x);
        y = qMax(0, y);
    } else {
        x = qMin(x, parent.width() - kMinimum);
        y = qMin(y, parent.height() - kMinimum);
    }
    return QPoint(x, y);
}

QSize sizeWithRatio(int w, int h, float ratio, bool byWidth)
{
    if (!hasRatio(ratio))
        return QSize(w, h);
    // The minimum goes before the ratio: width 30 with ratio 0.5 gives a height of 15, which is
    // raised to 20.
    if (byWidth) {
        w = qMax(w, kMinimum);
        return QSize(w, qMax(int(w * ratio), kMinimum));
    }
    h = qMax(h, kMinimum);
    return QSize(qMax(int(h / ratio), kMinimum), h);
}

BoxPart boxPartAt(const QPoint& p, const QSize& box)
{
    const int w = box.width();
    const int h = box.height();
    const int corner = 20;
    const int strip = 10;
    // The corners must be tested before the strips, which overlap them: point (5, 5) also lies in
    // the left and top strips. In a box under 40 pixels the corners overlap too, and the earlier
    // test wins.
    if (QRect(0, 0, corner, corner).contains(p))
        return BoxPart::TopLeft;
    if (QRect(w - corner, 0, corner, corner).contains(p))
        return BoxPart::TopRight;
    if (QRect(w - corner, h - corner, corner, corner).contains(p))
        return BoxPart::BottomRight;
    if (QRect(0, h - corner, corner, corner).contains(p))
        return BoxPart::BottomLeft;
    if (QRect(0, 0, strip, h).contains(p))
        return BoxPart::Left;
    if (QRect(0, 0, w, strip).contains(p))
        return BoxPart::Top;
    if (QRect(w - strip, 0, strip, h).contains(p))
        return BoxPart::Right;
    if (QRect(0, h - strip, w, strip).contains(p))
        return BoxPart::Bottom;
    return BoxPart::Interior;
}

} // namespace reelkit
