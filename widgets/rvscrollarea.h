#pragma once

#include "reelkit_export.h"

#include <QScrollArea>

// A scroll area without a horizontal scroll bar whose content is never wider
// than the area itself.
class REELKIT_EXPORT RVScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit RVScrollArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
