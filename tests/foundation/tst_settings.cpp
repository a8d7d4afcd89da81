/*
 * Checks that RSettings stores, finds and defaults its values correctly, with Python's
 * configparser as an independent writer and reader of the INI files. Most tests write a file, load
 * it, change or query values, and then compare both the getter's answer and the file. Tests that
 * need another application folder or several processes run the settings_tool program instead. The
 * log capture and the temporary folder are shared by the whole class, so each test uses file names
 * of its own. The last test searches the captured log, and so depends on what the tests before it
 * have logged.
 */
#include "foundation/folders.h"
#include "foundation/rsettings.h"
#include "foundation/settingsfolders_p.h"

#include "childprogram.h"
#include "logcapture.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The script's first argument chooses what it does: dump, write or add.
const QString kIniScript = QStringLiteral(REELKIT_SOURCE_DIR "/tests/foundation/settings_ini.py");

// configparser's view of an INI file: {section: {key: value}}; null when it
// does not parse.
QJsonObject configparserDump(const QString& file)
{
    QProcess python;
    python.start(QStringLiteral("python3"), { kIniScript, QStringLiteral("dump"), file });
    // A failure comes back as an object whose only key is "<error>", holding Python's error text.
    // A comparison then shows the reason, and concurrentSavesKeepTheFileWhole() looks for that
    // key.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QJsonObject { { QStringLiteral("<error>"),
            QString::fromUtf8(python.readAllStandardError()) } };
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

bool configparserRun(const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList { kIniScript } + arguments);
    // The exit status is checked as well, because the exit code means nothing after a crash.
    const bool ok = python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit
        && python.exitCode() == 0;
    if (!ok)
        // Straight to stderr: the test captures the message log.
        fprintf(stderr, "configparser failed: %s %s\n", qPrintable(arguments.join(" ")),
            python.readAllStandardError().constData());
    return ok;
}

bool configparserWrite(const QString& file, const QJsonObject& sections)
{
    // The sections travel as one compact JSON argument, so no temporary file is needed.
    return configparserRun({ QStringLiteral("write"), file,
        QString::fromUtf8(QJsonDocument(sections).toJson(QJsonDocument::Compact)) });
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderSpelling_data();
    void folderSpelling();
    void configparserReadsWhatWeSave();
    void listValueAndForeignKeys();
    void typedGetters_data();
    void typedGetters();
    void seedAndApplicationId();
    void concurrentSavesKeepTheFileWhole();
    void cacheFolder();
    void defaultFolders();
    void poolThreadsWhileSaving();
    void languageChange();
    void localLanguage_data();
    void localLanguage();
    void identities();
    void noAnalyticsIdInLog();

private:
    // Starts in initTestCase() and lasts as long as the test object, so messages pile up across
    // tests until clear() is called.
    std::unique_ptr<LogCapture> m_log;
    QTemporaryDir m_tmp;
};

void TestSettings::initTestCase()
{
    // The shared application folder must not steer these settings.
    QVERIFY(!QFileInfo::exists(appDir() + QStringLiteral("app_id.ini")));
    QVERIFY(!QFileInfo::exists(appDir() + QStringLiteral("config_new.ini")));
    QVERIFY(m_tmp.isValid());
    m_log = std::make_unique<LogCapture>();
}

void TestSettings::folderSpelling_data()
{
    namespace f = reelkit::settingsfolders;
    const QString s = QDir::separator();
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("adds the separator")
        << f::withTrailingSeparator("/tmp/MyCache") << "/tmp/MyCache" + s;
    // Several separators at the end shrink to one.
    QTest::newRow("keeps one") << f::withTrailingSeparator("/tmp/MyCache//") << "/tmp/MyCache" + s;
    // Adding a separator to an empty path would turn it into the root folder.
    QTest::newRow("empty stays empty") << f::withTrailingSeparator("") << "";
    QTest::newRow("default merges") << f::defaultFolder("/home/u/Docs/App/", "ReelCache")
                                    << QDir::toNativeSeparators("/home/u/Docs/App/ReelCache/");
    QTest::newRow("sub-folder") << f::subFolder("/c/", "x") << QDir::toNativeSeparators("/c/x/");
    QTest::newRow("sub-folder of bare folder")
        << f::subFolder("/c", "x") << QDir::toNativeSeparators("/c/x/");
    // An empty name gives the folder itself, without a doubled separator.
    QTest::newRow("empty sub-folder") << f::subFolder("/c/", "") << QDir::toNativeSeparators("/c/");
}

void TestSettings::folderSpelling()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestSettings::configparserReadsWhatWeSave()
{
    const QString file = m_tmp.filePath(QStringLiteral("written.ini"));
    QVERIFY(configparserWrite(file, QJsonObject { { "ui", QJsonObject { { "theme", "dark" } } } }));

    RSettings settings;
    settings.loadConfig(file);
    QCOMPARE(settings.get_value(QStringLiteral("theme"), QString()), QStringLiteral("dark"));
    // theme was loaded from the ui section and must stay there; keys the file does not have yet go
    // to the save section, as the dump below shows.
    settings.save_value(QStringLiteral("theme"), QStringLiteral("light"), false);
    settings.save_value(QStringLiteral("words"), QStringLiteral("café 日本語"), false);
    settings.save_value(QStringLiteral("share"), QStringLiteral("100%"), false);
    // The file is read right after this call, so all four values must have reached it by then. The
    // null string is stored as an empty value, and its key is kept.
    settings.save_value(QStringLiteral("nothing"), QString(), true);

    QJsonObject dump = configparserDump(file);
    QJsonObject save = dump.value(QStringLiteral("save")).toObject();
    // The save also wrote a userID, whose value cannot be known in advance. It is taken out so the
    // rest can be compared exactly, and is checked on its own below.
    const QString userId = save.take(QStringLiteral("userID")).toString();
    // toObject() returned a copy, so the shortened section has to be put back into the dump.
    dump.insert(QStringLiteral("save"), save);
    QCOMPARE(dump,
        (QJsonObject { { "ui", QJsonObject { { "theme", "light" } } },
            { "save",
                QJsonObject {
                    { "words", "café 日本語" }, { "share", "100%" }, { "nothing", "" } } } }));
    QVERIFY(!userId.isEmpty());
    QVERIFY(userId != QLatin1String("000000000000"));
}

void TestSettings::listValueAndForeignKeys()
{
    const QString file = m_tmp.filePath(QStringLiteral("list.ini"));
    QVERIFY(configparserWrite(
        file, QJsonObject { { "media", QJsonObject { { "formats", "mp4, mov" } } } }));
    RSettings settings;
    settings.loadConfig(file);
    QCOMPARE(settings.get_value(QStringLiteral("formats"), QString()), QStringLiteral("mp4, mov"));

    // Another program adds a key after the load; the next save drops it.
    QVERIFY(configparserRun({ QStringLiteral("add"), file, QStringLiteral("media"),
        QStringLiteral("added"), QStringLiteral("1") }));
    settings.saveConfig();
    const QJsonObject media = configparserDump(file).value(QStringLiteral("media")).toObject();
    // A value with a comma is written quoted, and configparser keeps quotes.
    QCOMPARE(media.value(QStringLiteral("formats")).toString(), QStringLiteral("\"mp4, mov\""));
    QVERIFY(!media.contains(QStringLiteral("added")));

    // A fresh object reads the quoted form back without its quotes, so the value survives a save
    // and a load unchanged.
    RSettings again;
    again.loadConfig(file);
    QCOMPARE(again.get_value(QStringLiteral("formats"), QString()), QStringLiteral("mp4, mov"));
}

void TestSettings::typedGetters_data()
{
    QTest::addColumn<QString>("stored"); // "<absent>": key not set
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("True") << "True"
                          << "bool" << QVariant(false) << QVariant(true);
    QTest::newRow("TRUE") << "TRUE"
                          << "bool" << QVariant(false) << QVariant(true);
    QTest::newRow("1") << "1"
                       << "bool" << QVariant(false) << QVariant(true);
    // The default is for absent keys only. A stored text that is neither "true", in whatever case,
    // nor "1" reads as false, even where the default is true.
    QTest::newRow("yes") << "yes"
                         << "bool" << QVariant(true) << QVariant(false);
    QTest::newRow("2") << "2"
                       << "bool" << QVariant(true) << QVariant(false);
    QTest::newRow("absent bool") << "<absent>"
                                 << "bool" << QVariant(true) << QVariant(true);
    QTest::newRow("absent int") << "<absent>"
                                << "int" << QVariant(-1) << QVariant(-1);
    // A stored text that is not a whole number gives 0: neither the leading 12 nor the default 5.
    QTest::newRow("12abc") << "12abc"
                           << "int" << QVariant(5) << QVariant(0);
    // 2.5 has an exact binary form, so the parsed float can be compared without a tolerance.
    QTest::newRow("2.5") << "2.5"
                         << "float" << QVariant(0.0f) << QVariant(2.5f);
    QTest::newRow("absent float") << "<absent>"
                                  << "float" << QVariant(0.1f) << QVariant(0.1f);
    // A key stored with an empty value counts as present, so the default is not used.
    QTest::newRow("empty value") << ""
                                 << "string" << QVariant("def") << QVariant("");
}

void TestSettings::typedGetters()
{
    QFETCH(QString, stored);
    QFETCH(QString, getter);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);
    // No file is loaded, so the value is read back from the object that has just stored it.
    RSettings settings;
    const QString key = QStringLiteral("k");
    if (stored != QLatin1String("<absent>"))
        settings.save_value(key, stored, false);
    QVariant actual;
    if (getter == QLatin1String("bool"))
        actual = settings.get_bool(key, def.toBool());
    else if (getter == QLatin1String("int"))
        actual = settings.get_int(key, def.toInt());
    else if (getter == QLatin1String("float"))
        actual = settings.get_float(key, def.toFloat());
    else
        actual = settings.get_value(key, def.toString());
    QCOMPARE(actual, expected);
}

void TestSettings::seedAndApplicationId()
{
    // A copy of the helper program gets an application folder of its own.
    const QString appFolder = m_tmp.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(appFolder));
    const QString tool = appFolder + QStringLiteral("/settings_tool");
    QVERIFY(QFile::copy(testProgramPath(QStringLiteral("settings_tool")), tool));
    // The blank and the line break must be trimmed: the text becomes the folder name abc in the
    // path below.
    QVERIFY(writeBytes(appFolder + QStringLiteral("/app_id.ini"), " abc\n"));
    const QString seed = appFolder + QStringLiteral("/config_new.ini");
    QVERIFY(configparserWrite(
        seed, QJsonObject { { "media", QJsonObject { { "formats", "mp4, mov" } } } }));

    const QString appName = QStringLiteral("seeded_app");
    // The application's name and then its id form the folder below XDG_DATA_HOME, which the test
    // run has to set.
    const QString file = QDir::toNativeSeparators(
        qEnvironmentVariable("XDG_DATA_HOME") + "/" + appName + "/abc/config_new.ini");
    ChildResult first
        = runChild(tool, { appName, QStringLiteral("roundtrip"), QStringLiteral("formats") });
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.standardOutput.trimmed(), QByteArray("mp4, mov"));
    QVERIFY(QFileInfo::exists(file));
    // The seed's value was given without quotes. Finding them here shows that the settings code
    // wrote this file itself and did not copy the seed byte for byte.
    QCOMPARE(configparserDump(file).value("media").toObject().value("formats").toString(),
        QStringLiteral("\"mp4, mov\""));

    // Seeding happens once: later edits of the seed are not seen.
    QVERIFY(
        configparserWrite(seed, QJsonObject { { "media", QJsonObject { { "formats", "avi" } } } }));
    ChildResult second
        = runChild(tool, { appName, QStringLiteral("get"), QStringLiteral("formats") });
    QCOMPARE(second.standardOutput.trimmed(), QByteArray("mp4, mov"));
}

void TestSettings::concurrentSavesKeepTheFileWhole()
{
    const QString appName = QStringLiteral("racing_app");
    // With no app_id.ini beside the program there is no id folder in the path, unlike in
    // seedAndApplicationId().
    const QString file = QDir::toNativeSeparators(
        qEnvironmentVariable("XDG_DATA_HOME") + "/" + appName + "/config_new.ini");
    const QString tool = testProgramPath(QStringLiteral("settings_tool"));
    std::vector<std::unique_ptr<QProcess>> writers;
    // Three processes save to the same file at once, 60 rounds each, while this one keeps reading
    // it.
    for (int i = 0; i < 3; ++i) {
        auto writer = std::make_unique<QProcess>();
        writer->start(
            tool, { appName, QStringLiteral("save"), QString::number(i), QStringLiteral("60") });
        QVERIFY(writer->waitForStarted());
        writers.push_back(std::move(writer));
    }
    auto running = [&] {
        for (const auto& writer : writers)
            if (writer->state() != QProcess::NotRunning && !writer->waitForFinished(0))
                return true;
        return false;
    };
    int polls = 0;
    QStringList badPolls;
    while (running()) {
        // Until the first save there is nothing to judge, so such a pass is not counted.
        if (!QFileInfo::exists(file))
            continue;
        const QJsonObject dump = configparserDump(file);
        // A reader must find a complete file at any moment: one that does not parse, or that has
        // no sections, means it saw a half-finished save. Bad reads are collected, and the verdict
        // waits until the writers have ended.
        if (dump.contains(QStringLiteral("<error>")) || dump.isEmpty())
            badPolls << QString::fromUtf8(QJsonDocument(dump).toJson(QJsonDocument::Compact));
        ++polls;
    }
    for (const auto& writer : writers)
        QCOMPARE(writer->exitCode(), 0);
    QCOMPARE(badPolls, QStringList());
    // Without at least one read the empty list above would prove nothing.
    QVERIFY(polls > 0);

    const QJsonObject save = configparserDump(file).value(QStringLiteral("save")).toObject();
    QStringList keys = save.keys();
    keys.removeAll(QStringLiteral("userID"));
    // A save replaces the whole file with the values of one process, so five keys remain and not
    // fifteen. They all belong to the writer that saved last.
    QCOMPARE(keys.size(), 5);
    // Keys look like 2_k0, so the part before the underscore names the writer. Rounds count from
    // 0, so the last of 60 leaves r59.
    const QString writer = keys.first().section('_', 0, 0);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(save.value(QStringLiteral("%1_k%2").arg(writer).arg(k)).toString(),
            QStringLiteral("r59"));
}

void TestSettings::cacheFolder()
{
    const QString file = m_tmp.filePath(QStringLiteral("cache.ini"));
    QVERIFY(configparserWrite(file, QJsonObject { { "save", QJsonObject { { "x", "1" } } } }));
    RSettings settings;
    settings.loadConfig(file);
    const QString myCache = m_tmp.filePath(QStringLiteral("MyCache"));
    // The folder has to exist first; a missing one is passed over, as shown further down.
    QVERIFY(QDir().mkpath(myCache));

    settings.set_cache_folder(myCache);
    const QString expected = QDir::toNativeSeparators(myCache + QStringLiteral("/x/"));
    QCOMPARE(settings.get_cache_subdir(QStringLiteral("x")), expected);
    // Asking for the sub-folder also creates it.
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(configparserDump(file).value("save").toObject().value("cache_folder").toString(),
        QDir::toNativeSeparators(myCache + QStringLiteral("/")));

    // Only the messages of the next two calls are to be counted. This also removes earlier
    // messages from what noAnalyticsIdInLog() will search.
    m_log->clear();
    settings.set_cache_folder(m_tmp.filePath(QStringLiteral("missing")));
    // Setting the folder already in use is passed over too, so both calls log the message and the
    // stored folder stays as it was.
    settings.set_cache_folder(myCache);
    QCOMPARE(
        m_log->messages().filter(QStringLiteral("set_cache_folder,cache dir is by pass:")).size(),
        2);
    QCOMPARE(settings.get_cache_folder(), QDir::toNativeSeparators(myCache + QStringLiteral("/")));
}

void TestSettings::defaultFolders()
{
    const QString file = m_tmp.filePath(QStringLiteral("defaults.ini"));
    // Two ways to reach a default: the stored cache folder does not exist on disk, and a project
    // folder is not stored at all.
    QVERIFY(configparserWrite(
        file, QJsonObject { { "save", QJsonObject { { "cache_folder", "/no/such/folder" } } } }));
    RSettings settings;
    settings.loadConfig(file);
    const QString cache
        = QDir::toNativeSeparators(getDocFolder(QString()) + QStringLiteral("ReelCache/"));
    const QString projects
        = QDir::toNativeSeparators(getDocFolder(QString()) + QStringLiteral("Reelstone Projects/"));
    // The getter does more than answer: it creates the default folder and writes it over the
    // unusable path in the file, as the checks below confirm.
    QCOMPARE(settings.get_cache_folder(), cache);
    QCOMPARE(settings.get_project_folder(), projects);
    QVERIFY(QFileInfo(cache).isDir());
    QVERIFY(QFileInfo(projects).isDir());
    const QJsonObject save = configparserDump(file).value(QStringLiteral("save")).toObject();
    QCOMPARE(save.value(QStringLiteral("cache_folder")).toString(), cache);
    QCOMPARE(save.value(QStringLiteral("project_folder")).toString(), projects);
}

void TestSettings::poolThreadsWhileSaving()
{
    const QString file = m_tmp.filePath(QStringLiteral("pool.ini"));
    QVERIFY(configparserWrite(file, QJsonObject { { "save", QJsonObject { { "x", "1" } } } }));
    RSettings settings;
    settings.loadConfig(file);
    QList<QFuture<QString>> futures;
    for (int i = 0; i < 8; ++i)
        futures << QtConcurrent::run(
            [&settings, i] { return settings.get_cache_subdir(QStringLiteral("t%1").arg(i)); });
    for (int round = 0; round < 20; ++round)
        settings.save_int(QStringLiteral("round"), round, true);
    QStringList folders;
    for (QFuture<QString>& future : futures) {
        // Saving is over, but tasks may still be running; each must be done before its folder is
        // checked.
        future.waitForFinished();
        QVERIFY(QFileInfo(future.result()).isDir());
        folders << future.result();
    }
    QCOMPARE(folders.size(), 8);
    settings.saveConfig();
    const QJsonObject dump = configparserDump(file);
    int cacheKeys = 0;
    // No cache folder was stored, so the threads may all set out to store the default at once. The
    // key must still end up in one section only.
    for (const QString& section : dump.keys())
        cacheKeys
            += dump.value(section).toObject().contains(QStringLiteral("cache_folder")) ? 1 : 0;
    QCOMPARE(cacheKeys, 1);
    // Rounds run from 0 to 19, and the last one must not be overwritten by an older state.
    QCOMPARE(dump.value("save").toObject().value("round").toString(), QStringLiteral("19"));
}

void TestSettings::languageChange()
{
    const QString file = m_tmp.filePath(QStringLiteral("lang.ini"));
    QVERIFY(configparserWrite(file, QJsonObject { { "save", QJsonObject { { "x", "1" } } } }));
    QStringList calls;
    // The hook is static and the lambda refers to the local list, so it has to be removed before
    // the list goes out of scope.
    RSettings::setLanguageHook([&calls](const QString& lang) { calls << lang; });
    RSettings settings;
    settings.loadConfig(file);
    settings.set_lang(QStringLiteral("de.qm"));
    // Setting the language already in use must not call the hook again, so one call is expected in
    // total.
    settings.set_lang(QStringLiteral("de.qm"));
    RSettings::setLanguageHook(nullptr);

    QCOMPARE(calls, QStringList { QStringLiteral("de.qm") });
    // The language is stored twice: in a text file in the configs folder and in this object's INI
    // file.
    QCOMPARE(
        readBytes(getAppDataFolder(QStringLiteral("configs")) + QStringLiteral("shared_lang.txt")),
        QByteArray("de.qm"));
    QCOMPARE(configparserDump(file).value("save").toObject().value("lang").toString(),
        QStringLiteral("de.qm"));
    QCOMPARE(settings.get_local_language(), QStringLiteral("de-DE"));
}

void TestSettings::localLanguage_data()
{
    // The fallback is the English name of the system's language, such as "German", and not a code
    // of the form de-DE.
    const QString system = QLocale::languageToString(QLocale::system().language());
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("iniLang");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("locale");
    QTest::newRow("ga") << "ga.qm"
                        << ""
                        << "ga.qm"
                        << "ga-IE";
    QTest::newRow("zh-CN") << "zh-CN.qm"
                           << ""
                           << "zh-CN.qm"
                           << "zh-CN";
    // The lookup is case-sensitive: zh-cn.qm is still returned as the language, but finds no
    // locale.
    QTest::newRow("zh-cn is not in the table") << "zh-cn.qm"
                                               << ""
                                               << "zh-cn.qm" << system;
    QTest::newRow("xx") << "xx.qm"
                        << ""
                        << "xx.qm" << system;
    // The shared file's text is trimmed and beats the INI value; the blank and the line break are
    // there to test the trimming.
    QTest::newRow("shared file wins") << " it.qm\n"
                                      << "fr.qm"
                                      << "it.qm"
                                      << "it-IT";
    QTest::newRow("INI without shared file") << ""
                                             << "fr.qm"
                                             << "fr.qm"
                                             << "fr-FR";
    QTest::newRow("nothing stored") << ""
                                    << ""
                                    << "en.qm"
                                    << "en-US";
}

void TestSettings::localLanguage()
{
    QFETCH(QString, shared);
    QFETCH(QString, iniLang);
    QFETCH(QString, lang);
    QFETCH(QString, locale);
    const QString sharedFile
        = getAppDataFolder(QStringLiteral("configs")) + QStringLiteral("shared_lang.txt");
    // The shared file outlives a test, so one left by languageChange() or by the previous row
    // would win over this row's values.
    QFile::remove(sharedFile);
    if (!shared.isEmpty())
        set_config_file(QStringLiteral("shared_lang.txt"), shared);
    RSettings settings;
    if (!iniLang.isEmpty())
        settings.save_value(QStringLiteral("lang"), iniLang, false);
    QCOMPARE(settings.get_lang(true), lang);
    QCOMPARE(settings.get_local_language(), locale);
}

void TestSettings::identities()
{
    RSettings settings;
    const QString userId = settings.get_user_id();
    QVERIFY(!userId.isEmpty());
    QVERIFY(userId != QLatin1String("000000000000"));
    QVERIFY(!userId.contains(QLatin1Char(':')));
    // An id is made on first request and must then stay the same.
    QCOMPARE(settings.get_user_id(), userId);
    const QString clientId = settings.get_g4a_client_id();
    // The expected form is the fixed start GA1.2. followed by two groups of nine digits with a dot
    // between them.
    QVERIFY2(QRegularExpression(QStringLiteral("^GA1\\.2\\.\\d{9}\\.\\d{9}$"))
                 .match(clientId)
                 .hasMatch(),
        qPrintable(clientId));
    QCOMPARE(settings.get_g4a_client_id(), clientId);
    // The new client id is kept as an ordinary setting under G4AID, which is where the repeated
    // call can find it.
    QCOMPARE(settings.get_value(QStringLiteral("G4AID"), QString()), clientId);
    // These are the answers when nothing supplies an id or a name; initTestCase() made sure that
    // no app_id.ini is present.
    QCOMPARE(settings.get_app_id(), QStringLiteral("no_app_id"));
    QCOMPARE(settings.get_app_name(), QStringLiteral("No App Name"));
}

void TestSettings::noAnalyticsIdInLog()
{
    RSettings settings;
    settings.loadConfig(QString());
    // Fetching the ids and saving afterwards gives the settings code its chance to log them before
    // the log is searched.
    const QStringList ids = { settings.get_ga4_api_secret(), settings.get_ga4_measurement_id(),
        settings.get_ga_tracker(), settings.get_g4a_client_id() };
    settings.saveConfig();
    QVERIFY(!settings.get_ga4_api_secret().isEmpty());
    // Covers everything logged since the clear() in cacheFolder(), including messages from the
    // tests in between.
    const QString log = m_log->messages().join(QLatin1Char('\n'));
    // An empty log would pass the search below without showing anything.
    QVERIFY(!log.isEmpty());
    for (const QString& id : ids) {
        // Every text contains the empty string, so an empty id would count as a find.
        if (!id.isEmpty())
            QVERIFY2(!log.contains(id), "an analytics id reached the log");
    }
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
