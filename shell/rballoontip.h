#pragma once

#include "reelkit_export.h"

#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

class QLabel;
class QMovie;

// A small pop-up bubble whose arrow points at a screen position: a message
// (with an optional bold title, a standard icon and, with a title, a close
// button) or an animation of a given size. One balloon exists at a time:
// each showBalloon removes the current one at once and shows the new one;
// hideBalloon removes it. A balloon hides when its time is up unless the
// pointer is over it (it then stays until clicked), and any press on it
// closes it.
//
// The arrow points up from below the position unless the bubble would run
// past the bottom of the position's screen, and sits at the bubble's left
// unless the bubble would run past the right edge; the bubble is kept 2
// pixels inside the screen's left and right edges. GUI thread only.
class REELKIT_EXPORT RBalloonTip : public QWidget
{
    Q_OBJECT

public:
    // A message without title or icon, shown for msecs (10 s when msecs < 1).
    static void showBalloon(const QString& text, const QPoint& pos, int msecs);
    // The movie at width x height, started when the balloon shows; shown for
    // msecs, 10 s when msecs < 0, with no time limit when it is 0. The
    // movie stays the caller's; the balloon copes with its deletion.
    static void showBalloon(
        QMovie* movie, int width, int height, const QPoint& pos, int msecs, bool showArrow);
    // A message with a title and an icon (NoIcon for none); shown for
    // msecs, 10 s when msecs < 1.
    static void showBalloon(QSystemTrayIcon::MessageIcon icon, const QString& title,
        const QString& message, const QPoint& pos, int msecs, bool showArrow);
    // Hides and deletes the current balloon, if any.
    static void hideBalloon();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    RBalloonTip(QMovie* movie, int width, int height);
    RBalloonTip(QSystemTrayIcon::MessageIcon icon, const QString& title, const QString& message);
    ~RBalloonTip() override;

    void setUpWindow();
    void balloon(const QPoint& pos, int msecs, bool showArrow);

    QPixmap m_borderPixmap;
    int m_timerId = -1;
    QPointer<QMovie> m_movie;
    QLabel* m_messageLabel = nullptr;

    static RBalloonTip* s_current;
};
