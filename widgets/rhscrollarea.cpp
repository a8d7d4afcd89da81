/*
 * Caps the content's height at the size each resize event brings, before the base class handles
 * it. Content set later waits for the next resize.
 */
#include "widgets/rhscrollarea.h"

#include <QResizeEvent>

RHScrollArea::RHScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RHScrollArea::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
}

void RHScrollArea::resizeEvent(QResizeEvent* event)
{
    if (QWidget* content = widget())
        content->setMaximumHeight(event->size().height());
    setAttribute(Qt::WA_StyledBackground);
    QScrollArea::resizeEvent(event);
}
