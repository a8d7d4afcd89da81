#pragma once

#include <QBoxLayout>

namespace reelkit {

// Adds stretch, the item, stretch to a box layout.
void addBetweenStretches(QBoxLayout* box, QLayout* layout);
void addBetweenStretches(QBoxLayout* box, QWidget* widget);

// A box without margins or spacing that runs across `box`, holding the
// widget or layout between stretches: the item centred in that direction.
QBoxLayout* crossCentered(const QBoxLayout* box, QLayout* layout);
QBoxLayout* crossCentered(const QBoxLayout* box, QWidget* widget);

} // namespace reelkit
