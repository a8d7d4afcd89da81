#include "shell/rapplication.h"

#include "foundation/rsettings.h"
#include "net/rga4tracker.h"

// The analytics tracker of the application: made on first use with the
// identity the settings hold (measurement id and API secret are deployment
// settings, client id and application name come from the settings file).
RGA4Tracker* RApplication::GA4()
{
    if (!m_ga4) {
        RSettings* settings = get_app_settings();
        m_ga4 = RGA4Tracker::getInstance(settings->get_ga4_measurement_id(),
            settings->get_ga4_api_secret(), settings->get_g4a_client_id(),
            settings->get_app_name());
    }
    return m_ga4;
}
