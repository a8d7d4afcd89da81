/*
 * Clears the margins and spacing that Qt would otherwise take from the style.
 */
#include "widgets/rgridlayout.h"

RGridLayout::RGridLayout(QWidget* parent)
    : QGridLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setSpacing(0);
}

void RGridLayout::invalidateCache()
{
    m_cacheValid = false;
}
