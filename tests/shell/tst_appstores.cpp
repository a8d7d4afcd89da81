/*
 * Checks what RApplication keeps for the whole process: window geometry saved under a name, the
 * settings object and the application-data config. Geometry calls are refused until get_app_data()
 * has been called, and again once cleanResource() has released the config.
 */
#include "foundation/folders.h"
#include "foundation/rappconfig.h"
#include "foundation/rsettings.h"
#include "shell/rapplication.h"

#include "apptest.h"
#include "logcapture.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <QtTest>

class TestAppStores : public QObject
{
    Q_OBJECT

private slots:
    void geometryRoundTrip();
    void servicesMadeOnceAndReleased();
};

void TestAppStores::geometryRoundTrip()
{
    auto* app = static_cast<RApplication*>(QCoreApplication::instance());
    QWidget widget;
    widget.setGeometry(40, 50, 320, 200);
    widget.show();

    {
        // An empty result alone could also mean a name that was never saved, so the log is
        // captured to show that the missing config caused it.
        LogCapture log;
        app->SaveWinSize(QStringLiteral("main"), &widget);
        QCOMPARE(app->GetWinGeoSizeData(QStringLiteral("main")), QByteArray());
        QVERIFY(log.contains(QStringLiteral("App Propery Config is Null:SaveWinSize")));
        QVERIFY(log.contains(QStringLiteral("App Propery Config is Null:GetWinGeoSize")));
    }

    QVERIFY(app->get_app_data());
    QCOMPARE(app->GetWinGeoSizeData(QStringLiteral("never_saved")), QByteArray());
    const QByteArray geometry = widget.saveGeometry();
    app->SaveWinSize(QStringLiteral("main"), &widget);
    QCOMPARE(app->GetWinGeoSizeData(QStringLiteral("main")), geometry);

    // A separate process reads the database, which shows that the geometry reached the file and
    // not just memory. The name "main" is stored as "main_data", in Base64.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
        { getAppDataFolder(QString()) + QStringLiteral("property_config.db"),
            QStringLiteral("SELECT val FROM config_table WHERE name = 'main_data';") });
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(sqlite.readAllStandardOutput().trimmed(), geometry.toBase64());
}

void TestAppStores::servicesMadeOnceAndReleased()
{
    auto* app = static_cast<RApplication*>(QCoreApplication::instance());
    RSettings* settings = app->get_app_settings();
    QVERIFY(settings);
    QCOMPARE(app->get_app_settings(), settings);
    QVERIFY(!settings->parent());
    // A QPointer turns null when its object is destroyed, so it can be tested after the release,
    // where a raw pointer would dangle.
    QPointer<RSettings> settingsGuard = settings;
    QPointer<RAppConfig> configGuard = app->get_app_data();
    QCOMPARE(app->get_app_data(), configGuard.data());

    app->cleanResource();
    // No event loop runs here, so objects released with deleteLater() would stay alive unless
    // their deferred deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(settingsGuard.isNull());
    QVERIFY(configGuard.isNull());
    // The application-data config is gone: geometry is refused again.
    QCOMPARE(app->GetWinGeoSizeData(QStringLiteral("main")), QByteArray());
}

APP_TEST_MAIN(TestAppStores)

#include "tst_appstores.moc"
