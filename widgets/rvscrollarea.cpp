/*
 * Caps the content's width at the size each resize event brings, before the base class handles it.
 * Content set later waits for the next resize.
 */
#include "widgets/rvscrollarea.h"

#include <QResizeEvent>

RVScrollArea::RVScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RVScrollArea::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
}

void RVScrollArea::resizeEvent(QResizeEvent* event)
{
    if (QWidget* content = widget())
        content->setMaximumWidth(event->size().width());
    setAttribute(Qt::WA_StyledBackground);
    QScrollArea::resizeEvent(event);
}
