/*
 * Sets zero margins and one spacing for both directions; the scaled value is truncated, so a ratio
 * of 1.5 gives 7.
 */
#include "widgets/rformlayout.h"

#include "widgets/uiscale.h"

RFormLayout::RFormLayout(QWidget* parent)
    : QFormLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    const int spacing = int(5 * DPIRatio());
    setSpacing(spacing);
    setHorizontalSpacing(spacing);
}

void RFormLayout::invalidateCache()
{
    m_cacheValid = false;
}
