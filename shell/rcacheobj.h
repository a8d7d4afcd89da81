#pragma once

#include "reelkit_export.h"

#include <QObject>

// One entry of the application object's cache: owns a raw heap block (from
// the global operator new, needing no destructor) and frees it on deletion.
class REELKIT_EXPORT RCacheObj : public QObject
{
    Q_OBJECT

public:
    RCacheObj();
    ~RCacheObj() override;

    void* data = nullptr;
};
