#pragma once

#include <QString>

class RAppTheme;

namespace reelkit {

// How the arrows of a themed field react besides their own image.
enum class SpinArrowRule
{
    // The spin boxes: the arrows take their hover images.
    HoverImage,
    // The time and date editors: a disabled arrow is drawn at half opacity.
    DisabledOpacity,
};

// The themed style sheet of a numeric or time field, written for one
// selector ("QSpinBox", "QDoubleSpinBox", "QTimeEdit", "QDateTimeEdit"):
// field, hover, focus and disabled looks, and the up and down buttons and
// arrows, coloured from the theme's current colours.
QString spinBoxStyleSheet(const QString& selector, SpinArrowRule arrows, const RAppTheme* theme);

} // namespace reelkit
