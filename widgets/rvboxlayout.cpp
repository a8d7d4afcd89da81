/*
 * Centres items along the column by placing them between stretches. The two-way helpers pass the
 * item through crossCentered() first and then add the resulting layout with add_layout_center(),
 * like any other layout.
 */
#include "widgets/rvboxlayout.h"

#include "widgets/boxcentering_p.h"

RVBoxLayout::RVBoxLayout(QWidget* parent)
    : QVBoxLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setSpacing(0);
}

void RVBoxLayout::add_layout_center(QLayout* layout)
{
    reelkit::addBetweenStretches(this, layout);
}

void RVBoxLayout::add_widget_center(QWidget* widget)
{
    reelkit::addBetweenStretches(this, widget);
}

void RVBoxLayout::add_layout_center_vh(QLayout* layout)
{
    add_layout_center(reelkit::crossCentered(this, layout));
}

void RVBoxLayout::add_widget_center_vh(QWidget* widget)
{
    add_layout_center(reelkit::crossCentered(this, widget));
}
