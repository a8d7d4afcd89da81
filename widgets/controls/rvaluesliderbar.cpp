/*
 * Keeps a slider and a spin box on one value. A change in either runs its handler, which sets the
 * other with that one's signals blocked, so the change does not come back, and then emits
 * signalValueChanged. setValue and the reset button set both in turn, slider first. Positions and
 * values are converted by m_baseFactor, so it has to be right before setRange and setValue are
 * called. Wheel events for both are stopped in eventFilter.
 */
#include "widgets/controls/rvaluesliderbar.h"

#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rslider.h"
#include "widgets/controls/slidermath_p.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>

RValueSliderBar::RValueSliderBar(
    QWidget* parent, int baseType, const QString& postfix, int leftSpacing)
    : RWidget(parent)
    , m_baseFactor(qMax(1, baseType))
    , m_postfix(postfix)
{
    setFixedHeight(DPIScaled(28));

    auto* panel = new RPanel(Horizontal, this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setMarginAndSpaceing(0, DPIScaled(5));

    m_slider = new RSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 100);
    m_slider->setObjectName(QStringLiteral("playSliderBar"));
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->showValueTip = false;

    m_spinBox = new RDoubleSpinBox(panel);
    m_spinBox->setAlignment(Qt::AlignCenter);
    m_spinBox->setDecimals(1);
    m_spinBox->setSuffix(postfix);
    m_spinBox->setMinimumWidth(DPIScaled(72));
    m_spinBox->setReadOnly(false);
    m_spinBox->setFocusPolicy(Qt::StrongFocus);

    m_resetButton = new QPushButton(panel);
    m_resetButton->setFlat(true);
    m_resetButton->setFixedSize(DPIScaled(16), DPIScaled(16));
    m_resetButton->setProperty("type", QStringLiteral("reset"));

    panel->addSpacing(DPIScaled(leftSpacing));
    panel->addWidget(m_slider);
    panel->addWidget(m_spinBox);
    panel->addSpacing(DPIScaled(5));
    panel->addWidget(m_resetButton);
    getBoxLayout(Qt::Vertical)->addWidget(panel);

    // Set before the connections, so no handler of the bar runs for it.
    m_spinBox->setValue(0, true);

    connect(m_slider, &QAbstractSlider::valueChanged, this, &RValueSliderBar::sliderValueChanged);
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
        &RValueSliderBar::slotSpinValueChanged);
    connect(m_resetButton, &QPushButton::clicked, this, &RValueSliderBar::resetClicked);
    m_slider->installEventFilter(this);
    m_spinBox->installEventFilter(this);
}

void RValueSliderBar::setBaseType(int baseType)
{
    // The slider's range and position are not rescaled here; setRange and setValue have to follow
    // for a new factor to show in them.
    m_baseFactor = qMax(1, baseType);
}

void RValueSliderBar::setRange(float min, float max)
{
    // Blocks the slider and the box too: a new range can pull the current value inside it, and
    // that change would otherwise reach the handlers.
    blockSignals(true);
    // With a factor of 10, a range of 0.5 to 2 gives the slider 5 to 20.
    m_slider->setRange(reelkit::wholeSteps(double(min) * m_baseFactor),
        reelkit::wholeSteps(double(max) * m_baseFactor));
    m_spinBox->setRange(min, max);
    blockSignals(false);
}

void RValueSliderBar::setValue(float value, bool silent)
{
    if (silent)
        blockSignals(true);
    m_slider->setValue(reelkit::wholeSteps(double(value) * m_baseFactor));
    // Comes after the slider, whose handler writes the value of its whole position into the box:
    // this puts back digits finer than one step.
    m_spinBox->setValue(double(value), true);
    if (silent) {
        blockSignals(false);
        return;
    }
    // With a factor of 10, going from 0 to 2.5 moves the slider to 25, whose handler emits 2.5,
    // and this line emits it again.
    emit signalValueChanged(value);
}

float RValueSliderBar::getValue() const
{
    return float(m_spinBox->value());
}

void RValueSliderBar::setDefault(float value)
{
    m_default = value;
}

void RValueSliderBar::setDecimals(int decimals)
{
    // Fewer decimals can round the box's value; blocked, that neither moves the slider nor emits.
    const QSignalBlocker blocker(m_spinBox);
    m_spinBox->setDecimals(decimals);
}

void RValueSliderBar::setPostfix(const QString& postfix)
{
    m_postfix = postfix;
    m_spinBox->setSuffix(postfix);
}

void RValueSliderBar::setSpinBoxStep(float step)
{
    m_spinBox->setSingleStep(double(step));
}

void RValueSliderBar::setSpinBoxWidth(int width)
{
    m_spinBox->setFixedWidth(width);
}

void RValueSliderBar::hideDefault()
{
    m_resetButton->hide();
}

void RValueSliderBar::hide_slider()
{
    // Read in showEvent, so it counts from the next show: in a bar 28 high the box then gets 28
    // instead of int(25.76) = 25.
    m_spinBoxHeightRatio = 1.0f;
    m_slider->hide();
    repaint();
}

bool RValueSliderBar::blockSignals(bool block)
{
    QObject::blockSignals(block);
    m_slider->blockSignals(block);
    m_spinBox->blockSignals(block);
    return block;
}

void RValueSliderBar::sliderValueChanged(int position)
{
    // Divided as double: position 25 with a factor of 10 is 2.5, not 2. The factor is kept at 1 or
    // more, so it cannot be zero here.
    const double value = double(position) / m_baseFactor;
    m_spinBox->blockSignals(true);
    // The box holds what it shows: the quotient rounded to its decimals.
    m_spinBox->setValue(QString::number(value, 'f', m_spinBox->decimals()).toDouble(), true);
    m_spinBox->blockSignals(false);
    // Carries the unrounded quotient: position 1 with a factor of 3 shows 0.3 at one decimal but
    // sends about 0.3333.
    emit signalValueChanged(float(value));
}

void RValueSliderBar::slotSpinValueChanged(double value)
{
    // Unblocked, the slider's handler would write its coarser value back over what was typed into
    // the box.
    m_slider->blockSignals(true);
    m_slider->setValue(reelkit::wholeSteps(value * m_baseFactor));
    m_slider->blockSignals(false);
    emit signalValueChanged(float(value));
}

void RValueSliderBar::resetClicked()
{
    m_slider->setValue(reelkit::wholeSteps(double(m_default) * m_baseFactor));
    m_spinBox->setValue(double(m_default), true);
    // Reports the reset even when both already stood at the default, where neither handler runs.
    emit signalValueChanged(m_default);
}

bool RValueSliderBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == m_slider || watched == m_spinBox)) {
        // Ignored, so Qt passes it on to the parent; filtered, so neither
        // the slider nor the box turns with it, focused or not.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RValueSliderBar::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
    m_spinBox->setFixedHeight(int(height() * m_spinBoxHeightRatio));
}
