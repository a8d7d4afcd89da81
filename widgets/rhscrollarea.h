#pragma once

#include "reelkit_export.h"

#include <QScrollArea>

// A scroll area without a vertical scroll bar whose content is never higher
// than the area itself.
class REELKIT_EXPORT RHScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit RHScrollArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
