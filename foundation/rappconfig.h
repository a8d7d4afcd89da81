#pragma once

#include "reelkit_export.h"

#include "foundation/config.h"

// The application-data config: window geometry, the file dialogs' last
// folders and similar small state, in "property_config.db".
class REELKIT_EXPORT RAppConfig : public Config
{
    Q_OBJECT

public:
    explicit RAppConfig(const QString& file = QStringLiteral("property_config.db"));
};
