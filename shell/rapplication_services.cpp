#include "shell/rapplication.h"

#include "shell/rappevent.h"

// Accessors of the application-wide services. Each service is made on first
// use, belongs to the GUI thread and is released by cleanResource().

RSettings* RApplication::get_app_settings()
{
    return m_settings;
}

RAppConfig* RApplication::get_app_data()
{
    return m_appData;
}

RAppEvent* RApplication::get_app_event()
{
    if (!m_appEvent)
        m_appEvent = new RAppEvent;
    return m_appEvent;
}

QString RApplication::get_lang_setting()
{
    return QStringLiteral("en.qm");
}

void RApplication::releaseServices()
{
    if (m_appEvent) {
        m_appEvent->disconnect();
        m_appEvent->deleteLater();
        m_appEvent = nullptr;
    }
}
