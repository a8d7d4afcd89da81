#include "foundation/appdataprovider_p.h"

#include "foundation/rappconfig.h"

namespace reelkit {

namespace {

// Set and read on the GUI thread, where the application object and the
// dialogs live.
std::function<RAppConfig*()>& provider()
{
    static std::function<RAppConfig*()> registered;
    return registered;
}

} // namespace

void setAppDataProvider(std::function<RAppConfig*()> newProvider)
{
    provider() = std::move(newProvider);
}

RAppConfig* appDataConfig()
{
    return provider() ? provider()() : nullptr;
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
