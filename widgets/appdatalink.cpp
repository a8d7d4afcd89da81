#include "widgets/appdatalink_p.h"

#include "shell/rapplication.h"

#if __has_include("foundation/rappconfig.h")
#include "foundation/rappconfig.h"
#define REELKIT_HAVE_APP_CONFIG 1
#endif

#include <QCoreApplication>

namespace reelkit {

RAppConfig* appDataConfig()
{
    auto* application = qobject_cast<RApplication*>(QCoreApplication::instance());
    return application ? application->get_app_data() : nullptr;
}

QString appDataString(const QString& key, const QString& def)
{
#ifdef REELKIT_HAVE_APP_CONFIG
    if (RAppConfig* config = appDataConfig())
        return config->config_get_string(key, def);
#else
    Q_UNUSED(key)
#endif
    return def;
}

void setAppDataString(const QString& key, const QString& value)
{
#ifdef REELKIT_HAVE_APP_CONFIG
    if (RAppConfig* config = appDataConfig())
        config->config_set_string(key, value);
#else
    Q_UNUSED(key)
    Q_UNUSED(value)
#endif
}

} // namespace reelkit
