/*
 * Keeps settings as text in two maps, m_values from key to text and m_groups from key to ini
 * section, and moves them between memory and one ini file. loadConfig() fills the maps and has to
 * run before the first save, because saveConfig() clears the file and writes back only what the
 * maps hold. The typed getters and setters convert to and from that text, while ids, language and
 * folders are also cached in members of their own. Methods call one another while holding m_mutex,
 * so that mutex has to be recursive.
 */
#include "foundation/rsettings.h"

#include "foundation/folders.h"
#include "foundation/formatting.h"
#include "foundation/randomids.h"
#include "foundation/settingsfolders_p.h"
#include "foundation/sysinfo.h"
#include "foundation/textfiles.h"
#include "platform/fileattributes.h"

#include "reelkit_settings_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace folders = reelkit::settingsfolders;

namespace {

// Guards the language hook, which is shared by all RSettings objects and so is not covered by
// their own m_mutex.
QMutex g_hookMutex;

// The hook lives in a function-local static, so it is constructed on first use whatever the order
// of static initialisation. Touch the returned reference only under g_hookMutex.
RSettings::LanguageHook& languageHook()
{
    static RSettings::LanguageHook hook;
    return hook;
}

// QSettings reads an unquoted comma as a list; its items joined again give
// the text that was written.
QString settingText(const QVariant& value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString floatSettingText(float value)
{
    // Precision -1 means the default of six significant digits: 0.1f, widened to double, is
    // written as "0.1" and not with its binary rounding error.
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

// Pairs a language file's name without ".qm" with its locale tag.
struct LocaleRow
{
    const char* key;
    const char* locale;
};

constexpr LocaleRow kLocales[] = {
    { "en", "en-US" },
    { "de", "de-DE" },
    { "fr", "fr-FR" },
    { "it", "it-IT" },
    { "es", "es-ES" },
    { "ja", "ja-JP" },
    { "ko", "ko-KR" },
    { "pt", "pt-PT" },
    { "ru", "ru-RU" },
    { "nl", "nl-NL" },
    { "pl", "pl-PL" },
    { "he", "he-IL" },
    { "fi", "fi-FI" },
    { "da", "da-DK" },
    { "ga", "ga-IE" },
    { "zh-CN", "zh-CN" },
    { "zh-TW", "zh-TW" },
};

} // namespace

RSettings::RSettings(QObject* parent)
    : QObject(parent)
    , m_cacheFolderName(QStringLiteral("ReelCache"))
{ }

RSettings::~RSettings() = default;

// Replaces the previous hook; an empty function turns the call in set_lang() off.
void RSettings::setLanguageHook(LanguageHook hook)
{
    QMutexLocker lock(&g_hookMutex);
    languageHook() = std::move(hook);
}

QString RSettings::getConfigFile()
{
    QMutexLocker lock(&m_mutex);
    // The remembered path counts only while its file exists. A path given to loadConfig() that
    // does not exist is therefore replaced by the default one worked out below.
    if (!m_settingsFile.isEmpty() && QFileInfo::exists(m_settingsFile))
        return m_settingsFile;
    const QString appId = ReadFileX(appDir() + QStringLiteral("app_id.ini")).trimmed();
    QString folder = getAppDataFolder(appId);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("config_new.ini"));
    const QString seed = appDir() + QStringLiteral("config_new.ini");
    // A config file shipped beside the program seeds the user's own one, and only while the user
    // has none, so existing settings are not overwritten.
    if (!QFileInfo::exists(path) && QFileInfo::exists(seed)) {
        QFile source(seed);
        const bool copied = source.copy(path);
        qInfo() << "Copy config_new.ini file:" << copied << seed << path << source.errorString();
    }
    m_settingsFile = path;
    return m_settingsFile;
}

void RSettings::loadConfig(const QString& file)
{
    QMutexLocker lock(&m_mutex);
    if (!file.isEmpty())
        m_settingsFile = file;
    QSettings ini(getConfigFile(), QSettings::IniFormat);
    // Set before any key is read, so that non-ASCII values are decoded as UTF-8.
    ini.setIniCodec("UTF-8");
    const QStringList groups = ini.childGroups();
    for (const QString& group : groups) {
        ini.beginGroup(group);
        const QStringList keys = ini.allKeys();
        for (const QString& key : keys) {
            // Keys are stored without their section: lang in section save becomes key "lang" with
            // group "save". A key present in two sections keeps the one read last. The maps are
            // not emptied first, so values missing from the file survive a reload.
            m_values.insert(key, settingText(ini.value(key)));
            m_groups.insert(key, group);
        }
        ini.endGroup();
    }
    m_userId = m_values.value(QStringLiteral("userID"));
    m_appId = m_values.value(QStringLiteral("appId"));
    m_appName = m_values.value(QStringLiteral("appName"));
    m_gaTrackerId = m_values.value(QStringLiteral("gaTrackerId"));
}

void RSettings::saveConfig()
{
    QMutexLocker lock(&m_mutex);
    // The id is filled in before the file is written, so that this same save carries it.
    if (m_userId.isEmpty()) {
        m_userId = GetMacAddress()
                       .remove(QLatin1Char(':'))
                       .remove(QLatin1Char('{'))
                       .remove(QLatin1Char('}'))
                       .trimmed();
        m_values.insert(QStringLiteral("userID"), m_userId);
    }
    // QSettings writes through a lock file and an atomic replace, so a
    // reader or a concurrent save never sees a torn file.
    QSettings ini(getConfigFile(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    // Drops everything in the file first; a key that is not in m_values is gone after the save.
    ini.clear();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        // A key goes back to the section it was loaded from or saved with; one without a group
        // lands in "save".
        const QString group = m_groups.value(it.key(), QStringLiteral("save"));
        ini.setValue(QStringLiteral("/%1/%2").arg(group, it.key()), it.value());
    }
    ini.sync();
    // QSettings may hold writes back until sync(), so the status means something only after it.
    if (ini.status() != QSettings::NoError)
        qInfo() << "RSettings::saveConfig failed:" << ini.fileName() << ini.status();
}

QString RSettings::get_value(const QString& key, const QString& def)
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key, def);
}

int RSettings::get_int(const QString& key, int def)
{
    // The default applies only to a missing key. Text that is not a decimal number gives 0, not
    // def.
    return get_value(key, QString::number(def)).toInt(nullptr, 10);
}

float RSettings::get_float(const QString& key, float def)
{
    return get_value(key, floatSettingText(def)).toFloat();
}

bool RSettings::get_bool(const QString& key, bool def)
{
    // "1" and "true" in any letter case are true; any other stored text, "yes" included, is false.
    const QString text = get_value(key, def ? QStringLiteral("1") : QStringLiteral("0"));
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("1");
}

void RSettings::save_value(const QString& key, const QString& value, bool save)
{
    QMutexLocker lock(&m_mutex);
    // The key's group is left alone, so a value loaded from a section returns to it on the next
    // save. With save false the change stays in memory until something else saves.
    m_values.insert(key, value);
    if (save)
        saveConfig();
}

void RSettings::save_value(
    const QString& key, const QString& value, const QString& group, bool save)
{
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    m_groups.insert(key, group);
    if (save)
        saveConfig();
}

void RSettings::save_int(const QString& key, int value, bool save)
{
    save_value(key, QString::number(value), save);
}

void RSettings::save_float(const QString& key, float value, bool save)
{
    save_value(key, floatSettingText(value), save);
}

void RSettings::save_bool(const QString& key, bool value, bool save)
{
    save_value(key, value ? QStringLiteral("1") : QStringLiteral("0"), save);
}

QString RSettings::get_app_id()
{
    QMutexLocker lock(&m_mutex);
    // The fallback is cached too, so an appId stored later through save_value() shows up here only
    // after loadConfig() runs again. get_app_name() works the same way.
    if (m_appId.isEmpty())
        m_appId = m_values.value(QStringLiteral("appId"), QStringLiteral("no_app_id"));
    return m_appId;
}

QString RSettings::get_app_name()
{
    QMutexLocker lock(&m_mutex);
    if (m_appName.isEmpty())
        m_appName = m_values.value(QStringLiteral("appName"), QStringLiteral("No App Name"));
    return m_appName;
}

QString RSettings::get_user_id()
{
    QMutexLocker lock(&m_mutex);
    if (m_userId.isEmpty())
        m_userId = m_values.value(QStringLiteral("userID"));
    // Without a stored id the machine's address is used, stripped of punctuation: "00:1A:2B"
    // becomes "001A2B". An empty address or "defaultstring" would not tell machines apart, so
    // Rand() supplies the id instead.
    if (m_userId.isEmpty()) {
        QString address = GetMacAddress();
        for (const QChar c :
            { QLatin1Char('-'), QLatin1Char('{'), QLatin1Char('}'), QLatin1Char(':') })
            address.remove(c);
        if (address.isEmpty() || StrEquals(address, QStringLiteral("defaultstring")))
            address = Rand(true);
        m_userId = address;
        // Only m_values is updated here; the id reaches the file with the next saveConfig().
        m_values.insert(QStringLiteral("userID"), m_userId);
    }
    return m_userId;
}

QString RSettings::get_g4a_client_id()
{
    QMutexLocker lock(&m_mutex);
    if (m_g4aClientId.isEmpty())
        m_g4aClientId = m_values.value(QStringLiteral("G4AID"));
    if (m_g4aClientId.isEmpty()) {
        m_g4aClientId = QStringLiteral("GA1.2.%1.%2")
                            .arg(generateSecureRandomNumber(9), generateSecureRandomNumber(9));
        // Entered in m_values so that the next save keeps it; without that save a new run would
        // draw new numbers.
        m_values.insert(QStringLiteral("G4AID"), m_g4aClientId);
    }
    return m_g4aClientId;
}

QString RSettings::get_ga4_measurement_id()
{
    return QStringLiteral(REELKIT_GA4_MEASUREMENT_ID);
}

QString RSettings::get_ga4_api_secret()
{
    return QStringLiteral(REELKIT_GA4_API_SECRET);
}

QString RSettings::get_ga_tracker()
{
    QMutexLocker lock(&m_mutex);
    // The gaTrackerId value read by loadConfig() comes first, then the key ga_tracker_id, then the
    // built-in id.
    if (m_gaTrackerId.isEmpty())
        m_gaTrackerId = m_values.value(
            QStringLiteral("ga_tracker_id"), QStringLiteral(REELKIT_GA_LEGACY_TRACKER_ID));
    return m_gaTrackerId;
}

QString RSettings::get_lang(bool reload)
{
    QMutexLocker lock(&m_mutex);
    // "en.qm" is also the fallback, so it is not taken as final: while it is current, each call
    // looks again for another choice. The shared file goes before the "lang" setting.
    if (m_lang.isEmpty() || m_lang == QLatin1String("en.qm") || reload) {
        QString lang = get_config_file_content(QStringLiteral("shared_lang.txt"));
        if (lang.isEmpty())
            lang = m_values.value(QStringLiteral("lang"), QStringLiteral("en.qm"));
        m_lang = lang.trimmed();
        // Catches text made up of white space only, which passed the emptiness test above.
        if (m_lang.isEmpty())
            m_lang = QStringLiteral("en.qm");
    }
    return m_lang;
}

void RSettings::set_lang(const QString& lang)
{
    {
        QMutexLocker lock(&m_mutex);
        // Setting the current language again writes nothing and does not call the hook.
        if (lang == m_lang)
            return;
        m_lang = lang;
        set_config_file(QStringLiteral("shared_lang.txt"), lang);
        m_values.insert(QStringLiteral("lang"), lang);
        saveConfig();
    }
    // Outside the lock: the language set-up may read the settings again.
    LanguageHook hook;
    {
        // The hook is copied under its mutex and called after the release. g_hookMutex is not
        // recursive, so a hook that calls setLanguageHook() would otherwise block itself.
        QMutexLocker lock(&g_hookMutex);
        hook = languageHook();
    }
    if (hook)
        hook(lang);
}

QString RSettings::get_local_language()
{
    // "de.qm" becomes "de" and gives "de-DE". A language outside the table gives the system
    // language's name, such as "German", instead of a tag.
    QString key = get_lang(false);
    key.remove(QStringLiteral(".qm"));
    for (const LocaleRow& row : kLocales) {
        if (key == QLatin1String(row.key))
            return QString::fromLatin1(row.locale);
    }
    return QLocale::languageToString(QLocale::system().language());
}

// Finds a folder in three steps: the cached one, the stored one, then a newly made default. The
// first two count only if they exist on disk at the time of the call, so a folder deleted while
// running is replaced. `store` is the matching public setter, which records the default.
QString RSettings::folderSetting(QString& cache, const QString& key, const QString& defaultName,
    void (RSettings::*store)(const QString&))
{
    QMutexLocker lock(&m_mutex);
    if (!cache.isEmpty() && QDir(cache).exists())
        return cache;
    const QString stored = m_values.value(key);
    if (!stored.isEmpty() && QDir(stored).exists()) {
        cache = folders::withTrailingSeparator(stored);
        return cache;
    }
    const QString path = folders::defaultFolder(getBestDrive(), defaultName);
    // The folder has to be made before the setter runs, because the setter passes over folders
    // that do not exist.
    MakeDir(path, true);
    reelkit::platform::setHiddenAttribute(path);
    (this->*store)(path);
    return path;
}

void RSettings::setFolderSetting(
    QString& cache, const QString& key, const QString& folder, const char* byPassLine)
{
    QMutexLocker lock(&m_mutex);
    // Normalised before the comparison, so that the same folder given with and without its final
    // separator counts as unchanged and causes no save.
    const QString normalised = folders::withTrailingSeparator(folder);
    if (folder.isEmpty() || !QDir(folder).exists() || normalised == cache) {
        qInfo() << byPassLine << folder;
        return;
    }
    // One trailing separator, so sub-folder names can be appended directly.
    cache = normalised;
    MakeDir(cache, true);
    m_values.insert(key, cache);
    saveConfig();
}

QString RSettings::get_cache_folder()
{
    return folderSetting(m_cacheFolder, QStringLiteral("cache_folder"), m_cacheFolderName,
        &RSettings::set_cache_folder);
}

void RSettings::set_cache_folder(const QString& folder)
{
    setFolderSetting(m_cacheFolder, QStringLiteral("cache_folder"), folder,
        "set_cache_folder,cache dir is by pass:");
}

QString RSettings::get_cache_subdir(const QString& name)
{
    const QString path = folders::subFolder(get_cache_folder(), name);
    // Done on each call, so a sub-folder deleted in the meantime is made again.
    MakeDir(path, true);
    return path;
}

QString RSettings::get_project_folder()
{
    return folderSetting(m_projectFolder, QStringLiteral("project_folder"),
        QStringLiteral("Reelstone Projects"), &RSettings::set_project_folder);
}

void RSettings::set_project_folder(const QString& folder)
{
    setFolderSetting(m_projectFolder, QStringLiteral("project_folder"), folder,
        "set_project_folder,project dir is by pass:");
}

QString get_config_file_content(const QString& name)
{
    // The name is appended as it stands, so the folder has to come with its trailing separator.
    // set_config_file() builds the same path, which is how get_lang() finds what set_lang() wrote.
    return ReadFileX(getAppDataFolder(QStringLiteral("configs")) + name);
}

void set_config_file(const QString& name, const QString& content)
{
    SaveFile(content, getAppDataFolder(QStringLiteral("configs")) + name);
}
