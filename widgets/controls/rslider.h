#pragma once

#include "reelkit_export.h"

#include <QSlider>

// The kit's slider. A left press on the groove, away from the handle, jumps
// straight to that point (a press on the handle drags it as usual); while
// the mouse drags it the value shows in a tool tip; the end of a change (a
// mouse release, or the release of the left or right arrow key) is reported
// by valueChangedFinished. It leaves the mouse wheel to its parent unless it
// has keyboard focus or the switch is turned off.
class REELKIT_EXPORT RSlider : public QSlider
{
    Q_OBJECT

public:
    explicit RSlider(QWidget* parent = nullptr);
    explicit RSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // emitSignals false: the value changes with signals blocked, and
    // blocking is switched off afterwards, whatever it was before.
    void setValueEx(int value, bool emitSignals);

    // Whether the wheel is left to the parent while the slider has no focus.
    bool ignoreWheel = true;
    // Whether a mouse drag shows the value in a tool tip.
    bool showValueTip = true;
    // Set from a mouse press until the next mouse release.
    bool pressed = false;

signals:
    void valueChangedFinished(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QRect handleRect() const;
};
