#pragma once

#include "reelkit_export.h"

#include <QHBoxLayout>

// A QHBoxLayout without margins or spacing, with centring helpers.
class REELKIT_EXPORT RHBoxLayout : public QHBoxLayout
{
    Q_OBJECT

public:
    explicit RHBoxLayout(QWidget* parent = nullptr);

    // Stretch, the item, stretch.
    void add_layout_center(QLayout* layout);
    void add_widget_center(QWidget* widget);
    // The item centred both ways: a box of the other direction holds
    // stretch, item, stretch, and this layout holds stretch, box, stretch.
    void add_layout_center_vh(QLayout* layout);
    void add_widget_center_vh(QWidget* widget);
};
