#pragma once

#include "media/rbaselistviewitempanel.h"
#include "reelkit_export.h"

// The stock item panel: the thumbnail above the title, both shown.
class REELKIT_EXPORT RCommonListViewItemPanel : public RBaseListViewItemPanel
{
    Q_OBJECT

public:
    RCommonListViewItemPanel(int width, int height, QWidget* parent = nullptr);
    ~RCommonListViewItemPanel() override;

    void setItemData(RData* data) override;
    // Ignores its argument: the arrow cursor while the item is ready, else
    // the hand cursor.
    void setIsReady(bool ready) override;
};
