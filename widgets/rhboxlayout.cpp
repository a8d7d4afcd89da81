/*
 * Centres items between two equal stretches. The two-way helpers first wrap the item in a vertical
 * box and then pass that box to add_layout_center(), which centres it along the row.
 */
#include "widgets/rhboxlayout.h"

#include <QVBoxLayout>

namespace {

// Made without a parent; addLayout() in add_layout_center() takes it over.
QVBoxLayout* crossBox()
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

} // namespace

RHBoxLayout::RHBoxLayout(QWidget* parent)
    : QHBoxLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setSpacing(0);
}

void RHBoxLayout::add_layout_center(QLayout* layout)
{
    addStretch();
    addLayout(layout);
    addStretch();
}

void RHBoxLayout::add_widget_center(QWidget* widget)
{
    addStretch();
    addWidget(widget);
    addStretch();
}

void RHBoxLayout::add_layout_center_vh(QLayout* layout)
{
    auto* box = crossBox();
    box->addStretch();
    box->addLayout(layout);
    box->addStretch();
    add_layout_center(box);
}

void RHBoxLayout::add_widget_center_vh(QWidget* widget)
{
    auto* box = crossBox();
    box->addStretch();
    box->addWidget(widget);
    box->addStretch();
    add_layout_center(box);
}
