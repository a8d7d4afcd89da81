#pragma once

#include "reelkit_export.h"

#include <QCheckBox>

// The kit's check box: a QCheckBox under a class name of the library's own,
// for style sheets to select on. It adds no behaviour.
class REELKIT_EXPORT RCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit RCheckBox(const QString& text, QWidget* parent = nullptr);
};
