/*
 * Lets the user move and resize a main window by filtering its events. Hovering finds the part
 * under the cursor, a press records the start size and positions, and each move is computed from
 * that record by change_size() or, in the interior, becomes a window move. The Paint event draws
 * the border, handles and centre mark onto the window itself. Hiding the agent stops the painting
 * and the resizing, but dragging still moves the window.
 */
#include "shell/rresizewndagent.h"

#include "shell/resizewndagentmath_p.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QImageReader>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// A host image rendered at the size it is drawn at (an SVG stays sharp);
// null when the host has none.
QPixmap hostImage(const QString& path, int side)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return QPixmap();
    reader.setScaledSize(QSize(side, side));
    return QPixmap::fromImage(reader.read());
}

} // namespace

RResizeWndAgent::RResizeWndAgent(QMainWindow* window, float ratio)
    : QWidget(window)
    , m_ratio(ratio)
    , m_window(window)
{
    // The agent paints on the window and not on itself, so its own widget is parked as one pixel
    // out of view.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(1, 1);
    move(-1000, -1000);
    m_rightBottomWidth = int(8 * DPIRatio());
    m_leftTopWidth = int(8 * DPIRatio());
    m_handleImage
        = hostImage(QStringLiteral(":/Skin/ScreenRecorder/tangle.svg"), int(10 * DPIRatio()));
    m_centerImage
        = hostImage(QStringLiteral(":/Skin/ScreenRecorder/range_center.svg"), int(40 * DPIRatio()));
    // Adding 0.4 before rounding favours the thicker pen: a ratio of 1 gives 2 and 1.25 gives 3,
    // while 1.5 still gives 3.
    m_penWidth = int(std::lround(2 * DPIRatio() + 0.4));
    // The limits of the last screen Qt lists.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        // One past the last pixel: a screen starting at 1920 and 1920 wide gives 3840, where
        // QRect::right() would give 3839.
        m_rightLimit = geometry.width() + geometry.left();
        m_bottomLimit = geometry.height() + geometry.top();
    }
    if (!m_window) {
        qWarning() << "RResizeWndAgent: no window to attach to";
        return;
    }
    m_window->installEventFilter(this);
    // With tracking off, MouseMove arrives only while a button is held. The filter depends on
    // this, because its MouseMove branch moves the window without checking for a button.
    m_window->setMouseTracking(false);
    m_window->setAttribute(Qt::WA_NativeWindow);
}

int RResizeWndAgent::get_border_width() const
{
    return m_penWidth;
}

void RResizeWndAgent::set_resize_border_width(int leftTop, int rightBottom)
{
    m_leftTopWidth = leftTop;
    m_rightBottomWidth = rightBottom;
}

void RResizeWndAgent::set_ratio(float r)
{
    m_ratio = r;
    // The ratio is height / width: a window 800 wide at 0.5625 becomes 450 high. A ratio of 0 or
    // less is stored but leaves the size alone.
    if (r > 0 && m_window) {
        const int width = m_window->width();
        m_window->setFixedSize(width, int(width * r));
    }
}

void RResizeWndAgent::move_pos(const QPoint& p)
{
    if (!m_window)
        return;
    m_window->move(reelkit::windowPosition(p, m_window->size(), m_rightLimit, m_bottomLimit));
    m_window->raise();
}

void RResizeWndAgent::set_hide(bool hide)
{
    m_hidden = hide;
    if (m_window)
        m_window->update();
}

void RResizeWndAgent::set_paint_resize_border(bool paint)
{
    m_paintBorder = paint;
    if (m_window)
        m_window->update();
}

void RResizeWndAgent::set_paint_center_flag(bool paint)
{
    m_paintCenter = paint;
    if (m_window)
        m_window->update();
}

void RResizeWndAgent::set_resize_flag_image(const QPixmap& image)
{
    m_handleImage = image;
    if (m_window)
        m_window->update();
}

void RResizeWndAgent::set_center_image(const QPixmap& image)
{
    m_centerImage = image;
    if (m_window)
        m_window->update();
}

RT RResizeWndAgent::get_resize_flag(const QPoint& p, const QRect& r) const
{
    // Reporting no part turns the whole window into interior, so a drag anywhere moves it.
    if (m_hidden)
        return RT::None;
    return reelkit::windowPartAt(p, r, m_leftTopWidth, m_rightBottomWidth);
}

void RResizeWndAgent::showPartCursor(RT part)
{
    switch (part) {
    case RT::BottomLeft:
    case RT::TopRight:
        m_window->setCursor(Qt::SizeBDiagCursor);
        break;
    case RT::BottomRight:
    case RT::TopLeft:
        m_window->setCursor(Qt::SizeFDiagCursor);
        break;
    case RT::Left:
    case RT::Right:
        m_window->setCursor(Qt::SizeHorCursor);
        break;
    case RT::Top:
    case RT::Bottom:
        m_window->setCursor(Qt::SizeVerCursor);
        break;
    case RT::None:
        m_window->unsetCursor();
        break;
    }
}

bool RResizeWndAgent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The frame's corner is used because move() positions the window with its frame.
        const QPoint frameTopLeft = m_window->frameGeometry().topLeft();
        if (m_part != RT::None) {
            m_startSize = m_window->size();
            m_startPos = frameTopLeft;
            // The grab keeps move events coming when the cursor leaves the window; the release
            // branch ends it.
            m_window->grabMouse();
            m_pressPos = mouse->globalPos();
            m_resizing = true;
        }
        // Every left press: a drag of the interior moves the window from
        // here, whether or not the agent resizes (it does not while hidden).
        if (mouse->button() == Qt::LeftButton)
            m_dragOffset = frameTopLeft - mouse->globalPos();
        break;
    }
    case QEvent::HoverMove:
        // The part stays fixed during a resize, even if the cursor strays from the edge.
        if (!m_resizing) {
            m_part = get_resize_flag(static_cast<QHoverEvent*>(event)->pos(), m_window->rect());
            showPartCursor(m_part);
        }
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_resizing && m_part != RT::None) {
            change_size(mouse->globalPos());
        } else {
            m_part = get_resize_flag(mouse->pos(), m_window->rect());
            showPartCursor(m_part);
            if (m_part == RT::None)
                move_pos(m_dragOffset + mouse->globalPos());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_startSize = m_window->size();
        m_window->releaseMouse();
        m_resizing = false;
        break;
    case QEvent::Show:
        m_startSize = m_window->frameSize();
        // Taken at each show, so a size hint that changes later has no effect on the drag limit
        // until the next one.
        m_minimumSize = m_window->minimumSizeHint();
        break;
    case QEvent::Paint:
        if (!m_hidden) {
            QPainter painter(m_window);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.save();
            paint_resize_border(painter);
            painter.restore();
        }
        break;
    default:
        break;
    }
    // The window still handles these events itself, and its own painting comes after the agent's.
    return false;
}

void RResizeWndAgent::change_size(const QPoint& global)
{
    // Computed from the values at the press and not from the previous step, so rounding does not
    // add up over a drag.
    const reelkit::WindowResize step
        = reelkit::windowResize(m_part, global, m_pressPos, m_startSize, m_startPos, m_ratio);
    // Too small on one side refuses the whole step: with a minimum of 200 x 150, a step to 190 x
    // 300 changes nothing.
    if (step.size.height() < m_minimumSize.height() || step.size.width() < m_minimumSize.width())
        return;
    if (m_hidden)
        return;
    // The size comes before the position because move_pos() limits the position by the window's
    // current size.
    m_window->setFixedSize(step.size);
    if (!step.pos.isNull())
        move_pos(step.pos);
    m_window->raise();
    emit signal_change_size();
}

void RResizeWndAgent::paint_resize_border(QPainter& painter)
{
    const int w = m_window->width();
    const int h = m_window->height();
    const int cw = m_centerImage.width();
    const int ch = m_centerImage.height();
    if (m_paintBorder) {
        const int pw = m_penWidth;
        painter.setPen(QPen(QColor(175, 95, 255), pw, Qt::SolidLine));
        painter.setOpacity(1);
        // Inset by half the pen so that its full width stays inside: a 2-pixel pen on a 400 wide
        // window covers 0-2 and 398-400.
        const qreal half = pw / 2.0;
        painter.drawRect(QRectF(0, 0, w, h).adjusted(half, half, -half, -half));
        const int hw = m_handleImage.width();
        const int midX = w / 2 - hw / 2;
        const int midY = h / 2 - hw / 2;
        // Mirrors the left and top gap: with w 400, a 10-pixel handle and pen 2, midX is 195 and
        // endX 388, so the handle ends 2 pixels from the edge. Handles are taken as square.
        const int endX = 2 * midX - pw;
        const int endY = 2 * midY - pw;
        for (const QPoint& at :
            { QPoint(pw, pw), QPoint(pw, midY), QPoint(pw, endY), QPoint(midX, pw),
                QPoint(midX, endY), QPoint(endX, pw), QPoint(endX, midY), QPoint(endX, endY) })
            painter.drawPixmap(at, m_handleImage);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(151, 81, 82, 160));
        // Twice the image's size around the same centre, for a square image: 40 pixels in a 400
        // wide window gives 160 to 240.
        painter.drawEllipse(QRect((w - cw) / 2 - cw / 2, (h - ch) / 2 - cw / 2, 2 * cw, 2 * ch));
    } else {
        // Alpha 1 of 255 is practically invisible yet not fully transparent, which matters where a
        // translucent window lets clicks through its empty pixels.
        painter.fillRect(QRect(0, 0, w, h), QColor(1, 1, 1, 1));
    }
    if (!m_centerImage.isNull() && m_paintCenter) {
        const int x = (w - cw) / 2;
        const int y = (h - ch) / 2;
        // Needs more than 10 pixels on each side: a 40-pixel image in a window 60 wide has x 10
        // and is not drawn, though its rectangle is still stored.
        if (x > 10 && y > 10) {
            painter.setOpacity(0.8);
            painter.drawPixmap(x, y, m_centerImage);
        }
        m_centerRect = QRect(x, y, cw, ch);
    }
}
