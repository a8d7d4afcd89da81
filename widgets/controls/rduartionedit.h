#pragma once

#include "reelkit_export.h"

#include <QTimeEdit>

// A plain time field for a duration, with milliseconds ("HH:mm:ss.zzz"),
// opened at the seconds. Like every QTimeEdit it holds less than 24 hours.
class REELKIT_EXPORT RDuartionEdit : public QTimeEdit
{
    Q_OBJECT

public:
    explicit RDuartionEdit(QWidget* parent = nullptr);
};
