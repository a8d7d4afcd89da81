/*
 * Turns a left-button drag into signals that carry a proposed position, and leaves the actual move
 * to whoever listens. A press records the grab point, mouse moves work out the target with
 * calMoveX() and calMoveY(), and the release ends the drag and clears its flags. Separately,
 * moveEvent() follows real position changes to keep the left and up directions. The three mouse
 * handlers share the press state, so a subclass that overrides one has to call the one here as
 * well.
 */
#include "media/rmoveablewidget.h"

#include "foundation/randomids.h"
#include "media/moveposition_p.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMoveEvent>

RMoveableWidget::RMoveableWidget(int width, int height, QWidget* parent)
    : RWidget(parent)
{
    // Zero or a negative value leaves that dimension free instead of fixing it.
    if (width > 0)
        setFixedWidth(width);
    if (height > 0)
        setFixedHeight(height);
    init();
}

RMoveableWidget::RMoveableWidget(QWidget* parent)
    : RWidget(parent)
{
    init();
}

RMoveableWidget::~RMoveableWidget() = default;

void RMoveableWidget::init()
{
    setId(GUIDStr());
    // Closing the widget only hides it; its parent or owner still has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_StyledBackground, true);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::NonModal);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setState(StateNormal);
}

void RMoveableWidget::move(const QPoint& pos)
{
    move(pos.x(), pos.y());
}

// QWidget::move() is not virtual, so a call through a QWidget pointer does not come here. The
// signal goes out even when the position stays the same, a case in which Qt sends no move event.
void RMoveableWidget::move(int x, int y)
{
    QWidget::move(x, y);
    if (m_emitMoveEvent)
        emit signalMoveEvent(x, y);
}

void RMoveableWidget::move_x(int x)
{
    move(x, this->y());
}

void RMoveableWidget::move_y(int y)
{
    move(this->x(), y);
}

void RMoveableWidget::setCanMove(bool canMove)
{
    m_canMove = canMove;
    // Tracking affects only moves without a button held; a drag gets its mouse moves either way.
    setMouseTracking(canMove);
}

void RMoveableWidget::setMinPos(int x, int y)
{
    // The limits are only stored for the next calMoveX() and calMoveY(); the widget's present
    // position is not corrected.
    m_minX = x;
    m_minY = y;
}

void RMoveableWidget::setMaxPos(int x, int y)
{
    m_maxX = x;
    m_maxY = y;
}

int RMoveableWidget::getMoveX() const
{
    return m_moveX;
}

int RMoveableWidget::getMoveY() const
{
    return m_moveY;
}

QPoint RMoveableWidget::getStartPos() const
{
    return m_startPos;
}

QPoint RMoveableWidget::getOrgPos() const
{
    return m_orgPos;
}

QPoint RMoveableWidget::getCurPos() const
{
    return m_curPos;
}

bool RMoveableWidget::isMoving() const
{
    // In the threshold mode this stays false after a press until the drag has really begun.
    return m_moved;
}

bool RMoveableWidget::is_move_left() const
{
    return m_moveLeft;
}

bool RMoveableWidget::is_move_up() const
{
    return m_moveUp;
}

int RMoveableWidget::getStartPosX() const
{
    return x();
}

int RMoveableWidget::getEndPosX() const
{
    return x() + width();
}

// Only computes: neither the widget nor the stored drag state changes. The mouse point is in the
// widget's own coordinates, like m_startPos, while the widget's position is in its parent's.
// calMoveY() does the same for the other axis.
int RMoveableWidget::calMoveX(const QPoint& mousePos, int offset) const
{
    QWidget* parent = parentWidget();
    reelkit::MoveAxis axis;
    axis.widgetPos = x();
    axis.ownExtent = width();
    axis.minPos = m_minX;
    axis.maxPos = m_maxX;
    axis.hasParent = parent != nullptr;
    axis.parentExtent = parent ? parent->width() : 0;
    return reelkit::dragPosition(axis, mousePos.x(), m_startPos.x(), offset);
}

int RMoveableWidget::calMoveY(const QPoint& mousePos, int offset) const
{
    QWidget* parent = parentWidget();
    reelkit::MoveAxis axis;
    axis.widgetPos = y();
    axis.ownExtent = height();
    axis.minPos = m_minY;
    axis.maxPos = m_maxY;
    axis.hasParent = parent != nullptr;
    axis.parentExtent = parent ? parent->height() : 0;
    return reelkit::dragPosition(axis, mousePos.y(), m_startPos.y(), offset);
}

void RMoveableWidget::startElpsTimer()
{
    // A timer that is already running starts again from zero, and the time so far is lost.
    if (m_elapsedTimer.isValid())
        m_elapsedTimer.restart();
    else
        m_elapsedTimer.start();
}

qint64 RMoveableWidget::endElpsTimer()
{
    if (!m_elapsedTimer.isValid())
        return 0;
    const qint64 elapsed = m_elapsedTimer.elapsed();
    // Ends the measurement, so a second call returns 0 until startElpsTimer() runs again.
    m_elapsedTimer.invalidate();
    return elapsed;
}

void RMoveableWidget::resetDirection()
{
    m_hCounter = 0;
    m_vCounter = 0;
    m_moveLeft = false;
    m_moveUp = false;
}

void RMoveableWidget::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the drag state alone but still reset the direction and raise the widget
    // above its siblings.
    if (event->button() == Qt::LeftButton) {
        m_orgPos = pos();
        m_startPos = event->pos();
        m_pressed = true;
        m_started = false;
        m_moved = false;
    }
    resetDirection();
    RWidget::mousePressEvent(event);
    raise();
}

void RMoveableWidget::mouseMoveEvent(QMouseEvent* event)
{
    // m_pressed makes sure that the drag began with a press handled here, not with a button
    // already held down elsewhere.
    if ((event->buttons() & Qt::LeftButton) && m_pressed) {
        m_curPos = event->pos();
        // Worked out even when moving is off, so getMoveX() and getMoveY() still follow the drag.
        m_moveX = calMoveX(m_curPos, 0);
        m_moveY = calMoveY(m_curPos, 0);
        if (m_canMove) {
            if (m_immediate) {
                // This mode has no threshold and sends no signalMoveStart.
                emit signalMove(m_moveX, m_moveY);
                m_moved = true;
            } else {
                const int distance = (m_curPos - m_startPos).manhattanLength();
                const int threshold = 2 * QApplication::startDragDistance();
                // With a start distance of 10 the threshold is 20: an offset of (12, 8) adds up to
                // 20 and waits, (12, 9) gives 21 and starts. After that m_started keeps the drag
                // going even when the mouse returns close to the grab point.
                if (m_started || distance > threshold) {
                    if (!m_started)
                        emit signalMoveStart(x(), y());
                    m_started = true;
                    m_moved = true;
                    emit signalMove(m_moveX, m_moveY);
                }
            }
            update();
        }
    }
    RWidget::mouseMoveEvent(event);
}

void RMoveableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    RWidget::mouseReleaseEvent(event);
    if (m_pressed) {
        m_moveX = calMoveX(event->pos(), 0);
        m_moveY = calMoveY(event->pos(), 0);
        // Sent before the flags are cleared, so isMoving() is still true in directly connected
        // slots. A click that never became a drag sends nothing.
        if (m_canMove && m_moved)
            emit signalMoveEnd();
        // From here getCurPos() gives the widget's position in its parent, no longer the mouse
        // point.
        m_curPos = pos();
    }
    resetDirection();
    m_started = false;
    m_moved = false;
    m_pressed = false;
}

void RMoveableWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move that leaves x or y unchanged counts as not left or not up. The counters carry over
    // between events until a press or release resets them.
    m_hCounter = reelkit::directionStep(m_hCounter, event->pos().x() < event->oldPos().x());
    m_vCounter = reelkit::directionStep(m_vCounter, event->pos().y() < event->oldPos().y());
    m_moveLeft = m_hCounter > 0;
    m_moveUp = m_vCounter > 0;
    // Also covers moves that bypass move(), such as those made by a layout or setGeometry().
    if (m_emitMoveEvent)
        emit signalMoveEvent(event->pos().x(), event->pos().y());
}
