#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QElapsedTimer>
#include <QPoint>

class QMouseEvent;
class QMoveEvent;

// A widget that follows a drag of the left mouse button without moving
// itself: while the button is held after a press on it, it works out where
// it would go (inside its parent, or inside the rectangle of setMaxPos()
// when it has none) and reports that through signalMove; whoever listens
// moves it. It also tells whether it has lately moved left or up, with a
// little hysteresis: one step sets the flag, and it clears after as many
// opposite steps as it gathered, at most three.
//
// Dragging is reported only after setCanMove(true). The base of the
// thumbnail list view and its cells, and of hosts' drag overlays.
//
// move() hides QWidget's non-virtual move(): calls through a QWidget
// pointer, and Qt's own, reach QWidget's and emit nothing.
class REELKIT_EXPORT RMoveableWidget : public RWidget
{
    Q_OBJECT

public:
    ~RMoveableWidget() override;

    virtual void move(const QPoint& pos);
    // Moves the widget; emits signalMoveEvent when move events are asked
    // for.
    virtual void move(int x, int y);
    void move_x(int x);
    void move_y(int y);

    // Whether drags are reported; also switches mouse tracking.
    void setCanMove(bool canMove);
    // The lowest x and y a drag reports.
    void setMinPos(int x, int y);
    // Without a parent: the right and bottom edge a drag stays within; a
    // value above 99999998 means no limit.
    void setMaxPos(int x, int y);

    int getMoveX() const;
    int getMoveY() const;
    QPoint getStartPos() const;
    QPoint getOrgPos() const;
    QPoint getCurPos() const;
    bool isMoving() const;
    bool is_move_left() const;
    bool is_move_up() const;
    int getStartPosX() const;
    int getEndPosX() const;

    // Where a drag with the mouse at mousePos (widget coordinates) would put
    // the widget, less offset, clamped to the bounds.
    int calMoveX(const QPoint& mousePos, int offset) const;
    int calMoveY(const QPoint& mousePos, int offset) const;

signals:
    void signalMoveStart(double x, double y);
    void signalMove(double x, double y);
    void signalMoveEnd();
    void signalMoveEvent(int x, int y);

protected:
    RMoveableWidget(int width, int height, QWidget* parent);
    explicit RMoveableWidget(QWidget* parent = nullptr);

    void startElpsTimer();
    // Milliseconds since startElpsTimer(), stopping the timer; 0 when it
    // was not running.
    qint64 endElpsTimer();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    QElapsedTimer m_elapsedTimer;
    bool m_pressed = false;
    QPoint m_orgPos;
    QPoint m_startPos;
    QPoint m_curPos;
    int m_minX = 0;
    int m_minY = 0;
    int m_maxX = 99999999;
    int m_maxY = 99999999;
    bool m_moveLeft = false;
    bool m_moveUp = false;
    // Every drag movement is reported at once; when off, only after the
    // pointer has gone twice the drag distance, announced by
    // signalMoveStart.
    bool m_immediate = true;
    bool m_started = false;
    bool m_moved = false;
    bool m_canMove = false;
    int m_moveX = 0;
    int m_moveY = 0;
    int m_hCounter = 0;
    int m_vCounter = 0;
    // move() and the move event also emit signalMoveEvent.
    bool m_emitMoveEvent = false;

private:
    void init();
    void resetDirection();
};
