/*
 * Draws a switch from its checked state, with radii and a margin that the first showEvent works
 * out from the height and paintEvent then uses. Clicks toggle it through QAbstractButton;
 * setTurnOn goes through setChecked, which adds a toggled of its own when the state stays the
 * same. A left release also restarts the animation on the button's dynamic property.
 */
#include "widgets/controls/rswitcherbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

// The knob's travel, animated on this dynamic property; painting places the
// knob by the checked state alone.
const char kOffset[] = "mOffset";

} // namespace

RSwitcherButton::RSwitcherButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_animation(new QPropertyAnimation(this, kOffset, this))
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Made before any animation runs, or the animation finds no property.
    setProperty(kOffset, 0.0);
    m_trackBrushes[true] = QBrush(QColor(175, 95, 255));
    m_trackBrushes[false] = QBrush(QColor(65, 64, 72));
    m_knobBrushes[true] = QBrush(Qt::white);
    m_knobBrushes[false] = QBrush(Qt::white);
}

void RSwitcherButton::setChecked(bool checked)
{
    update();
    // The base emits toggled on a change alone, so the unchanged case is emitted here: on to on
    // sends it from this line, off to on from the base, once either way.
    if (checked == QAbstractButton::isChecked())
        emit toggled(checked);
    QAbstractButton::setChecked(checked);
}

bool RSwitcherButton::isChecked() const
{
    return QAbstractButton::isChecked();
}

bool RSwitcherButton::isTurnOn() const
{
    return QAbstractButton::isChecked();
}

void RSwitcherButton::setTurnOn(bool on, bool emitSignal)
{
    if (!emitSignal)
        blockSignals(true);
    setChecked(on);
    blockSignals(false);
}

QSize RSwitcherButton::sizeHint() const
{
    // The size policy is fixed, so a layout leaves the button at the size it was given.
    return size();
}

void RSwitcherButton::setRadius(int track, int knob)
{
    m_trackRadius = track;
    m_knobRadius = knob;
    // For a height of 28 showEvent passes 14 and int(11.2) = 11, which makes the margin 1.5.
    m_margin = (track - knob) * 0.5;
    m_trackBrushes[true] = QBrush(QColor(175, 95, 255));
    m_trackBrushes[false] = QBrush(QColor(65, 64, 72));
    m_knobBrushes[true] = QBrush(Qt::white);
    m_knobBrushes[false] = QBrush(Qt::white);
    m_opacity = 1.0;
}

void RSwitcherButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    const bool checked = isChecked();
    QBrush track;
    QBrush knob;
    double opacity = m_opacity;
    if (isEnabled()) {
        track = m_trackBrushes.value(checked);
        knob = m_knobBrushes.value(checked);
    } else {
        track = palette().shadow();
        knob = palette().mid();
        // Fades the track; the knob is drawn at full opacity below.
        opacity *= 0.8;
    }
    painter.setBrush(track);
    painter.setOpacity(opacity);
    painter.drawRoundedRect(QRectF(rect()), m_trackRadius, m_trackRadius);

    painter.setBrush(knob);
    painter.setOpacity(1.0);
    const double diameter = 2 * m_knobRadius;
    // With width 56, height 28, knob radius 11 and margin 1.5 the knob is 22 across: x is 1.5 when
    // off and 56 - 1.5 - 22 = 32.5 when on, and y is 3.
    const double x = checked ? width() - m_margin - diameter : m_margin;
    const double y = (height() - diameter) * 0.5;
    painter.drawEllipse(QRectF(x, y, diameter, diameter));
}

void RSwitcherButton::resizeEvent(QResizeEvent* event)
{
    // The radii stay as the first show set them, so a later height change moves the knob's centre
    // but does not scale the knob.
    m_margin = (m_trackRadius - m_knobRadius) * 0.5;
    QAbstractButton::resizeEvent(event);
}

void RSwitcherButton::showEvent(QShowEvent* event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        setRadius(int(height() * 0.5), int(height() * 0.4));
    }
    QAbstractButton::showEvent(event);
}

void RSwitcherButton::enterEvent(QEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::enterEvent(event);
}

void RSwitcherButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base toggles the button on a click, so isChecked() below gives the state after it.
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const double start = isChecked() ? width() - 2 * m_margin : 2 * m_margin;
    const double end = isChecked() ? 2 * m_margin : width() - 2 * m_margin;
    // start() does nothing on a running animation, so one left from a quick earlier click is
    // stopped first.
    m_animation->stop();
    m_animation->setDuration(120);
    m_animation->setStartValue(start);
    m_animation->setEndValue(end);
    m_animation->start();
}
