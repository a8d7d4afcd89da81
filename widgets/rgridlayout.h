#pragma once

#include "reelkit_export.h"

#include <QGridLayout>

// A QGridLayout without margins or spacing.
class REELKIT_EXPORT RGridLayout : public QGridLayout
{
    Q_OBJECT

public:
    explicit RGridLayout(QWidget* parent = nullptr);

    void invalidateCache();

private:
    bool m_cacheValid = false;
};
