/*
 * Lets the mouse resize and move a frameless window, working on the events of its QWindow. attach
 * installs the filter; while enabled, eventFilter hands presses and moves to press and move, which
 * class the position through hitAt. A press is offered to the system first, and only when that
 * declines does a fallback drag start from the saved position and geometry. The band cursor is
 * kept apart from the drag, with the window's own cursor saved for restoreCursor.
 */
#include "platform/windowframefilter.h"

#include "platform/windowframe.h"

#include <QDebug>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace reelkit::platform {

// The window is also the parent and so deletes the filter; it must not be null.
WindowFrameFilter::WindowFrameFilter(QWidget* window)
    : QObject(window)
    , m_window(window)
{ }

WindowFrameFilter::~WindowFrameFilter()
{
    // The QPointer is null once the QWindow has been destroyed, so a dead one is not touched.
    if (m_handle)
        m_handle->removeEventFilter(this);
}

void WindowFrameFilter::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Drops a drag under way, so that enabling again does not resume it from an old press.
    if (!enabled) {
        m_dragging = false;
        restoreCursor();
    }
}

void WindowFrameFilter::attach()
{
    QWindow* handle = m_window->windowHandle();
    // When the widget has a different QWindow than before, the filter moves over to it; with none,
    // it watches nothing until the next attach.
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (m_handle)
        m_handle->installEventFilter(this);
}

// In device pixels, as the bands are measured.
int WindowFrameFilter::hitAt(const QPoint& localPos) const
{
    const qreal ratio = m_window->devicePixelRatioF();
    const QPoint point(qRound(localPos.x() * ratio), qRound(localPos.y() * ratio));
    const QRect frame(0, 0, qRound(m_window->width() * ratio), qRound(m_window->height() * ratio));
    // Children are looked up in the widget's own coordinates, not in device pixels. The size
    // limits below go in unscaled too, as the hit test only compares them with each other.
    const bool surface = m_window->rect().contains(localPos) && !m_window->childAt(localPos);
    return windowHitTest(point, frame, m_window->minimumSize(), m_window->maximumSize(),
        m_window->isMaximized(), surface);
}

bool WindowFrameFilter::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const int hit = hitAt(event->pos());
    if (hit == HitNowhere)
        return false;
    const Qt::Edges edges = edgesForHit(hit);
    // m_handle is set here, as eventFilter passes on only its events. The caption has no edges and
    // so starts a move.
    const bool bySystem = edges ? m_handle->startSystemResize(edges) : m_handle->startSystemMove();
    if (!bySystem) {
        // No window manager to hand it to (or none that takes it): the
        // window follows the mouse by itself.
        qDebug() << "Window frame: no system move or resize, following the mouse";
        m_dragging = true;
        m_edges = edges;
        m_pressGlobal = event->globalPos();
        m_startGeometry = m_window->geometry();
    }
    // Consumed in either case, so the widgets do not see a press that acts on the frame.
    return true;
}

bool WindowFrameFilter::move(QMouseEvent* event)
{
    if (m_dragging) {
        // The release can be missed; a move without the left button then ends the drag.
        if (!(event->buttons() & Qt::LeftButton)) {
            m_dragging = false;
            return false;
        }
        // Measured from the press, not from the last move, so travel beyond a size limit is not
        // lost. Global positions are used because local ones shift with the window.
        const QRect target = draggedGeometry(m_startGeometry, m_edges,
            event->globalPos() - m_pressGlobal, m_window->minimumSize(), m_window->maximumSize());
        if (m_edges)
            m_window->setGeometry(target);
        else
            m_window->move(target.topLeft());
        return true;
    }
    // Hovering only changes the cursor; the event still goes on to the widgets.
    if (event->buttons() == Qt::NoButton)
        showCursor(hitAt(event->pos()));
    return false;
}

void WindowFrameFilter::showCursor(int hit)
{
    if (hit == HitNowhere || hit == HitCaption) {
        restoreCursor();
        return;
    }
    // Saved only on entering from outside the bands; going from one band to another would
    // otherwise save a band's cursor as the window's own.
    if (!m_cursorShown) {
        m_hadCursor = m_window->testAttribute(Qt::WA_SetCursor);
        m_previousCursor = m_window->cursor();
        m_cursorShown = true;
    }
    m_window->setCursor(cursorForHit(hit));
}

void WindowFrameFilter::restoreCursor()
{
    if (!m_cursorShown)
        return;
    m_cursorShown = false;
    // A window that had set no cursor goes back to having none, instead of being pinned to the one
    // it showed.
    if (m_hadCursor)
        m_window->setCursor(m_previousCursor);
    else
        m_window->unsetCursor();
}

bool WindowFrameFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle || !m_enabled)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        // Only the release that ends a fallback drag is consumed.
        if (m_dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
            return true;
        }
        break;
    case QEvent::Leave:
        // The cursor stays during a drag, when the mouse may run ahead of the window.
        if (!m_dragging)
            restoreCursor();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reelkit::platform
