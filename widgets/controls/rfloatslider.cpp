/*
 * Lets an integer slider stand for real values: the slider keeps the position, and m_min and
 * m_step turn it back into the value sent out.
 */
#include "widgets/controls/rfloatslider.h"

#include "widgets/controls/slidermath_p.h"

#include <QDebug>

#include <cmath>

RFloatSlider::RFloatSlider(QWidget* parent)
    : RSlider(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    connect(this, &QAbstractSlider::valueChanged, this, &RFloatSlider::intValChanged);
}

void RFloatSlider::setDoubleConstraints(double min, double max, double step, double value)
{
    // NaN fails both comparisons below, so finiteness needs its own test.
    const bool finite
        = std::isfinite(min) && std::isfinite(max) && std::isfinite(step) && std::isfinite(value);
    if (!finite || step <= 0 || max < min) {
        qWarning() << "RFloatSlider::setDoubleConstraints ignored invalid constraints, min:" << min
                   << "max:" << max << "step:" << step << "value:" << value;
        return;
    }
    // Stored before setRange and setValue, as both can emit valueChanged, which intValChanged
    // converts with these fields.
    m_min = min;
    m_max = max;
    m_step = step;
    setRange(0, reelkit::floatSliderSteps(min, max, step));
    setSingleStep(1);
    setValue(reelkit::floatSliderPosition(value, min, step));
}

void RFloatSlider::intValChanged(int val)
{
    emit doubleValChanged(reelkit::floatSliderValue(val, m_min, m_step));
}

void RFloatSlider::setDoubleVal(double val)
{
    setValue(reelkit::floatSliderPosition(val, m_min, m_step));
}
