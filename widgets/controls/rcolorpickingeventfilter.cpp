/*
 * Hands mouse moves and button releases to the picker's handlers and swallows them by returning
 * true, while other events, presses among them, take their normal path.
 */
#include "widgets/controls/rcolorpickingeventfilter.h"

#include "widgets/controls/rscreencolorpicker.h"

#include <QEvent>
#include <QMouseEvent>

RColorPickingEventFilter::RColorPickingEventFilter(RScreenColorPicker* picker, QObject* parent)
    : QObject(parent)
    , m_picker(picker)
{ }

bool RColorPickingEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The type tested by the switch is what makes the cast to QMouseEvent valid.
        m_picker->pickingRelease(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        m_picker->pickingMove(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
