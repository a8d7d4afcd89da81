/*
 * Paints the owner's border from a child widget by handing its own painter to the owner's
 * drawTopBorder(). The border is measured from the owner's rectangle, so the overlay must keep the
 * owner's size and position at 0,0.
 */
#include "widgets/rborderoverlay_p.h"
#include "widgets/rwidget.h"

#include <QPainter>

RBorderOverlay::RBorderOverlay(RWidget* owner)
    : QWidget(owner)
    , m_owner(owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent;"));
    setFocusPolicy(Qt::NoFocus);
}

void RBorderOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_owner->drawTopBorder(painter);
}
