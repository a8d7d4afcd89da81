#pragma once

#include "reelkit_export.h"

#include <QAbstractButton>
#include <QBrush>
#include <QHash>

class QPropertyAnimation;

// An on/off switch: a rounded track with a round knob at the left (off) or
// the right (on), painted by the button itself. Its geometry comes from its
// height at the first show: track radius height / 2, knob radius
// height * 0.4, the knob's margin the difference of the two halved.
//
// setChecked hides QAbstractButton's (non-virtual) slot and emits
// toggled(bool) once on every call, also when the state does not change;
// calls through a QAbstractButton pointer, and clicks, go through the base
// and emit only on a change.
class REELKIT_EXPORT RSwitcherButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RSwitcherButton(QWidget* parent = nullptr);

    virtual void setChecked(bool checked);
    virtual bool isChecked() const;
    bool isTurnOn() const;
    // Without emitSignal the change is silent; signals are unblocked
    // afterwards in every case.
    void setTurnOn(bool on, bool emitSignal);

    // The current size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setRadius(int track, int knob);

    bool m_shownOnce = false;
    double m_margin = 1.0;
    double m_trackRadius = 0;
    double m_knobRadius = 0;
    double m_opacity = 1.0;
    QPropertyAnimation* m_animation = nullptr;
    QHash<bool, QBrush> m_trackBrushes;
    QHash<bool, QBrush> m_knobBrushes;
};
