#pragma once

#include "reelkit_export.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <functional>

// The user's settings of one application: the INI file "config_new.ini" in
// the data folder (in its sub-folder named by "app_id.ini" of the
// application folder, when that file exists), seeded once from the
// application folder. The whole file is held in memory; every save rewrites
// it from memory, so keys another program added since the load are dropped.
//
// Keys share one namespace; the INI section a key came from is kept only to
// write it back there, and a key without one goes to [save]. Keys of the
// unnamed top-level section are not read.
//
// One internal lock guards the maps, the caches and the saves, so the object
// may be used from any thread.
class REELKIT_EXPORT RSettings : public QObject
{
    Q_OBJECT

public:
    // Called with the new language file name when set_lang changes it; the
    // application object registers its language set-up here.
    using LanguageHook = std::function<void(const QString&)>;

    explicit RSettings(QObject* parent = nullptr);
    ~RSettings() override;

    // Reads the settings file; a non-empty file replaces the remembered path
    // first (it is used while it exists).
    virtual void loadConfig(const QString& file);
    // Rewrites the settings file from memory, giving it a user id first when
    // there is none.
    virtual void saveConfig();
    virtual QString get_app_name();

    QString get_value(const QString& key, const QString& def);
    // Text that is not a number gives 0.
    int get_int(const QString& key, int def);
    float get_float(const QString& key, float def);
    // True for "1" and for "true" in any case.
    bool get_bool(const QString& key, bool def);

    // Each saver writes the file at once when save is true; otherwise the
    // change waits in memory for the next save.
    void save_value(const QString& key, const QString& value, bool save = true);
    void save_value(
        const QString& key, const QString& value, const QString& group, bool save = true);
    // A literal group would silently pick the bool overload.
    void save_value(const QString& key, const QString& value, const char* group) = delete;
    void save_int(const QString& key, int value, bool save = true);
    void save_float(const QString& key, float value, bool save = true);
    void save_bool(const QString& key, bool value, bool save = true);

    QString get_app_id();
    QString get_user_id();
    QString get_g4a_client_id();
    QString get_ga4_measurement_id();
    QString get_ga4_api_secret();
    QString get_ga_tracker();

    // The language file name ("en.qm" by default); the shared language file
    // of the "configs" folder wins over the INI key.
    QString get_lang(bool reload = false);
    // Stores a new language (shared file and INI) and applies it.
    void set_lang(const QString& lang);
    // The locale name of the chosen language (de-DE, ga-IE, ...), or the
    // system language's English name for one not in the table.
    QString get_local_language();

    // The cache folder, created, with one trailing separator.
    QString get_cache_folder();
    // Refused (and logged) when empty, missing or unchanged.
    void set_cache_folder(const QString& folder);
    // A sub-folder of the cache folder, created, with a trailing separator.
    QString get_cache_subdir(const QString& name);
    QString get_project_folder();
    void set_project_folder(const QString& folder);

    // For the library's application object (and the tests): not part of the
    // exported interface of a library built without its tests.
    REELKIT_AUTOTEST_EXPORT static void setLanguageHook(LanguageHook hook);

private:
    QString getConfigFile();
    QString folderSetting(QString& cache, const QString& key, const QString& defaultName,
        void (RSettings::*store)(const QString&));
    void setFolderSetting(
        QString& cache, const QString& key, const QString& folder, const char* byPassLine);

    QMap<QString, QString> m_values;
    QString m_lang;
    QString m_settingsFile;
    QString m_userId;
    QString m_appId;
    QString m_appName;
    QString m_gaTrackerId;
    QString m_cacheFolder;
    QString m_projectFolder;
    QString m_g4aClientId;
    QString m_cacheFolderName;
    QMap<QString, QString> m_groups;
    QRecursiveMutex m_mutex;
};

// The text of a small file in the data folder's "configs" sub-folder; empty
// when it cannot be read.
REELKIT_EXPORT QString get_config_file_content(const QString& name);
// Writes a small file in the data folder's "configs" sub-folder.
REELKIT_EXPORT void set_config_file(const QString& name, const QString& content);
