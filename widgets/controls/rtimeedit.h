#pragma once

#include "reelkit_export.h"

#include <QTime>
#include <QTimeEdit>

// The kit's time field ("hh:mm:ss"): styled from the theme like the spin
// boxes (and restyled on every theme switch), with a time signal of its own
// and a setter that can set the time silently. It leaves the mouse wheel to
// its parent unless it has keyboard focus or the switch is turned off.
//
// Like every QTimeEdit it holds times of one day: 24 hours and more are not
// supported.
class REELKIT_EXPORT RTimeEdit : public QTimeEdit
{
    Q_OBJECT

public:
    // Shows the current time (set before any connection, so nothing is
    // emitted).
    explicit RTimeEdit(QWidget* parent = nullptr);
    // The former, then setTime(time), which emits when the time differs
    // from the current one.
    explicit RTimeEdit(const QTime& time, QWidget* parent = nullptr);

    // emitSignals false: the time changes with signals blocked, and the
    // blocking state the field had before is restored (a blocked field
    // stays blocked).
    void setTime(const QTime& time, bool emitSignals);
    using QTimeEdit::setTime;

    // Whether the wheel is left to the parent while the field has no focus
    // (true at construction).
    bool ignoreWheel = true;

signals:
    // Every timeChanged of the field, with the same time.
    void signalTimeChanged(QTime time);

protected:
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void slotTimeChanged(QTime time);
    void applyTheme();
};
