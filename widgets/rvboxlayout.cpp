#include "widgets/rvboxlayout.h"

#include <QHBoxLayout>

namespace {

QHBoxLayout* crossBox()
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

} // namespace

RVBoxLayout::RVBoxLayout(QWidget* parent)
    : QVBoxLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setSpacing(0);
}

void RVBoxLayout::add_layout_center(QLayout* layout)
{
    addStretch();
    addLayout(layout);
    addStretch();
}

void RVBoxLayout::add_widget_center(QWidget* widget)
{
    addStretch();
    addWidget(widget);
    addStretch();
}

void RVBoxLayout::add_layout_center_vh(QLayout* layout)
{
    auto* box = crossBox();
    box->addStretch();
    box->addLayout(layout);
    box->addStretch();
    add_layout_center(box);
}

void RVBoxLayout::add_widget_center_vh(QWidget* widget)
{
    auto* box = crossBox();
    box->addStretch();
    box->addWidget(widget);
    box->addStretch();
    add_layout_center(box);
}
