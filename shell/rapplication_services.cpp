#include "shell/rapplication.h"

// Accessors of the application-wide services. Each service is made on first
// use; until its class exists in the library the accessor answers null.

RSettings* RApplication::get_app_settings()
{
    return m_settings;
}

RAppConfig* RApplication::get_app_data()
{
    return m_appData;
}

QString RApplication::get_lang_setting()
{
    return QStringLiteral("en.qm");
}
