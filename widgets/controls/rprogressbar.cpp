/*
 * Paints a flat progress bar from QProgressBar's own value, range and text. paintEvent lays down
 * the track, then the fill, the outline and the label, taking the corner radius and the fill width
 * from progressmath_p.h. showEvent and resizeEvent keep the bar's style sheet in place and share
 * m_shown: until the first show sets it, a resize leaves the sheet alone.
 */
#include "widgets/controls/rprogressbar.h"

#include "widgets/controls/progressmath_p.h"
#include "widgets/uiscale.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kTrack(245, 245, 245);
const QColor kFill(6, 176, 68);

const QString kStyleSheet = QStringLiteral(
    "QProgressBar { border: none; background: transparent; text-align: center; color: black; "
    "font-family: \"Segoe UI\", \"Microsoft YaHei\", sans-serif; }\n"
    "QProgressBar::chunk { background: transparent; }");

} // namespace

RProgressBar::RProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setRange(0, 100);
    setValue(0);
}

void RProgressBar::updateStyleSheet()
{
    if (styleSheet() != kStyleSheet)
        setStyleSheet(kStyleSheet);
}

void RProgressBar::showEvent(QShowEvent* event)
{
    QProgressBar::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    updateStyleSheet();
}

void RProgressBar::resizeEvent(QResizeEvent* event)
{
    QProgressBar::resizeEvent(event);
    if (m_shown)
        updateStyleSheet();
}

void RProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), height());
    const int radius = reelkit::progressBarRadius(DPIRatio(), height());

    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrack);
    painter.drawRoundedRect(track, radius, radius);

    const double fill
        = reelkit::progressBarFill(value(), minimum(), maximum(), track.width(), radius);
    if (fill > 0) {
        QPainterPath shape;
        shape.addRoundedRect(track, radius, radius);
        // The fill is a plain rectangle with square corners. The clip cuts it to the track's
        // rounded shape, so a short fill follows the left curve instead of sticking out of it.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, 0, fill, track.height()), kFill);
        // The outline is centred on the clip's edge, so with the clip still on, its outer half
        // would be cut away.
        painter.setClipping(false);
    }

    painter.setPen(QPen(kFill, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, radius, radius);

    // text() ignores the visibility switch, so it is checked here.
    if (!isTextVisible())
        return;
    const QString label = text();
    if (label.isEmpty())
        return;
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setFamily(QStringLiteral("Segoe UI, Microsoft YaHei, sans-serif"));
    painter.setFont(font);
    painter.drawText(track, Qt::AlignCenter, label);
}
