#include "widgets/appdatalink_p.h"

#include "foundation/rappconfig.h"
#include "shell/rapplication.h"

#include <QCoreApplication>

namespace reelkit {

RAppConfig* appDataConfig()
{
    // The application object may be a plain QApplication (or none at all);
    // only an RApplication has a config store, possibly the host's own.
    auto* application = qobject_cast<RApplication*>(QCoreApplication::instance());
    return application ? application->get_app_data() : nullptr;
}

QString appDataString(const QString& key, const QString& def)
{
    if (RAppConfig* config = appDataConfig())
        return config->config_get_string(key, def);
    return def;
}

void setAppDataString(const QString& key, const QString& value)
{
    if (RAppConfig* config = appDataConfig())
        config->config_set_string(key, value);
}

} // namespace reelkit
