#pragma once

#include "reelkit_export.h"

#include <QSpinBox>

// The kit's integer spin box: styled from the theme (and restyled on every
// theme switch), with a value signal that carries the box's text and a
// setter that can set the value silently. It leaves the mouse wheel to its
// parent unless it has keyboard focus or the switch is turned off, so
// scrolling a settings page over it scrolls the page.
class REELKIT_EXPORT RSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit RSpinBox(QWidget* parent = nullptr);

    // emitSignals false: the value changes with signals blocked, and the blocking
    // state the box had before is restored (a blocked box stays blocked).
    void setValue(int value, bool emitSignals);
    using QSpinBox::setValue;

    // Whether the wheel is left to the parent while the box has no focus
    // (true at construction).
    bool ignoreWheel = true;

signals:
    // Every change of the value, with the text as the box shows it (prefix
    // and suffix included).
    void signalValueChanged(QString text);

protected:
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void slotValueChanged(QString value);
    void applyTheme();
};
