#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QString>

class QPushButton;
class RDoubleSpinBox;
class RSlider;

// A slider, a spin box and a reset button in one row, kept in step: the
// slider's positions are the value times an integer base factor, the spin
// box shows the value itself, and the button restores a default. The value
// is reported as a float by signalValueChanged. The bar never acts on the
// mouse wheel: wheel turns over it go on to the parent, so a settings page
// scrolls over it.
//
// blockSignals hides QObject's and blocks the bar, its slider and its spin
// box together; QSignalBlocker, which calls QObject's, blocks the bar alone.
class REELKIT_EXPORT RValueSliderBar : public RWidget
{
    Q_OBJECT

public:
    explicit RValueSliderBar(QWidget* parent = nullptr, int baseType = 1,
        const QString& postfix = QString(), int leftSpacing = 0);

    // The base factor; below 1 it becomes 1.
    void setBaseType(int baseType);
    // The slider runs from min to max times the factor, the spin box from
    // min to max; nothing is signalled on the way.
    void setRange(float min, float max);
    // silent: slider and spin box move with every signal blocked, and
    // blocking is switched off afterwards. Otherwise they move and signal as
    // they do, and signalValueChanged(value) comes last.
    void setValue(float value, bool silent);
    float getValue() const;
    // The value the reset button restores (0 at construction).
    void setDefault(float value);
    void setDecimals(int decimals);
    // The spin box's suffix.
    void setPostfix(const QString& postfix);
    void setSpinBoxStep(float step);
    // A fixed width in plain pixels.
    void setSpinBoxWidth(int width);
    void hideDefault();
    // Hides the slider; the spin box then fills the bar's height.
    void hide_slider();

    virtual bool blockSignals(bool block);

signals:
    void signalValueChanged(float value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slotSpinValueChanged(double value);

private:
    void sliderValueChanged(int position);
    void resetClicked();

    int m_baseFactor = 1;
    QString m_postfix;
    float m_spinBoxHeightRatio = 0.92f;
    RSlider* m_slider = nullptr;
    RDoubleSpinBox* m_spinBox = nullptr;
    QPushButton* m_resetButton = nullptr;
    float m_default = 0;
};
