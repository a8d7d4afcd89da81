#pragma once

#include "reelkit_export.h"

#include <QApplication>
#include <QByteArray>
#include <QCache>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class QWidget;
class RAppConfig;
class RAppEvent;
class RBaseMainWnd;
class RCacheObj;
class RGA4Tracker;
class RProject;
class RProjectDB;
class RRecentProject;
class RSettings;

using VoidFunc = std::function<void()>;
Q_DECLARE_METATYPE(VoidFunc)

// Qt set-up that must precede the application object.
REELKIT_EXPORT void PrepareApp();
// Releases what PrepareApp loaded, after the application object is gone.
REELKIT_EXPORT void ExitApp();

// The library's application object. It drives start-up and shut-down in the
// order the host follows, keeps the parsed command line and owns the
// application-wide services, each made on first use and released by
// cleanResource() (not by the destructor).
class REELKIT_EXPORT RApplication : public QApplication
{
    Q_OBJECT

public:
    RApplication(int argc, char** argv);
    ~RApplication() override;

    void setApplicationName(const QString& name);
    void loadLibary();
    void createAppFolder();
    void set_log_folder(const QString& name);

    RBaseMainWnd* get_main_window() const;
    RGA4Tracker* GA4();
    RProjectDB* ProjectDB();

    void* get_cache(const QString& key);
    Q_INVOKABLE void insert_cache(const QString& key, void* data);

    void loadGraphicCardList();
    void SaveWinSize(const QString& name, QWidget* widget);
    QByteArray GetWinGeoSizeData(const QString& name) const;
    void setAppIcon(const QString& file);

    bool checkOpenglVer();
    int testXXX();

    // Command line
    QStringList getArguments();
    int para_count();
    QStringList parameters() const;
    QString get_parameter(const QString& key);
    bool has_parameter(const QString& key);

    virtual RSettings* get_app_settings();
    virtual RAppConfig* get_app_data();
    virtual RAppEvent* get_app_event();
    virtual void setup_log(const QString& name);
    virtual QString get_lang_setting();
    virtual void loadResource();
    virtual void cleanResource();
    virtual void register_hotkey();
    virtual void start();
    virtual void quit();

    QList<RProject*> project_list;
    QList<RRecentProject*> recent_project_list;
    bool project_changed = false;
    QStringList graphic_card_list;

signals:
    void signal_cpu_useage(float usage, float freeMemeoy);

public slots:
    void Exec(VoidFunc func);

protected:
    void setMainWindow(RBaseMainWnd* window);

private:
    void get_command_para(const QStringList& args);
    void cleanProjectInfo();
    // Schedules the settings and the application-data config for deletion.
    void releaseStores();

    QMap<QString, QString> m_parameters;
    QString m_logName;
    QString m_appName;
    QCache<QString, RCacheObj> m_cache;
    QPointer<RProjectDB> m_projectDB;
    QStringList m_arguments;
    RSettings* m_settings = nullptr;
    RAppConfig* m_appData = nullptr;
    RGA4Tracker* m_ga4 = nullptr;
    RAppEvent* m_appEvent = nullptr;
    RBaseMainWnd* m_mainWindow = nullptr;
    QTimer* m_cpuTimer = nullptr;
    QString m_projectDbName;
};
