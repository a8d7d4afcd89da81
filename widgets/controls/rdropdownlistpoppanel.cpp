/*
 * Wraps a given widget in a frameless popup without margins and tracks in one flag, set on show
 * and cleared on close, whether it is up.
 */
#include "widgets/controls/rdropdownlistpoppanel.h"

#include <QHBoxLayout>

RDropDownListPopPanel::RDropDownListPopPanel(QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setMargin(0);
    m_layout->setSpacing(0);
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
}

void RDropDownListPopPanel::setDropDownPanel(QWidget* widget)
{
    if (widget)
        m_layout->addWidget(widget);
}

bool RDropDownListPopPanel::isShowing() const
{
    return m_showing;
}

void RDropDownListPopPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_showing = true;
}

void RDropDownListPopPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    m_showing = false;
}
