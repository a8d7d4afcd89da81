/*
 * Moves the slider to where the groove is pressed, shows the value while the mouse changes it and
 * reports when a change is over. The press raises pressed, sliderChange reads that flag to decide
 * on the tool tip, and the release lowers it before reporting. handleRect serves both the hit test
 * of the press and the placing of the tip.
 */
#include "widgets/controls/rslider.h"

#include "widgets/controls/slidermath_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

RSlider::RSlider(QWidget* parent)
    : QSlider(parent)
{
    // StrongFocus leaves out focus by wheel, so turning the wheel over the slider cannot give it
    // the focus that wheelEvent tests.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
}

RSlider::RSlider(Qt::Orientation orientation, QWidget* parent)
    : RSlider(parent)
{
    setOrientation(orientation);
}

void RSlider::setValueEx(int value, bool emitSignals)
{
    if (emitSignals) {
        setValue(value);
        return;
    }
    blockSignals(true);
    setValue(value);
    blockSignals(false);
}

QRect RSlider::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void RSlider::mousePressEvent(QMouseEvent* event)
{
    // Raised before the jump, so that the value change it causes already shows the tip.
    pressed = true;
    const QRect handle = handleRect();
    if (event->button() != Qt::LeftButton || handle.contains(event->pos())) {
        QSlider::mousePressEvent(event);
        return;
    }
    const bool horizontal = orientation() == Qt::Horizontal;
    // A vertical slider counts from the bottom: in a height of 200, a press at y = 150 gives 50.
    const int press = horizontal ? event->pos().x() : height() - event->pos().y();
    const auto jump = reelkit::grooveJump(press, horizontal ? width() : height(),
        horizontal ? handle.width() : handle.height(), minimum(), maximum(), invertedAppearance());
    if (!jump) {
        // A handle as long as the slider leaves no groove to jump along.
        QSlider::mousePressEvent(event);
        return;
    }
    // QSlider's handler is skipped on this path, so the slider is not down and setValue sends no
    // sliderMoved itself; it is emitted by hand, after valueChanged.
    setValue(jump->value);
    emit sliderMoved(jump->moved);
    event->accept();
}

void RSlider::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    // QSlider's handler ends a handle drag: without it the slider stays
    // down, sliderReleased never comes, and with tracking off the dragged
    // position is never committed as the value.
    QSlider::mouseReleaseEvent(event);
    // Read after QSlider's handler, so a value committed there at the end of an untracked drag is
    // the one reported.
    emit valueChangedFinished(value());
    event->accept();
}

void RSlider::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        emit valueChangedFinished(value());
}

void RSlider::wheelEvent(QWheelEvent* event)
{
    if (hasFocus() || !ignoreWheel) {
        QAbstractSlider::wheelEvent(event);
        return;
    }
    event->ignore();
}

void RSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == QAbstractSlider::SliderValueChange && showValueTip && pressed)
        QToolTip::showText(mapToGlobal(handleRect().bottomLeft()), QString::number(value()), this);
}
