#include "shell/rapplication.h"

#include "foundation/formatting.h"
#include "foundation/randomids.h"
#include "foundation/rsettings.h"
#include "net/rga4tracker.h"
#include "shell/crashreporter_p.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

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
        // From now on a crash can queue its events.
        reelkit::setCrashTracker(m_ga4);
    }
    return m_ga4;
}

// The tracker only queues: nothing here waits for the network.
void RApplication::traceApp()
{
    qInfo() << "Product Version:" << QSysInfo::productType() << QSysInfo::productVersion();
    qInfo() << "DocPath:" << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            << "AppData:" << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qInfo() << "Max Thread Count:" << QThread::idealThreadCount();
    qInfo() << "Local Lang:" << QLocale().language();

    RGA4Tracker* tracker = GA4();
    RSettings* settings = get_app_settings();
    const QString version = getVer();
    const QString firstRunFile = QStringLiteral("first.txt");
    if (get_config_file_content(firstRunFile).isEmpty()) {
        qInfo() << "First Run";
        if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/opengl32.dll")))
            tracker->sendEventTrackerEx(
                QStringLiteral("OpenGlDll"), version, QSysInfo::productVersion());
        set_config_file(firstRunFile, NewID(QStringLiteral("harbor")));

        tracker->sendEventTrackerEx(QStringLiteral("NewUser"), version, settings->get_app_id());
        tracker->sendEventTrackerEx(QStringLiteral("Version"), version, QString());
        QString language = settings->get_lang(false).toLower();
        language.remove(QStringLiteral(".qm"));
        tracker->sendEventTrackerEx(QStringLiteral("Language"), language, version);
        const QSize screen = get_resolution();
        tracker->sendEventTrackerEx(QStringLiteral("Resolution"),
            QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
            QString::number(DPIRatio(), 'g', 6));
        tracker->sendEventTrackerEx(QStringLiteral("OS"),
            QSysInfo::productType() + QStringLiteral(" (") + QSysInfo::productVersion()
                + QLatin1Char(')'),
            QString());
    }
    tracker->sendEventTrackerEx(QStringLiteral("Active"), version, QString());
}
