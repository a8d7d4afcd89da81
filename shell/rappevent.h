#pragma once

#include "reelkit_export.h"

#include <QObject>

// An application-wide object offered to hosts as a shared hub for their own
// signals; the library itself connects nothing to it.
class REELKIT_EXPORT RAppEvent : public QObject
{
    Q_OBJECT

public:
    explicit RAppEvent(QObject* parent = nullptr);
};
