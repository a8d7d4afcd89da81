#pragma once

#include "reelkit_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// A translucent, frameless countdown over its parent widget (over the
// primary screen without one): large yellow digits count the seconds down,
// "START" shows with a beep at the last step, and a second later the overlay
// hides, emits signalFinished() and closes, which deletes it. In no-count
// mode it finishes 100 ms after it is shown, without digits.
//
// The overlay is a tool window, so it is placed in global coordinates: at its
// first show it takes the parent's global rectangle (or the primary
// screen's) and keeps it, whatever the parent does afterwards.
class REELKIT_EXPORT RTimerClocker : public QWidget
{
    Q_OBJECT

public:
    // `size` is the digits' point size; below 1 they are 12 times the label
    // font's size. `seconds` is where the count starts.
    RTimerClocker(int size, int seconds, QWidget* parent);

    // What the last step calls instead of QApplication::beep (tests count
    // beeps with it); an empty hook restores the system beep.
    REELKIT_AUTOTEST_EXPORT static void setBeepHook(std::function<void()> hook);

signals:
    void signalFinished();

public slots:
    // Shows the overlay and counts down, or, with `no_count` (or no seconds
    // to count), only shows it; with `no_count` it then finishes by itself.
    void start(bool no_count);
    void start();
    // Stops the countdown; the overlay stays as it is.
    void stop();
    // Kept for hosts that call it: the overlay shows no tips.
    void setTips(QString tips);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void timeOutEvent();

private:
    void finised();

    bool m_running = false;
    bool m_noCount = false;
    int m_secondsLeft = 0;
    bool m_shown = false;
    QPointer<QTimer> m_timer;
    QPointer<QLabel> m_tipsLabel;
    QPointer<QLabel> m_numberLabel;
};
