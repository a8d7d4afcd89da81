/*
 * Shows a value as a ring, a sector or an arc, with an optional text in the middle. The setters
 * store their input and schedule a repaint; paintEvent then turns the stored state into geometry
 * and passes it through the virtual drawing steps. Data colours travel through the widget's
 * palette: a change sets m_rebuildBrush, and the next paint writes a gradient into the Highlight
 * brush, which drawValue uses like a plain colour. The text depends on m_updateFlags, which
 * valueFormatChanged derives from the format.
 */
#include "widgets/controls/rroundprogressbar.h"

#include "widgets/controls/progressmath_p.h"

#include <QConicalGradient>
#include <QDebug>
#include <QPainter>
#include <QPainterPath>

RRoundProgressBar::RRoundProgressBar(QWidget* parent)
    : QWidget(parent)
{ }

void RRoundProgressBar::setRange(double min, double max)
{
    // Comparisons with NaN are false, so neither the swap nor the clamp below could put such an
    // end in order.
    if (qIsNaN(min) || qIsNaN(max)) {
        qWarning() << "RRoundProgressBar::setRange: not a number, ignored";
        return;
    }
    if (min > max)
        qSwap(min, max);
    if (min == m_min && max == m_max)
        return;
    m_min = min;
    m_max = max;
    m_value = qBound(m_min, m_value, m_max);
    // The rebuild is just requested here and done by the next paint, so several changes in a row
    // cost one. Without data colours the palette's own highlight is left alone.
    if (!m_dataColors.isEmpty())
        m_rebuildBrush = true;
    update();
}

void RRoundProgressBar::setMinimum(double min)
{
    // The other end is the one stored now, so a new minimum above it swaps the two: on 0 to 100,
    // setMinimum(150) gives 100 to 150 and lifts a value of 25 to 100. Use setRange to move both
    // ends at once.
    setRange(min, m_max);
}

void RRoundProgressBar::setMaximum(double max)
{
    setRange(m_min, max);
}

void RRoundProgressBar::setValue(double val)
{
    if (qIsNaN(val)) {
        qWarning() << "RRoundProgressBar::setValue: not a number, ignored";
        return;
    }
    if (val == m_value)
        return;
    const double clamped = qBound(m_min, val, m_max);
    // The second comparison catches input that the clamp brings back to the current value: at 100
    // on a 0 to 100 range, setValue(120) causes no repaint.
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
}

void RRoundProgressBar::setValue(int val)
{
    // The conversion selects the double overload; without it this function would call itself
    // forever.
    setValue(double(val));
}

void RRoundProgressBar::setNullPosition(double position)
{
    if (position == m_nullPosition)
        return;
    m_nullPosition = position;
    if (!m_dataColors.isEmpty())
        m_rebuildBrush = true;
    update();
}

void RRoundProgressBar::setBarStyle(BarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    update();
}

void RRoundProgressBar::setOutlinePenWidth(double width)
{
    if (width == m_outlinePenWidth)
        return;
    m_outlinePenWidth = width;
    update();
}

void RRoundProgressBar::setDataPenWidth(double width)
{
    if (width == m_dataPenWidth)
        return;
    m_dataPenWidth = width;
    update();
}

void RRoundProgressBar::setDataColors(const QVector<QPair<double, QColor>>& stops)
{
    if (stops == m_dataColors)
        return;
    m_dataColors = stops;
    m_rebuildBrush = true;
    update();
}

void RRoundProgressBar::setFormat(const QString& format)
{
    if (format == m_format)
        return;
    m_format = format;
    valueFormatChanged();
}

void RRoundProgressBar::resetFormat()
{
    m_format = QString();
    valueFormatChanged();
}

void RRoundProgressBar::setDecimals(int count)
{
    if (count < 0 || count == m_decimals)
        return;
    m_decimals = count;
    // The number of decimals goes into both the text and the calculation of its pixel size, so a
    // change can alter how large the label is drawn.
    valueFormatChanged();
}

void RRoundProgressBar::setInnerOuterRate(float rate)
{
    m_innerOuterRate = rate;
}

QSize RRoundProgressBar::minimumSizeHint() const
{
    return QSize(32, 32);
}

bool RRoundProgressBar::hasHeightForWidth() const
{
    // Together with heightForWidth this lets a layout that honours it keep the widget square.
    return true;
}

int RRoundProgressBar::heightForWidth(int width) const
{
    return width;
}

void RRoundProgressBar::rebuildDataBrush()
{
    QConicalGradient gradient(0.5, 0.5, m_nullPosition);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    // A conical gradient runs counter-clockwise while the bar runs clockwise, so each stop is
    // mirrored. A stop at 0.25 lands at 0.75, which is a quarter turn clockwise from the null
    // position.
    for (const auto& stop : qAsConst(m_dataColors))
        gradient.setColorAt(1.0 - stop.first, stop.second);
    QPalette copy = palette();
    copy.setBrush(QPalette::Highlight, gradient);
    setPalette(copy);
}

void RRoundProgressBar::paintEvent(QPaintEvent*)
{
    const double outer = qMin(width(), height());
    // The one pixel margin leaves room for the outline's outer half. A widget of 100 by 60 gives
    // an outer diameter of 60 and a square of 58 starting at (1, 1).
    const QRectF baseRect(1, 1, outer - 2, outer - 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Only when asked for: each setPalette schedules another paint.
    if (m_rebuildBrush) {
        // Cleared before the rebuild, so that the paint scheduled by setPalette finds nothing left
        // to do. Otherwise painting would keep triggering itself.
        m_rebuildBrush = false;
        rebuildDataBrush();
    }

    // The steps are layers, so their order matters: the value covers the base, the inner disc
    // covers the middle of both, and the text goes on top. The inner rectangle has to be known
    // before the base is drawn.
    drawBackground(painter, rect());
    QRectF innerRect;
    double innerRadius = 0;
    calculateInnerRect(baseRect, outer, innerRect, innerRadius);
    const double arcLength = reelkit::roundArcLength(m_value, m_min, m_max);
    drawBase(painter, baseRect, innerRect);
    drawValue(painter, baseRect, m_value, arcLength, innerRect, innerRadius);
    drawInnerBackground(painter, innerRect);
    drawText(painter, innerRect, innerRadius, m_value);
}

void RRoundProgressBar::drawBackground(QPainter& painter, const QRectF& area)
{
    painter.fillRect(area, palette().window());
}

void RRoundProgressBar::drawBase(QPainter& painter, const QRectF& baseRect, const QRectF& innerRect)
{
    const QPalette& colours = palette();
    switch (m_barStyle) {
    case BarStyle::Donut: {
        QPainterPath ring;
        // Both ellipses run in the same direction, so a winding fill would paint the hole as well;
        // the odd-even rule leaves it empty.
        ring.setFillRule(Qt::OddEvenFill);
        ring.addEllipse(baseRect);
        ring.addEllipse(innerRect);
        painter.setPen(QPen(colours.shadow().color(), m_outlinePenWidth));
        painter.setBrush(colours.base());
        painter.drawPath(ring);
        break;
    }
    case BarStyle::Pie:
        painter.setPen(QPen(colours.base().color(), m_outlinePenWidth));
        painter.setBrush(colours.base());
        painter.drawEllipse(baseRect);
        break;
    case BarStyle::Line: {
        // The pen is centred on the ellipse, so moving the path in by half its width keeps the
        // outer edge on baseRect. A width of 10 moves it in by 5 on each side.
        const double half = m_outlinePenWidth / 2;
        painter.setPen(QPen(colours.base().color(), m_outlinePenWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(baseRect.adjusted(half, half, -half, -half));
        break;
    }
    }
}

void RRoundProgressBar::drawValue(QPainter& painter, const QRectF& baseRect, double value,
    double arcLength, const QRectF& innerRect, double innerRadius)
{
    Q_UNUSED(innerRadius)
    if (value == m_min)
        return;
    const QPalette& colours = palette();
    if (m_barStyle == BarStyle::Line) {
        // Half of the outline's width, not the data pen's, so the arc follows the same centre line
        // as the base circle even when the two widths differ.
        const double half = m_outlinePenWidth / 2;
        // The pen takes the whole highlight brush: a gradient brush's colour()
        // is plain black.
        painter.setPen(QPen(colours.highlight(), m_dataPenWidth));
        painter.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, and a negative span runs clockwise. From the
        // top with a quarter turn, the start is 1440 and the span -1440.
        painter.drawArc(baseRect.adjusted(half, half, -half, -half), int(m_nullPosition * 16),
            int(-arcLength * 16));
        return;
    }

    const QPointF centre = baseRect.center();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(centre);
    path.arcTo(baseRect, m_nullPosition, -arcLength);
    if (m_barStyle == BarStyle::Pie) {
        // Closes the sector, so that the pen outlines both straight sides as well as the arc.
        path.lineTo(centre);
        painter.setPen(QPen(colours.shadow().color(), m_dataPenWidth));
    } else {
        const QPointF outerEnd = path.currentPosition();
        path.lineTo(centre + (outerEnd - centre) * m_innerOuterRate);
        path.moveTo(centre);
        // The second part runs along the inner arc in the opposite direction to the outer one.
        // Under the winding rule the two cancel inside the inner circle, which leaves just the
        // ring segment filled.
        path.arcTo(innerRect, m_nullPosition - arcLength, arcLength);
        const QPointF innerEnd = path.currentPosition();
        path.lineTo(centre + (innerEnd - centre) * (2 - m_innerOuterRate));
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(colours.highlight());
    painter.drawPath(path);
}

void RRoundProgressBar::calculateInnerRect(
    const QRectF& baseRect, double outerRadius, QRectF& innerRect, double& innerRadius)
{
    Q_UNUSED(baseRect)
    if (m_barStyle == BarStyle::Line)
        innerRadius = outerRadius - m_outlinePenWidth;
    else
        innerRadius = outerRadius * m_innerOuterRate;
    // Centres the inner square within the outer one. With an outer diameter of 100, a rate of 0.75
    // gives 75 and an offset of 12.5; for Line, a pen of 10 gives 90 and an offset of 5.
    const double offset = (outerRadius - innerRadius) / 2;
    innerRect = QRectF(offset, offset, innerRadius, innerRadius);
}

void RRoundProgressBar::drawInnerBackground(QPainter& painter, const QRectF& innerRect)
{
    if (m_barStyle != BarStyle::Donut)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().alternateBase());
    painter.drawEllipse(innerRect);
}

void RRoundProgressBar::drawText(
    QPainter& painter, const QRectF& innerRect, double innerRadius, double value)
{
    if (m_format.isEmpty())
        return;
    // Below one pixel QFont would warn and fall back to a size of its own.
    const int pixelSize = reelkit::roundTextPixelSize(m_decimals, innerRadius);
    if (pixelSize < 1)
        return;
    QFont textFont = font();
    textFont.setPixelSize(pixelSize);
    painter.setFont(textFont);
    painter.setPen(QColor(250, 250, 250));
    painter.drawText(innerRect, Qt::AlignCenter, valueToText(value));
}

QString RRoundProgressBar::valueToText(double value) const
{
    return reelkit::roundValueText(m_format, m_updateFlags, value, m_min, m_max, m_decimals);
}

void RRoundProgressBar::valueFormatChanged()
{
    // The flags are private and must match the format, so an override has to call this version;
    // otherwise valueToText would work with those of the previous format.
    m_updateFlags = reelkit::roundTextFlags(m_format);
    update();
}
