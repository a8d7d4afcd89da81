/*
 * Lets a span of time be picked with two handles on a groove or typed into two time fields. The
 * state is m_leftValue and m_rightValue in milliseconds; handles, fields and tool tips are
 * refreshed from it. A drag (eventFilter, dragBy) and a typed time (slotTimeChanged) both end in
 * setLeftVal or setRightVal, which fit the value to the range and update the display with the
 * fields' signals blocked. Those setters emit no signalValueChange; the interactive paths do, with
 * false during a drag and true on release or after a field edit.
 */
#include "widgets/controls/rdoubletimeslider.h"

#include "foundation/formatting.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/controls/timerangemath_p.h"
#include "widgets/displayformats_p.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The time of day that stands for a value (wrapping at 24 hours, which the
// fields cannot hold).
QTime timeOf(qint64 ms)
{
    // The remainder stays below 86,400,000 and so fits an int. For example, 90,000,000 ms (25
    // hours) leaves 3,600,000 and shows as 01:00.
    return QTime(0, 0).addMSecs(int(ms % (24 * 3600 * 1000)));
}

const QColor kRangeOut(80, 177, 185);

} // namespace

RDoubleTimeSlider::RDoubleTimeSlider(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* grooveRow = new RPanel(Horizontal, this);
    m_groove = new QWidget(grooveRow);
    m_groove->setFixedHeight(DPIScaled(25));
    m_leftHandle = new QPushButton(m_groove);
    m_rightHandle = new QPushButton(m_groove);
    for (QPushButton* handle : { m_leftHandle, m_rightHandle }) {
        handle->setFlat(true);
        handle->setFixedSize(20, 20);
        handle->setProperty("type", QStringLiteral("slide"));
    }
    grooveRow->addStretch();
    grooveRow->addWidget(m_groove);
    grooveRow->addStretch();

    auto* fieldRow = new RPanel(Horizontal, this);
    fieldRow->setMarginAndSpaceing(0, DPIScaled(10));
    fieldRow->setFixedHeight(DPIScaled(35));
    const QColor labelColour(235, 235, 235);
    m_startField = new RTimeEdit(fieldRow);
    m_endField = new RTimeEdit(fieldRow);
    for (RTimeEdit* field : { m_startField, m_endField }) {
        field->setDisplayFormat(QLatin1String(reelkit::kTimeMsFormat));
        field->setMinimumSize(DPIScaled(120), DPIScaled(24));
        field->setCurrentSectionIndex(2);
    }
    fieldRow->addText(tr("Start") + QLatin1Char(':'), labelColour, QString(), Qt::AlignRight);
    fieldRow->addWidget(m_startField);
    fieldRow->addStretch();
    fieldRow->addText(tr("End") + QLatin1Char(':'), labelColour, QString(), Qt::AlignRight);
    fieldRow->addWidget(m_endField);

    layout->addWidget(fieldRow);
    layout->addSpacing(DPIScaled(5));
    layout->addWidget(grooveRow);

    connect(m_startField, &QTimeEdit::timeChanged, this, &RDoubleTimeSlider::slotTimeChanged);
    connect(m_endField, &QTimeEdit::timeChanged, this, &RDoubleTimeSlider::slotTimeChanged);

    // The limit is set before the values, because both setters fit their value to the range.
    m_maximum = 100;
    setLeftVal(m_minimum);
    setRightVal(m_maximum);
    update();

    // Handles and groove are plain Qt widgets, so dragging and groove painting are done in this
    // object's eventFilter instead of in subclasses.
    m_rightHandle->installEventFilter(this);
    m_leftHandle->installEventFilter(this);
    m_groove->installEventFilter(this);
    setMouseTracking(false);
}

void RDoubleTimeSlider::setRange(qint64 min, qint64 max)
{
    // Only the limits change here. The selected values and the handles stay as they are until
    // setLeftVal and setRightVal run, as setSpeed does next.
    m_minimum = min;
    m_maximum = max;
    // A field whose range moves past its time clamps it and reports the
    // change, which would come back here as an edit.
    const QSignalBlocker startBlocker(m_startField);
    const QSignalBlocker endBlocker(m_endField);
    for (RTimeEdit* field : { m_startField, m_endField }) {
        field->setMaximumTime(timeOf(max));
        field->setMinimumTime(timeOf(min));
    }
}

void RDoubleTimeSlider::showLeft()
{
    // Each field's range is bounded by the other side's value, so typing cannot make start and end
    // cross. Callers block the fields' signals, since both calls can change a time.
    m_endField->setMinimumTime(timeOf(m_leftValue));
    m_startField->setTime(timeOf(m_leftValue));
    m_leftHandle->setToolTip(durationToStrExt(m_leftValue, true));
}

void RDoubleTimeSlider::showRight()
{
    m_startField->setMaximumTime(timeOf(m_rightValue));
    m_endField->setTime(timeOf(m_rightValue));
    m_rightHandle->setToolTip(durationToStrExt(m_rightValue, true));
}

void RDoubleTimeSlider::setLeftVal(qint64 value)
{
    // A new left value may move the right one as well; the old right value is kept to tell whether
    // that side needs refreshing.
    const qint64 right = m_rightValue;
    const reelkit::TimeRangeValues values
        = reelkit::timeRangeWithLeft({ m_leftValue, m_rightValue }, value, m_minimum, m_maximum);
    m_leftValue = values.left;
    m_rightValue = values.right;
    // Without the blockers, setTime would report a change and slotTimeChanged would treat it as an
    // edit by the user.
    const QSignalBlocker startBlocker(m_startField);
    const QSignalBlocker endBlocker(m_endField);
    // The right side first: the start field may not go past it.
    if (m_rightValue != right)
        showRight();
    showLeft();
    updateUI();
}

void RDoubleTimeSlider::setRightVal(qint64 value)
{
    const reelkit::TimeRangeValues values
        = reelkit::timeRangeWithRight({ m_leftValue, m_rightValue }, value, m_minimum, m_maximum);
    // Only the right value is taken from the result, so unlike setLeftVal this setter leaves the
    // other side alone.
    m_rightValue = values.right;
    const QSignalBlocker startBlocker(m_startField);
    const QSignalBlocker endBlocker(m_endField);
    showRight();
    updateUI();
}

void RDoubleTimeSlider::reset()
{
    setLeftVal(m_minimum);
    setRightVal(m_maximum);
    update();
}

void RDoubleTimeSlider::setSpeed(float speed)
{
    const double s = double(speed);
    const auto min = reelkit::timeRangeAtSpeed(m_minimum, s);
    // An empty result leaves everything unchanged. The three calls below are dereferenced
    // untested, so whether a result is empty has to depend on the speed alone.
    if (!min)
        return;
    const qint64 max = *reelkit::timeRangeAtSpeed(m_maximum, s);
    // Both ends are worked out before anything is set, because setLeftVal may change m_rightValue.
    const qint64 left = *reelkit::timeRangeAtSpeed(m_leftValue, s);
    const qint64 right = *reelkit::timeRangeAtSpeed(m_rightValue, s);
    setRange(*min, max);
    setLeftVal(left);
    setRightVal(right);
}

void RDoubleTimeSlider::setEnabled(bool enabled)
{
    // A flag of its own, apart from QWidget's enabled state: the parts are disabled one by one,
    // and isEnabled() of the slider does not change. Clearing m_dragging ends a drag under way.
    m_enabled = enabled;
    if (!enabled)
        m_dragging = false;
    m_leftHandle->setEnabled(enabled);
    m_rightHandle->setEnabled(enabled);
    m_startField->setEnabled(enabled);
    m_endField->setEnabled(enabled);
    m_groove->update();
}

void RDoubleTimeSlider::updateUI()
{
    // A handle's x is its left edge, so it can travel the groove's width less one handle: 400
    // pixels in a groove of 420.
    const int span = m_groove->width() - m_rightHandle->width();
    const int y = (m_groove->height() - m_leftHandle->height()) / 2;
    const reelkit::TimeRangeHandles x = reelkit::timeRangeHandlePositions(
        { m_leftValue, m_rightValue }, m_minimum, m_maximum, span);
    m_leftHandle->move(x.left, y);
    m_rightHandle->move(x.right, y);
    update();
}

void RDoubleTimeSlider::updateGrooveWidth()
{
    // Before the field row is laid out the start field's place is not known
    // yet; show and every layout pass come back here.
    const int width = qMax(0, this->width() - 2 * m_startField->x());
    // A new fixed width asks for another layout pass, which returns here through event(). The test
    // ends that loop once the width has settled.
    if (m_groove->minimumWidth() != width || m_groove->maximumWidth() != width)
        m_groove->setFixedWidth(width);
    updateUI();
}

void RDoubleTimeSlider::dragBy(QPushButton* handle, int dx)
{
    const int w = m_leftHandle->width();
    const int span = m_groove->width() - w;
    const reelkit::TimeRangeHandles handles { m_leftHandle->x(), m_rightHandle->x() };
    if (handle == m_leftHandle) {
        const auto drag = reelkit::timeRangeDragLeft(handles, dx, w, span, m_minimum, m_maximum);
        // An empty result means there is nothing to apply, so neither the values change nor a
        // signal goes out.
        if (!drag)
            return;
        setLeftVal(drag->value);
    } else {
        const auto drag = reelkit::timeRangeDragRight(handles, dx, w, span, m_minimum, m_maximum);
        if (!drag)
            return;
        setRightVal(drag->value);
    }
    update();
    emit signalValueChange(m_leftValue, m_rightValue, false);
}

bool RDoubleTimeSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnabled())
        return QWidget::eventFilter(watched, event);
    auto* handle = watched == m_leftHandle || watched == m_rightHandle
        ? static_cast<QPushButton*>(watched)
        : nullptr;
    // A disabled button still passes its presses to the filters.
    if (handle && m_enabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_pressPos = mouse->pos();
                // Press, move and release of a drag are swallowed, so the button itself does not
                // react to them.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_dragging = false;
                // Sent on each left release over a handle, also when it was not moved.
                emit signalValueChange(m_leftValue, m_rightValue, true);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                // Positions are relative to the handle, which moves along. Pressed at 8 and now at
                // 13, dx is 5; once the handle has moved by 5, the pointer reads 8 again.
                dragBy(handle, static_cast<QMouseEvent*>(event)->pos().x() - m_pressPos.x());
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_groove) {
        // Painting on the groove is allowed here because its paint event is just being delivered.
        // The event is not swallowed and goes on to the groove.
        if (event->type() == QEvent::Paint)
            paintGroove();
        else if (event->type() == QEvent::Resize)
            updateUI();
    }
    return QWidget::eventFilter(watched, event);
}

void RDoubleTimeSlider::paintGroove()
{
    QPainter painter(m_groove);
    const int penWidth = m_groove->height() / 4;
    // The centre line of the stroke: with a height of 25 the pen is 6 wide and y is 9 + 3 = 12.
    const int y = (m_groove->height() - penWidth) / 2 + penWidth / 2;
    // 10 is half the handles' fixed width of 20, so the lines meet at the handle centres.
    const int left = m_leftHandle->x() + 10;
    const int right = m_rightHandle->x() + 10;
    QPen pen(m_enabled ? kRangeOut : QColor(Qt::gray));
    pen.setWidth(penWidth);
    painter.setPen(pen);
    painter.drawLine(10, y, left, y);
    painter.drawLine(right, y, m_groove->width() - 10, y);
    pen.setColor(m_enabled ? QColor(Qt::yellow) : QColor(Qt::gray));
    painter.setPen(pen);
    // Drawn last: the pen's square caps reach half its width past each end, and the selected part
    // covers the overlap.
    painter.drawLine(left, y, right, y);
}

void RDoubleTimeSlider::slotTimeChanged(QTime time)
{
    // The time counted from midnight, so 00:00:01.500 becomes 1500.
    const qint64 ms = QTime(0, 0).msecsTo(time);
    if (sender() == m_startField)
        setLeftVal(ms);
    else if (sender() == m_endField)
        setRightVal(ms);
    // Reports the values as the setter left them, which may differ from the time typed.
    emit signalValueChange(m_leftValue, m_rightValue, true);
    update();
}

bool RDoubleTimeSlider::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A layout pass can move the start field without resizing the slider, so the groove is
    // measured again here too.
    if (event->type() == QEvent::LayoutRequest)
        updateGrooveWidth();
    return handled;
}

void RDoubleTimeSlider::resizeEvent(QResizeEvent*)
{
    updateGrooveWidth();
}

void RDoubleTimeSlider::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateGrooveWidth();
}

void RDoubleTimeSlider::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Lets a style sheet draw its background and border on the slider, which a QWidget subclass
    // with its own paintEvent has to ask for.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
