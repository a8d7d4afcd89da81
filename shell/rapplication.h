#pragma once

#include "reelkit_export.h"

#include <QApplication>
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
    // The analytics tracker, made on first use from the settings' identity.
    RGA4Tracker* GA4();
    // The project database ("project_new.db", "project_recorder.db" with
    // --record), made when there is none. Not to be called once shut-down
    // has begun: it would make a new one.
    RProjectDB* ProjectDB();

    // The data stored under the key (marked most recently used), or null.
    // GUI thread only.
    void* get_cache(const QString& key);
    // Stores a raw heap block (global operator new, no destructor needed)
    // under the key; the cache owns it from then on. From another thread the
    // insertion is carried out later in the application object's thread.
    Q_INVOKABLE void insert_cache(const QString& key, void* data);

    // Replaces graphic_card_list with the machine's graphics adapters.
    void loadGraphicCardList();
    // Stores a widget's geometry in the application-data config, when that
    // config has been made.
    void SaveWinSize(const QString& name, QWidget* widget);
    // The geometry stored under the name, or an empty array.
    QByteArray GetWinGeoSizeData(const QString& name) const;
    // The application's window icon, from an image file scaled to 64 x 64.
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

private:
    void get_command_para(const QStringList& args);
    void cleanProjectInfo();
    // Releases the application-wide services made on first use.
    void releaseServices();
    // Empties the object cache, freeing every entry's block.
    void clearCache();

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
    bool m_cacheBusy = false; // the cache itself is deleting entries
};
