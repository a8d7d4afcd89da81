/*
 * Keeps a box's pixel geometry and its four stored fractions in step. updateSize() goes from
 * fractions to pixels, and emitMsg() goes back from pixels to fractions and signals them. For the
 * mouse, a hover lets checkRect() choose a cursor and an edge flag, and a drag then reads both in
 * dragTo() and applies them through setWidth(), setHeight() and setPos(). The ratio and border
 * arithmetic itself is done by the reelkit functions these methods call.
 */
#include "shell/rresizecontrol.h"

#include "shell/resizecontrolmath_p.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

using reelkit::BoxFractions;
using reelkit::BoxPart;

RResizeControl::RResizeControl(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    // Without tracking, move events come only while a button is held, and no hover could pick the
    // edge before the press.
    setMouseTracking(true);
    // The arrow keys only reach a box that can take the focus: a click
    // gives it, as users expect of a thing they just picked.
    setFocusPolicy(Qt::ClickFocus);
}

void RResizeControl::setSizeAndPosPercent(
    float top, float left, float bottom, float right, bool notify)
{
    if (!parentWidget())
        return;
    // Checked before the members are written, so a refused call leaves the earlier place intact.
    if (!std::isfinite(top) || !std::isfinite(left) || !std::isfinite(bottom)
        || !std::isfinite(right)) {
        qWarning() << "RResizeControl::setSizeAndPosPercent: fractions must be finite numbers:"
                   << top << left << bottom << right;
        return;
    }
    m_top = top;
    m_left = left;
    m_bottom = bottom;
    m_right = right;
    // Must come before emitMsg(), which reads the geometry back. The reported fractions are
    // therefore those of the box as placed, after rounding and the ratio and border rules, and may
    // differ from the arguments.
    updateSize();
    if (notify)
        emitMsg(true);
}

void RResizeControl::setWHRatio(float ratio)
{
    m_ratio = ratio;
    updateSize();
    // This also stores the reshaped box as the new fractions, so a later ratio of 0 keeps that
    // shape and does not bring back the earlier one.
    emitMsg(true);
}

void RResizeControl::setCheckBorder(bool check, bool apply)
{
    m_checkBorder = check;
    if (apply) {
        updateSize();
        emitMsg(true);
    }
}

void RResizeControl::setAllMovable(bool movable)
{
    m_allMovable = movable;
}

void RResizeControl::setSize(int w, int h)
{
    // With a ratio the second call sets both sides again, so the height wins: at ratio 0.5 in a
    // roomy parent, 200 x 50 first becomes 200 x 100 and then 100 x 50. The stored fractions are
    // not updated, so the next updateSize() returns the box to them.
    setWidth(w);
    setHeight(h);
}

void RResizeControl::updateSize()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const BoxFractions fractions { m_top, m_left, m_bottom, m_right };
    const QRect box = reelkit::boxFromFractions(fractions, parent->size(), m_ratio, m_checkBorder);
    move(box.topLeft());
    // A fixed size also sets the minimum and maximum, so a plain resize() elsewhere would have no
    // effect; setWidth() and setHeight() use the fixed setters too.
    setFixedSize(box.size());
}

void RResizeControl::refreshUI()
{
    update();
}

void RResizeControl::setPos(int x, int y)
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The limits are worked out from the current geometry, so a caller that changes size and
    // position has to set the size first.
    move(reelkit::boxPosition(QPoint(x, y), geometry(), parent->size(), m_checkBorder));
}

void RResizeControl::setWidth(int w)
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QSize size
        = reelkit::boxSizeForWidth(w, geometry(), parent->size(), m_ratio, m_checkBorder);
    if (m_ratio > 0)
        setFixedSize(size);
    else
        setFixedWidth(size.width());
}

void RResizeControl::setHeight(int h)
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QSize size
        = reelkit::boxSizeForHeight(h, geometry(), parent->size(), m_ratio, m_checkBorder);
    if (m_ratio > 0)
        setFixedSize(size);
    else
        setFixedHeight(size.height());
}

QSize RResizeControl::calculateSizeWithRatio(int w, int h, bool byWidth) const
{
    return reelkit::sizeWithRatio(w, h, m_ratio, byWidth);
}

void RResizeControl::clearEdges()
{
    m_edgeLeft = m_edgeRight = m_edgeTop = m_edgeBottom = false;
    m_edgeTopLeft = m_edgeTopRight = m_edgeBottomLeft = m_edgeBottomRight = false;
}

void RResizeControl::checkRect(QMouseEvent* event)
{
    // Cleared first so that at most one flag is set afterwards; dragTo() relies on that.
    clearEdges();
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (reelkit::boxPartAt(event->pos(), size())) {
    case BoxPart::TopLeft:
        m_edgeTopLeft = true;
        shape = Qt::SizeFDiagCursor;
        break;
    case BoxPart::TopRight:
        m_edgeTopRight = true;
        shape = Qt::SizeBDiagCursor;
        break;
    case BoxPart::BottomRight:
        m_edgeBottomRight = true;
        shape = Qt::SizeFDiagCursor;
        break;
    case BoxPart::BottomLeft:
        m_edgeBottomLeft = true;
        shape = Qt::SizeBDiagCursor;
        break;
    case BoxPart::Left:
        m_edgeLeft = true;
        shape = Qt::SizeHorCursor;
        break;
    case BoxPart::Top:
        m_edgeTop = true;
        shape = Qt::SizeVerCursor;
        break;
    case BoxPart::Right:
        m_edgeRight = true;
        shape = Qt::SizeHorCursor;
        break;
    case BoxPart::Bottom:
        m_edgeBottom = true;
        shape = Qt::SizeVerCursor;
        break;
    case BoxPart::Interior:
        // The interior sets no flag: the cursor shape alone tells dragTo() to move the box. With
        // the arrow, a drag changes nothing.
        shape = m_allMovable ? Qt::SizeAllCursor : Qt::ArrowCursor;
        break;
    }
    setCursor(shape);
}

void RResizeControl::emitMsg(bool finished)
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const std::optional<BoxFractions> fractions = reelkit::boxFractions(geometry(), parent->size());
    // Over an empty parent the stored fractions keep their last values.
    if (!fractions)
        return;
    m_top = fractions->top;
    m_left = fractions->left;
    m_bottom = fractions->bottom;
    m_right = fractions->right;
    emit signalSizeChange(m_top, m_left, m_bottom, m_right, finished);
}

void RResizeControl::setPosPercent(float top, float left, bool notify)
{
    m_top = top;
    m_left = left;
    if (parentWidget() && notify)
        emitMsg(true);
}

void RResizeControl::setSizePercent(float bottom, float right, bool notify)
{
    m_bottom = bottom;
    m_right = right;
    if (parentWidget() && notify)
        emitMsg(true);
}

void RResizeControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        m_pressed = true;
    }
    // The base handler ignores the press, which would pass it on to the parent; accepting it
    // afterwards keeps the drag with this box.
    event->accept();
}

void RResizeControl::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    clearEdges();
    if (m_pressed)
        emitMsg(true);
    m_pressed = false;
    // Sent for every release, even one that ends no drag. The event lives only during delivery, so
    // receivers must not keep the pointer.
    emit signalMouseRelease(event);
}

void RResizeControl::mouseMoveEvent(QMouseEvent* event)
{
    // The edge is not looked up again during a drag, so the chosen one holds even when the cursor
    // runs ahead of it.
    if (!m_pressed) {
        checkRect(event);
        return;
    }
    dragTo(event);
}

// The drag follows the cursor the last hover chose, and within one cursor
// shape the edge the hover found.
void RResizeControl::dragTo(QMouseEvent* event)
{
    // Parent coordinates stay put while the box moves under the cursor. The old geometry is read
    // up front because the setters below change it.
    const QPoint m = mapToParent(event->pos());
    const int x = this->x();
    const int y = this->y();
    const int w = width();
    const int h = height();
    switch (cursor().shape()) {
    case Qt::SizeHorCursor:
        if (m_edgeRight) {
            setWidth(m.x() - x);
        } else if (m_edgeLeft) {
            // Keeps the right edge in place: with x 100, width 200 and the cursor at 130, the
            // width becomes 170 and x 130, so the edge stays at 300.
            setWidth(x + w - m.x());
            setPos(m.x(), y);
        }
        break;
    case Qt::SizeVerCursor:
        if (m_edgeTop) {
            setHeight(y + h - m.y());
            setPos(x, m.y());
        } else if (m_edgeBottom) {
            setHeight(m.y() - y);
        }
        break;
    case Qt::SizeFDiagCursor:
        if (m_edgeTopLeft) {
            setWidth(x + w - m.x());
            setHeight(y + h - m.y());
            setPos(m.x(), m.y());
        } else if (m_edgeBottomRight) {
            setWidth(m.x() - x);
            setHeight(m.y() - y);
        }
        break;
    case Qt::SizeBDiagCursor:
        if (m_edgeTopRight) {
            setWidth(m.x() - x);
            setHeight(y + h - m.y());
            setPos(x, m.y());
        } else if (m_edgeBottomLeft) {
            setWidth(x + w - m.x());
            setHeight(m.y() - y);
            setPos(m.x(), y);
        }
        break;
    case Qt::SizeAllCursor: {
        // Pressed at (30, 10) and now at (35, 12) within the box, it moves by (5, 2), which puts
        // the pressed point under the cursor again.
        const QPoint target = pos() + (event->pos() - m_pressPoint);
        setPos(target.x(), target.y());
        break;
    }
    default:
        break;
    }
    emitMsg(false);
    update();
}

void RResizeControl::keyPressEvent(QKeyEvent* event)
{
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        break;
    }
    if (!step.isNull()) {
        setPos(x() + step.x(), y() + step.y());
        // Each key press, repeats included, counts as a finished change.
        emitMsg(true);
    }
    // The base handler ignores the key, so the parent receives it as well, arrows included.
    QWidget::keyPressEvent(event);
}

void RResizeControl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const qreal penWidth = 2 * DPIRatio();
    // Right and bottom lines are drawn inward by the pen width, since a line at w or h lies past
    // the last pixel. At DPIRatio() 1 a box 100 wide gets its right line at 98.
    const int p = int(penWidth);
    painter.setPen(QPen(Qt::white, penWidth, Qt::DashLine));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, h, 0, 0);
    painter.drawLine(w - p, 0, w - p, h);
    painter.drawLine(w - p, h - p, 0, h - p);

    const int mark = 20;
    painter.setPen(QPen(Qt::yellow, 2 * penWidth, Qt::SolidLine));
    painter.drawLine(0, 0, mark, 0);
    painter.drawLine(0, 0, 0, mark);
    painter.drawLine(w - mark, 0, w, 0);
    painter.drawLine(w, 0, w, mark);
    painter.drawLine(w, h - mark, w, h);
    painter.drawLine(w, h, w - mark, h);
    painter.drawLine(0, h - mark, 0, h);
    painter.drawLine(0, h, mark, h);
}
