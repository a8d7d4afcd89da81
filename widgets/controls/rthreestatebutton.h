#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

// A light button that can show a selected state: a centred label on a
// rounded background that follows the mouse (normal, hover, selected) in the
// theme's colours, taken when the button is made. Clicks come through
// RWidget::clicked().
class REELKIT_EXPORT RThreeStateButton : public RWidget
{
    Q_OBJECT

public:
    explicit RThreeStateButton(const QString& text, QWidget* parent = nullptr);

    // Rounds only the top corners: r, r, 0, 0 (top-left, top-right,
    // bottom-right, bottom-left).
    void setTopCornerRadius(int r);
};
