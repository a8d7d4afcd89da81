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
class QTranslator;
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
    // Installs the crash filter (CrashReportFilter when full, else
    // CrashDumpFilter; crashfilters.h) until cleanResource(), and logs a
    // description of the machine. Call it after setup_log: the report goes
    // to the log.
    void setupExceptionHandle(bool full);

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

    // Command line: parsed once, at construction. An argument holding "="
    // gives a key (before the first "=") and a value, both trimmed; one that
    // begins with "--" is key and value; others stay in the raw list only.
    QStringList getArguments();
    int para_count();
    QStringList parameters() const;
    QString get_parameter(const QString& key);
    bool has_parameter(const QString& key);
    // Handles the start-up switches; false when the host must not start
    // normally. "--language" (an installer's request) stores the language;
    // its name is the word after the switch only when the switch is the first
    // argument ("prog --language German"), so an installer passes it first.
    // "--crash" builds the sheets and reports the crash; "--fix-appdata"
    // starts normally even then.
    bool check_parameter();
    // Starts a new instance of this executable with the arguments and leaves
    // the event loop with -110, leaving "ExitCode_-110" on the clipboard and
    // "ExitCode" = -110 in the application-data config. It ends the loop that
    // is running, so call it from inside exec() (QCoreApplication::exit does
    // nothing before the loop starts).
    void restart(const QStringList& args);
    // restart() with the current arguments less the program path.
    void restart();
    // Runs the program and calls onFinished (when set) once it has ended or
    // failed to start; a program that cannot start calls it before runExe
    // returns. The exit code is not passed on.
    void runExe(const QString& program, const QStringList& args, std::function<void()> onFinished);

    // Languages and style sheets
    // Installs the translator of the language file (empty: the stored
    // language) from ":/resource/lang/", falling back to "en.qm". The
    // library keeps one translator of its own: the previous one is removed,
    // so texts the new language lacks show their source text. A host's own
    // translators are left alone.
    void setupLanguage(const QString& lang);
    // The language file of an installer's language name ("German": de.qm);
    // "en.qm" for any other name.
    QString get_setup_lang(const QString& installerName);
    // Applies the sheets, in order, after a font rule, with their
    // placeholders filled from the theme and the UI scale. Only
    // " %menu_item_height" with its leading blank is a placeholder: a sheet
    // writing ":%menu_item_height" no longer parses and Qt drops the whole
    // application sheet. Call again after a theme switch.
    void setMainQss(const QStringList& files);
    // Writes the executable's path into the data folder ("app_path.txt").
    void writeAppPath();

    // Start-up analytics and CPU-usage reports
    // Logs facts about the machine and queues the start-up events: the
    // first-run set while "first.txt" is empty, then "Active". Never waits.
    void traceApp();
    // Emits signal_cpu_useage every `seconds` (2 when 0 or less). A second
    // call replaces the running report.
    void startCPUUsage(int seconds);
    void stopCPUUsage();

    virtual RSettings* get_app_settings();
    virtual RAppConfig* get_app_data();
    virtual RAppEvent* get_app_event();
    virtual void setup_log(const QString& name);
    // The stored language file, "zh-cn.qm" and "zh-tw.qm" in their resource
    // spelling; "en.qm" when none is stored.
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
    // Reports a program restarted after a crash.
    void slotCrashed();

protected:
    // The host's main window: deleted when it closes, and its end ends the
    // event loop (QCoreApplication::quit). Null only clears it.
    void setMainWindow(RBaseMainWnd* window);

private:
    friend class RBaseMainWnd;

    void get_command_para(const QStringList& args);
    // Makes the translator the library's one installed translator (the
    // previous one removed and deleted).
    void replaceTranslator(QTranslator* translator);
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
    // Guarded: the window deletes itself when it closes.
    QPointer<RBaseMainWnd> m_mainWindow;
    QTimer* m_cpuTimer = nullptr;
    // The one translator the library has installed.
    QTranslator* m_translator = nullptr;
    QString m_projectDbName;
    bool m_cacheBusy = false; // the cache itself is deleting entries
};
