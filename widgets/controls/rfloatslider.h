#pragma once

#include "reelkit_export.h"
#include "widgets/controls/rslider.h"

// An RSlider over a real-valued range: the range [minimum, maximum] in
// steps of `step` maps onto the integer positions 0 .. (max - min) / step.
// Until the first setDoubleConstraints the range is 0 to 0 in steps of 1.
class REELKIT_EXPORT RFloatSlider : public RSlider
{
    Q_OBJECT

public:
    explicit RFloatSlider(QWidget* parent = nullptr);

    // Stores the constraints, sets the integer range and moves to the step
    // nearest `value`. A step of 0 or less, a maximum below the minimum, or
    // an argument that is not finite is refused with a warning, and nothing
    // changes.
    void setDoubleConstraints(double min, double max, double step, double value);

signals:
    void doubleValChanged(double val);

public slots:
    void intValChanged(int val);
    // Moves to the step nearest the value.
    void setDoubleVal(double val);

private:
    double m_min = 0;
    double m_max = 0;
    double m_step = 1;
};
