/*
 * Makes the settings, data config and event hub on demand, and keeps window geometries in the data
 * config. The getters create what is missing, while the two geometry methods only use a config
 * that get_app_data has already made. releaseServices schedules the deletions and clears the
 * pointers, so a getter called after it would build a new object.
 */
#include "shell/rapplication.h"

#include "foundation/imageutils.h"
#include "foundation/rappconfig.h"
#include "foundation/rsettings.h"
#include "foundation/sysinfo.h"
#include "shell/rappevent.h"

#include <QDebug>
#include <QIcon>
#include <QWidget>

// Accessors of the application-wide services. Each service is made on first
// use, belongs to the GUI thread and is released by cleanResource().

RSettings* RApplication::get_app_settings()
{
    if (!m_settings) {
        m_settings = new RSettings;
        m_settings->loadConfig(QString());
    }
    return m_settings;
}

RAppConfig* RApplication::get_app_data()
{
    if (!m_appData)
        m_appData = new RAppConfig(QStringLiteral("property_config.db"));
    return m_appData;
}

RAppEvent* RApplication::get_app_event()
{
    if (!m_appEvent)
        m_appEvent = new RAppEvent;
    return m_appEvent;
}

void RApplication::SaveWinSize(const QString& name, QWidget* widget)
{
    if (name.isEmpty() || !widget)
        return;
    // Only a config that already exists is used: saving a geometry is no
    // reason to make one.
    if (!m_appData) {
        qWarning() << "App Propery Config is Null:SaveWinSize";
        return;
    }
    // Geometry is binary and the config holds text, hence Base64. The name "main" is stored under
    // "main_data", the key GetWinGeoSizeData reads.
    m_appData->config_set_string(
        name + QStringLiteral("_data"), QString::fromLatin1(widget->saveGeometry().toBase64()));
}

QByteArray RApplication::GetWinGeoSizeData(const QString& name) const
{
    if (name.isEmpty())
        return QByteArray();
    if (!m_appData) {
        qWarning() << "App Propery Config is Null:GetWinGeoSize";
        return QByteArray();
    }
    const QString text = m_appData->config_get_string(name + QStringLiteral("_data"), QString());
    return text.isEmpty() ? QByteArray() : QByteArray::fromBase64(text.toUtf8());
}

void RApplication::releaseServices()
{
    // Deletion waits for the deferred-delete events, which cleanResource sends at its end because
    // the event loop is no longer running.
    if (m_appData)
        m_appData->deleteLater();
    if (m_settings)
        m_settings->deleteLater();
    if (m_appEvent) {
        // Cuts the hub's outgoing connections first, so host slots are not called by its signals,
        // including destroyed, on the way out.
        m_appEvent->disconnect();
        m_appEvent->deleteLater();
        m_appEvent = nullptr;
    }
    m_appData = nullptr;
    m_settings = nullptr;
}

void RApplication::loadGraphicCardList()
{
    graphic_card_list = getGraphicCardInfo();
}

void RApplication::setAppIcon(const QString& file)
{
    setWindowIcon(QIcon(scale_image(file, QSize(64, 64))));
}
