/*
 * Switches pages from a 1 ms timer bound to the layout, so destroying the layout cancels the
 * switch. A request for the page already shown is remembered but starts no timer.
 */
#include "widgets/rstackedlayout.h"

#include <QTimer>

RStackedLayout::RStackedLayout(QWidget* parent)
    : QStackedLayout(parent)
{ }

void RStackedLayout::setCurrentWidget(QWidget* widget)
{
    if (m_valid && m_lastRequested && m_lastRequested == widget)
        return;
    m_lastRequested = widget;
    m_valid = true;
    if (currentWidget() == widget)
        return;
    QPointer<QWidget> page(widget);
    QTimer::singleShot(1, this, [this, page] {
        if (page)
            QStackedLayout::setCurrentWidget(page);
    });
}

void RStackedLayout::invalidateCache()
{
    m_lastRequested = nullptr;
    m_valid = false;
}
