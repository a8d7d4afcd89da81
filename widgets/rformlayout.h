#pragma once

#include "reelkit_export.h"

#include <QFormLayout>

// A QFormLayout without margins, its spacings 5 scaled by DPIRatio().
class REELKIT_EXPORT RFormLayout : public QFormLayout
{
    Q_OBJECT

public:
    explicit RFormLayout(QWidget* parent = nullptr);

    void invalidateCache();

private:
    bool m_cacheValid = false;
};
