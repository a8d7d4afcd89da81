#pragma once

#include "reelkit_export.h"

#include <QPoint>
#include <QTime>
#include <QWidget>

class QPushButton;
class RTimeEdit;

// A time range in milliseconds, chosen with two handles on one groove and
// shown and edited in two time fields above it ("Start:" and "End:").
// Dragging a handle reports the range at every move (finished false) and
// once more on release (finished true); an edit of a time field reports it
// finished. The setters move the values, fields and handles without a
// signal.
//
// The handles are flat push buttons with the dynamic property "type" =
// "slide": the library sheet draws them from ":/Skin/Control/
// btn_slider_0.png" and "btn_slider_1.png", images a host's own bundle
// supplies (without them the handles show nothing under the sheet).
//
// The time fields hold times of one day: ranges of 24 hours and more are not
// supported. An empty range (maximum <= minimum) puts both handles at the
// start of the groove, and drags do nothing.
//
// setEnabled hides QWidget's: it enables or disables the handles and the
// fields and greys the groove; the slider widget itself keeps its state.
class REELKIT_EXPORT RDoubleTimeSlider : public QWidget
{
    Q_OBJECT

public:
    explicit RDoubleTimeSlider(QWidget* parent = nullptr);

    // The range both fields accept; the values and handles stay as they are.
    void setRange(qint64 min, qint64 max);
    // The left value (0 for 0 or less), held within the range; a right value
    // past the maximum comes back to maximum - 1000 (or the maximum, when
    // that falls below the left value), and one below the left value
    // becomes the left value.
    void setLeftVal(qint64 value);
    // The right value: below the left value it becomes left + 1000; past
    // the maximum, maximum - 1000 (or the maximum, when that falls below the
    // left value); never below the left value.
    void setRightVal(qint64 value);
    // The whole range.
    void reset();
    // Divides the range and both values by the speed (above 0; others do
    // nothing), each truncated to a whole millisecond.
    void setSpeed(float speed);
    void setEnabled(bool enabled);

signals:
    void signalValueChange(qlonglong low, qlonglong heigh, bool finished);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotTimeChanged(QTime time);

private:
    void updateUI();
    void updateGrooveWidth();
    void paintGroove();
    void dragBy(QPushButton* handle, int dx);
    void showLeft();
    void showRight();

    bool m_dragging = false;
    QWidget* m_groove = nullptr;
    QPushButton* m_leftHandle = nullptr;
    QPushButton* m_rightHandle = nullptr;
    RTimeEdit* m_startField = nullptr;
    RTimeEdit* m_endField = nullptr;
    qint64 m_maximum = 100;
    qint64 m_minimum = 0;
    qint64 m_leftValue = 0;
    qint64 m_rightValue = 100;
    QPoint m_pressPos;
    bool m_enabled = true;
};
