#pragma once

#include "reelkit_export.h"

#include <QDoubleSpinBox>

// The kit's real-valued spin box (one decimal unless set otherwise): styled
// from the theme like RSpinBox, with a value signal of its own and a setter
// that can set the value silently; it leaves the wheel to its parent unless
// it has keyboard focus or the switch is turned off.
class REELKIT_EXPORT RDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit RDoubleSpinBox(QWidget* parent = nullptr);
    RDoubleSpinBox(double min, double max, QWidget* parent = nullptr);

    // emitSignals false: the value changes with signals blocked, and the blocking
    // state the box had before is restored (a blocked box stays blocked).
    void setValue(double value, bool emitSignals);
    using QDoubleSpinBox::setValue;

    // Whether the wheel is left to the parent while the box has no focus
    // (true at construction).
    bool ignoreWheel = true;

signals:
    // Every change of the value, as the number the box holds (in its range,
    // whatever its suffix or locale).
    void signalValueChanged(double value);

protected:
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void slotValueChanged(QString value);
    void applyTheme();
};
