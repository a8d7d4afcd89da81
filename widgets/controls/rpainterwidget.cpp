/*
 * Records mouse drags as strokes and paints them over a translucent window. A press creates a
 * stroke and pushes its undo command, moves extend it, and the release ends it. Painting has two
 * levels: finished strokes are kept in an image that grows as needed, and the stroke in progress
 * is drawn directly on top. Code that alters the stroke list or a stroke already in that image
 * must mark the image invalid, or the old picture stays on screen.
 */
#include "widgets/controls/rpainterwidget.h"

#include "foundation/imageutils.h"
#include "platform/inputtransparency.h"
#include "widgets/controls/paintercommand.h"
#include "widgets/controls/paintstroke_p.h"
#include "widgets/uiscale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

RPainterWidget::RPainterWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Closing the overlay deletes it, so a host that wants to use it again must hide it instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_StyledBackground);
    setMouseTracking(true);
    const int side = int(32 * DPIRatio());
    m_penCursor = scale_image(QStringLiteral(":/Skin/pen-arrow.svg"), QSize(side, side));
    m_undoStack = new QUndoStack(this);
    // QUndoStack takes a new limit only while it is empty.
    m_undoStack->setUndoLimit(1000);
}

RPainterWidget::~RPainterWidget() = default;

void RPainterWidget::begin_paint()
{
    m_drawing = true;
    // An alpha of 1 out of 255 is barely visible, yet it keeps the window from being fully
    // transparent, which on Windows would let clicks through.
    m_backgroundAlpha = 1;
    if (!m_penCursor.isNull())
        setCursor(QCursor(m_penCursor, m_penCursor.width() / 2, m_penCursor.height() / 2));
    m_inputTransparent = false;
    applyInputTransparency();
    update();
}

void RPainterWidget::end_paint()
{
    m_drawing = false;
    m_backgroundAlpha = 0;
    m_stroking = false;
    unsetCursor();
    // Fully transparent now; on Windows that alone lets clicks through.
    m_inputTransparent = true;
    applyInputTransparency();
    update();
}

void RPainterWidget::set_paint_type(PaintType type)
{
    m_paintType = type;
}

void RPainterWidget::setPenAndColor(float width, const QColor& color)
{
    if (width > 0)
        m_penWidth = width;
    if (color.isValid())
        m_penColor = color;
}

void RPainterWidget::undo()
{
    m_undoStack->undo();
}

void RPainterWidget::redo()
{
    m_undoStack->redo();
}

void RPainterWidget::clean()
{
    m_strokes.clear();
    // The count of strokes in the image is left alone here; updateLayer() resets it when it sees
    // the invalid mark.
    m_layerValid = false;
    update();
}

void RPainterWidget::appendStroke(PaintPath* stroke)
{
    // Appended strokes join the kept image at the next paint.
    m_strokes.append(stroke);
    update();
}

void RPainterWidget::removeStroke(PaintPath* stroke)
{
    const int index = m_strokes.indexOf(stroke);
    if (index < 0)
        return;
    m_strokes.removeAt(index);
    // A stroke at or past the count has not reached the image yet, so taking it out leaves the
    // image correct.
    if (index < m_layerCount)
        m_layerValid = false;
    update();
}

void RPainterWidget::strokeChanged(PaintPath* stroke)
{
    // The stroke being drawn lies past the count, so its moves leave the image intact and stay
    // cheap.
    if (m_strokes.indexOf(stroke) >= 0 && m_strokes.indexOf(stroke) < m_layerCount)
        m_layerValid = false;
}

void RPainterWidget::applyInputTransparency()
{
    reelkit::platform::setInputTransparent(this, m_inputTransparent);
}

bool RPainterWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A host that re-creates the window gets a new one without the flag.
    if (event->type() == QEvent::WinIdChange)
        applyInputTransparency();
    return handled;
}

void RPainterWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyInputTransparency();
}

void RPainterWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_drawing) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        auto* stroke = new PaintPath(m_paintType, m_penWidth, m_penColor, this);
        m_current = stroke;
        m_stroking = true;
        // The command's redo appends the stroke.
        m_undoStack->push(new PainterCommand(this, stroke));
        // Pushing has already run the command, so the stroke is in the list before it gets its
        // first point.
        stroke->m_points.append(event->localPos());
        strokeChanged(stroke);
    }
    update();
}

void RPainterWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawing) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !m_current)
        return;
    // These two shapes need only the pressed point and the latest one, so the end point is
    // overwritten; other kinds collect the whole path.
    if (m_current->m_type == PaintType::Rectangle || m_current->m_type == PaintType::Ellipse)
        m_current->m_endPoint = event->localPos();
    else
        m_current->m_points.append(event->localPos());
    strokeChanged(m_current);
    update();
}

void RPainterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The head needs the final direction, so it is worked out on release from the first and last
    // points. A press with a single move has two points and gets no head here.
    if (m_current && m_current->m_type == PaintType::Arrow && m_current->m_points.size() > 2) {
        m_current->m_arrowHead = reelkit::arrowHead(
            m_current->m_points.first(), m_current->m_points.last(), DPIRatio());
        strokeChanged(m_current);
    }
    if (event->button() == Qt::LeftButton)
        m_stroking = false;
    update();
}

void RPainterWidget::updateLayer(int count)
{
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels to stay sharp: 800 x 600 at a ratio of 1.5 makes 1200 x
    // 900. Setting the same ratio on it lets strokes be drawn in widget coordinates.
    const QSize pixels = size() * ratio;
    // Strokes can be added to the image but not taken out, so a smaller count means starting again
    // from an empty one.
    if (!m_layerValid || m_layer.size() != pixels || count < m_layerCount) {
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(ratio);
        m_layer.fill(Qt::transparent);
        m_layerCount = 0;
        m_layerValid = true;
    }
    if (m_layerCount >= count)
        return;
    QPainter painter(&m_layer);
    // With five strokes kept and a count of six, only the stroke at index 5 is drawn.
    for (int i = m_layerCount; i < count; ++i)
        reelkit::drawStroke(painter, *m_strokes.at(i));
    m_layerCount = count;
}

void RPainterWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, m_backgroundAlpha));

    // The stroke under the mouse is drawn on its own until it ends.
    int finished = m_strokes.size();
    // Comparing with the last stroke matters when the current one was undone or cleared mid-drag:
    // the last is then a finished stroke and belongs in the image.
    if (m_stroking && finished > 0 && m_strokes.last() == m_current)
        --finished;
    updateLayer(finished);
    if (m_layerCount > 0)
        painter.drawImage(QPointF(0, 0), m_layer);

    painter.save();
    // With three strokes and the third in progress, the image holds the first two and this loop
    // draws index 2.
    for (int i = m_layerCount; i < m_strokes.size(); ++i)
        reelkit::drawStroke(painter, *m_strokes.at(i));
    painter.restore();
}
