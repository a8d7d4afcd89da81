/*
 * Centres a widget or layout by putting it between two equal stretches, either along a given box
 * or in a new box running across it. The new box has no parent, so the caller has to add it to a
 * layout or delete it.
 */
#include "widgets/boxcentering_p.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace reelkit {

namespace {

QBoxLayout* crossBox(const QBoxLayout* box)
{
    // Right to left counts as horizontal too; both vertical directions get a horizontal cross box.
    const bool horizontal = box->direction() == QBoxLayout::LeftToRight
        || box->direction() == QBoxLayout::RightToLeft;
    QBoxLayout* cross = horizontal ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                   : static_cast<QBoxLayout*>(new QHBoxLayout);
    cross->setContentsMargins(0, 0, 0, 0);
    cross->setSpacing(0);
    return cross;
}

} // namespace

void addBetweenStretches(QBoxLayout* box, QLayout* layout)
{
    box->addStretch();
    box->addLayout(layout);
    box->addStretch();
}

void addBetweenStretches(QBoxLayout* box, QWidget* widget)
{
    box->addStretch();
    box->addWidget(widget);
    box->addStretch();
}

QBoxLayout* crossCentered(const QBoxLayout* box, QLayout* layout)
{
    QBoxLayout* cross = crossBox(box);
    addBetweenStretches(cross, layout);
    return cross;
}

QBoxLayout* crossCentered(const QBoxLayout* box, QWidget* widget)
{
    QBoxLayout* cross = crossBox(box);
    addBetweenStretches(cross, widget);
    return cross;
}

} // namespace reelkit
