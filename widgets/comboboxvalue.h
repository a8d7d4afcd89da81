#pragma once

#include "reelkit_export.h"

#include <QVariant>

class QComboBox;

// The current item's Qt::UserRole data; an invalid QVariant when no item is
// current (or there is no box).
REELKIT_EXPORT QVariant getItemVal(const QComboBox* box);
