// Languages and style sheets of the application object in this process,
// which carries a host's resources: translations under ":/resource/lang/"
// (de.qm, fr.qm without "Cancel", an empty en.qm), ja.qm only under
// ":/lang/", and the host sheet ":/main.qss".

#include "apptest.h"
#include "logcapture.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include "foundation/folders.h"
#include "foundation/rsettings.h"
#include "shell/rapplication.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The cast is unchecked, so it holds only while the application object of the process is an
// RApplication. Before that object exists, instance() is null and so is the result.
RApplication* app()
{
    return static_cast<RApplication*>(QCoreApplication::instance());
}

// Looks the text up in the context "reelkit_test". When no installed translator knows it, Qt hands
// back the source text, so getting "Open" for "Open" means that no translation answers.
QString shown(const char* text)
{
    return QCoreApplication::translate("reelkit_test", text);
}

// The sheets expected in sheetText begin with this rule and are compared as whole strings, so its
// spelling counts, down to the blank after "font-family:".
const QString kFontRule = QStringLiteral("*{font-family: \"Microsoft YaHei\";}");

// Counts the language changes the application object gets, and notes the
// thread of the last one.
class LanguageChangeWatch : public QObject
{
public:
    LanguageChangeWatch() { qApp->installEventFilter(this); }
    ~LanguageChangeWatch() override { qApp->removeEventFilter(this); }
    int count = 0;
    // Qt sends the event directly, so the filter runs in the thread that made the change. Noting
    // that thread shows who installed the translator; it is atomic because it may be written
    // outside the thread that reads it.
    std::atomic<QThread*> thread { nullptr };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object also sees events meant for other objects. Without the
        // check on watched, the copies that Qt passes on to widgets would be counted as further
        // changes.
        if (watched == qApp && event->type() == QEvent::LanguageChange) {
            ++count;
            thread = QThread::currentThread();
        }
        // False lets the event go on to the application object, which still has to tell its
        // widgets.
        return false;
    }
};

QString installedLanguage(const LogCapture& log)
{
    const QStringList lines = log.messages().filter(QStringLiteral("Program Language:"));
    return lines.isEmpty() ? QStringLiteral("<none>") : lines.last();
}

// Writes the sheet under the working folder and returns its full path. A failed write gives an
// empty path, and the row using it then fails in its comparison, as the sheet's text cannot turn
// up.
QString sheetFile(const QString& name, const QByteArray& text)
{
    const QString path = QDir::currentPath() + QStringLiteral("/sheets/") + name;
    return writeBytes(path, text) ? path : QString();
}

} // namespace

// Qt Test runs the slots in the order of declaration and feeds a case from the slot of the same
// name with "_data". Translators and the style sheet belong to the whole process and outlive a
// case, so a case that depends on a language sets it first.
class TestAppLanguage : public QObject
{
    Q_OBJECT

private slots:
    void installerNames_data();
    void installerNames();
    void storedLanguageName_data();
    void storedLanguageName();
    void setupLanguage_data();
    void setupLanguage();
    void emptyNameReadsTheSharedFile();
    void newLanguageLeavesNoOldTexts();
    void backToEnglishShowsSourceTexts();
    void hostTranslatorStays();
    void setLangFromWorkerThread();
    void sheetText_data();
    void sheetText();
    void librarySheetsParse();
    void sheetFollowsTheUiScale();
};

void TestAppLanguage::installerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // Several installer names may share one file: Taiwan, ChineseTraditional and HongKong lead to
    // zh-TW.qm, and both Serbian scripts to sr.qm. The first of each pair is also the row's name,
    // so a failure names the language.
    const QList<QPair<const char*, const char*>> table = { { "Japanese", "ja.qm" },
        { "Chinese", "zh-CN.qm" }, { "Taiwan", "zh-TW.qm" }, { "ChineseTraditional", "zh-TW.qm" },
        { "HongKong", "zh-TW.qm" }, { "German", "de.qm" }, { "French", "fr.qm" },
        { "Spanish", "es.qm" }, { "Israel", "he.qm" }, { "Hebrew", "he.qm" },
        { "Italiano", "it.qm" }, { "Italian", "it.qm" }, { "Portuguese", "pt.qm" },
        { "BrazilianPortuguese", "pt.qm" }, { "Russian", "ru.qm" }, { "Poland", "pl.qm" },
        { "Polish", "pl.qm" }, { "Dutch", "nl.qm" }, { "Korean", "ko.qm" }, { "Basque", "eu.qm" },
        { "Catalan", "ca.qm" }, { "Corsican", "co.qm" }, { "Czech", "cs.qm" },
        { "Danish", "da.qm" }, { "EnglishBritish", "en.qm" }, { "Finnish", "fi.qm" },
        { "Greek", "el.qm" }, { "Hungarian", "hu.qm" }, { "Norwegian", "no.qm" },
        { "ScottishGaelic", "gd.qm" }, { "SerbianCyrillic", "sr.qm" }, { "SerbianLatin", "sr.qm" },
        { "Slovak", "sk.qm" }, { "Slovenian", "sl.qm" }, { "Turkish", "tr.qm" },
        { "Ukrainian", "uk.qm" } };
    for (const auto& row : table)
        QTest::newRow(row.first) << QString::fromLatin1(row.first)
                                 << QString::fromLatin1(row.second);
    // The lookup has to trim the name and ignore its case: " japanese " finds the entry for
    // "Japanese".
    QTest::newRow("blanks and case") << QStringLiteral(" japanese ") << QStringLiteral("ja.qm");
    QTest::newRow("empty") << QString() << QStringLiteral("en.qm");
    QTest::newRow("English (not in the table)")
        << QStringLiteral("English") << QStringLiteral("en.qm");
    // A name without an entry falls back to English, just as the empty one does.
    QTest::newRow("unknown") << QStringLiteral("Klingon") << QStringLiteral("en.qm");
}

void TestAppLanguage::installerNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(app()->get_setup_lang(name), file);
}

void TestAppLanguage::storedLanguageName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("setting");
    QTest::newRow("none") << QString() << QStringLiteral("en.qm");
    // Only the region part is raised to capitals. Qt resource paths are case-sensitive, so
    // zh-cn.qm and zh-CN.qm are different files there.
    QTest::newRow("zh-cn.qm") << QStringLiteral("zh-cn.qm") << QStringLiteral("zh-CN.qm");
    QTest::newRow("zh-tw.qm") << QStringLiteral("zh-tw.qm") << QStringLiteral("zh-TW.qm");
    // The correction applies to the exact lower-case name; another spelling passes through as it
    // is stored.
    QTest::newRow("ZH-TW.qm unchanged") << QStringLiteral("ZH-TW.qm") << QStringLiteral("ZH-TW.qm");
    QTest::newRow("de.qm") << QStringLiteral("de.qm") << QStringLiteral("de.qm");
}

void TestAppLanguage::storedLanguageName()
{
    QFETCH(QString, stored);
    QFETCH(QString, setting);
    // Written by another program of the family, then re-read.
    set_config_file(QStringLiteral("shared_lang.txt"), stored);
    app()->get_app_settings()->get_lang(true);
    QCOMPARE(app()->get_lang_setting(), setting);
}

void TestAppLanguage::setupLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("open");
    QTest::newRow("de.qm") << QStringLiteral("de.qm") << QStringLiteral("de.qm")
                           << QStringLiteral("Öffnen");
    // en.qm takes the place of a missing file. It holds no texts, so the lookup ends at the source
    // text "Open".
    QTest::newRow("no such file") << QStringLiteral("xx.qm") << QStringLiteral("en.qm")
                                  << QStringLiteral("Open");
    // ja.qm does exist, but only under ":/lang/". The set-up does not take it from there and ends
    // with en.qm, like the row before.
    QTest::newRow("only in the second folder")
        << QStringLiteral("ja.qm") << QStringLiteral("en.qm") << QStringLiteral("Open");
}

void TestAppLanguage::setupLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, installed);
    QFETCH(QString, open);
    // The capture has to stand before the set-up, as the name of the installed file is read from
    // the log.
    LogCapture log;
    app()->setupLanguage(lang);
    QCOMPARE(installedLanguage(log), QStringLiteral("Program Language: \"%1\"").arg(installed));
    QCOMPARE(shown("Open"), open);
    // This holds for the fallback rows too: a language replaced by en.qm is not logged as a failed
    // load.
    QVERIFY(!log.contains(QStringLiteral("Load Lang Failed:")));
    // Each set-up writes where the executable lies.
    QCOMPARE(readBytes(getAppDataFolder(QString()) + QStringLiteral("app_path.txt")),
        QCoreApplication::applicationFilePath().toUtf8());
}

void TestAppLanguage::emptyNameReadsTheSharedFile()
{
    // The two places get different languages on purpose. French afterwards proves that the shared
    // file was read and that the "lang" value did not win.
    app()->get_app_settings()->save_value(QStringLiteral("lang"), QStringLiteral("de.qm"));
    set_config_file(QStringLiteral("shared_lang.txt"), QStringLiteral("fr.qm"));
    LogCapture log;
    app()->setupLanguage(QString());
    QCOMPARE(installedLanguage(log), QStringLiteral("Program Language: \"fr.qm\""));
    QCOMPARE(shown("Open"), QStringLiteral("Ouvrir"));
}

void TestAppLanguage::newLanguageLeavesNoOldTexts()
{
    app()->setupLanguage(QStringLiteral("de.qm"));
    // German must really be active here, or the check for left-over German texts below would prove
    // nothing.
    QCOMPARE(shown("Cancel"), QStringLiteral("Abbrechen"));
    app()->setupLanguage(QStringLiteral("fr.qm"));
    QCOMPARE(shown("Open"), QStringLiteral("Ouvrir"));
    // fr.qm lacks it: the source text, not the German one.
    QCOMPARE(shown("Cancel"), QStringLiteral("Cancel"));
}

void TestAppLanguage::backToEnglishShowsSourceTexts()
{
    app()->setupLanguage(QStringLiteral("de.qm"));
    QCOMPARE(shown("Open"), QStringLiteral("Öffnen"));
    // The watch starts only after German is in, so its count covers the switch to English alone.
    LanguageChangeWatch watch;
    app()->setupLanguage(QStringLiteral("en.qm"));
    QCOMPARE(shown("Open"), QStringLiteral("Open"));
    QCOMPARE(shown("Cancel"), QStringLiteral("Cancel"));
    // The empty English file changes nothing by itself; taking German out
    // does, once.
    QCOMPARE(watch.count, 1);
}

void TestAppLanguage::hostTranslatorStays()
{
    QTranslator host;
    QVERIFY(host.load(QStringLiteral("ja.qm"), QStringLiteral(":/lang/")));
    QVERIFY(QCoreApplication::installTranslator(&host));
    // German is installed after the host's translator. Qt asks the newest translator first, so
    // "Öffnen" hides the Japanese text without removing it.
    app()->setupLanguage(QStringLiteral("de.qm"));
    QCOMPARE(shown("Open"), QStringLiteral("Öffnen"));
    app()->setupLanguage(QStringLiteral("en.qm"));
    // With German gone and en.qm empty, the search reaches the host's translator again. Had the
    // set-up removed translators other than its own, "Open" would appear here.
    QCOMPARE(shown("Open"), QStringLiteral("開く"));
    // Installing does not hand over ownership. The translator lives on this stack frame and is
    // taken out before it goes.
    QCoreApplication::removeTranslator(&host);
    QCOMPARE(shown("Open"), QStringLiteral("Open"));
}

void TestAppLanguage::setLangFromWorkerThread()
{
    RSettings* settings = app()->get_app_settings();
    // Starting from English makes the later switch to German a real change. In the GUI thread the
    // change shows at once, without running events.
    settings->set_lang(QStringLiteral("en.qm"));
    QCOMPARE(shown("Open"), QStringLiteral("Open"));

    LanguageChangeWatch watch;
    LogCapture log;
    std::unique_ptr<QThread> worker(
        QThread::create([settings] { settings->set_lang(QStringLiteral("de.qm")); }));
    worker->start();
    // This blocks the GUI thread without handling its events, so set_lang must be able to return
    // in the worker without waiting for that thread. The change itself is then awaited with
    // waitFor.
    QVERIFY(worker->wait(30000));
    QVERIFY(waitFor([] { return shown("Open") == QStringLiteral("Öffnen"); }));
    QCOMPARE(installedLanguage(log), QStringLiteral("Program Language: \"de.qm\""));
    QVERIFY(watch.count > 0);
    // The call came from the worker, yet the translator must be swapped in the GUI thread, where
    // widgets react to the event.
    QCOMPARE(watch.thread.load(), app()->thread());
    QCOMPARE(
        readBytes(getAppDataFolder(QStringLiteral("configs")) + QStringLiteral("shared_lang.txt")),
        QByteArray("de.qm"));
}

void TestAppLanguage::sheetText_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected"); // {P}: primary colour, {F}: foreground

    // Both placeholders in this sheet end up as the primary colour, hence {P} twice in the
    // expected text.
    const QString first = sheetFile(
        QStringLiteral("first.qss"), "QLabel{color:%primary_color;background:%windows_color;}");
    // The second height has "px" directly behind the placeholder, so replacing must not depend on
    // a delimiter after the name. The blank before the value is gone in the result: "height:
    // %menu_item_heightpx" becomes "height:17.28px".
    const QString second = sheetFile(QStringLiteral("second.qss"),
        "QPushButton{color:%forground_color;min-height: %menu_item_height;}\n"
        "QMenu::item{height: %menu_item_heightpx;}");
    // 17.28 is 18 times a UI scale of 0.96, so this row fits a run at that scale; at 1.25 the
    // value would be 22.5. Sheets keep the order of the list, and each is followed by a blank and
    // CR LF.
    QTest::newRow("two sheets with every placeholder") << QStringList { first, second }
                                                       << kFontRule
            + QStringLiteral("QLabel{color:{P};background:{P};} \r\n"
                             "QPushButton{color:{F};min-height:17.28;}\n"
                             "QMenu::item{height:17.28px;} \r\n");
    QTest::newRow("no sheets") << QStringList() << kFontRule;
    // A file that cannot be read adds no text but still gets its separator, which tells this
    // result from the one for an empty list.
    QTest::newRow("a missing sheet")
        << QStringList { QDir::currentPath() + QStringLiteral("/sheets/none.qss") }
        << kFontRule + QStringLiteral(" \r\n");
}

void TestAppLanguage::sheetText()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    RAppTheme* theme = RAppTheme::instance();
    expected.replace(QStringLiteral("{P}"), theme->primaryColor().name());
    expected.replace(QStringLiteral("{F}"), theme->forgroundColor().name());
    LogCapture log;
    app()->setMainQss(files);
    QCOMPARE(qApp->styleSheet(), expected);
    // One line is logged per list entry, the missing file included.
    QCOMPARE(log.messages().filter(QStringLiteral("Load qss:")).size(), files.size());
    QVERIFY(log.contains(QStringLiteral("setMainQss finished.")));
}

void TestAppLanguage::librarySheetsParse()
{
    // Qt reports a sheet it cannot parse only as a logged warning, so the capture must cover the
    // polishing below.
    LogCapture log;
    app()->setMainQss({ QStringLiteral(":/rav.qss"), QStringLiteral(":/main.qss") });
    const QString sheet = qApp->styleSheet();
    // No percent sign may be left: one would mean a placeholder in either sheet that was not
    // replaced.
    QVERIFY(!sheet.contains(QLatin1Char('%')));
    QVERIFY(sheet.contains(QStringLiteral("QLabel#hostLabel")));
    // Qt parses the application sheet when it polishes a widget.
    QLabel label(QStringLiteral("host"));
    // The name has to match the selector "QLabel#hostLabel", or the host's rule would not reach
    // this label.
    label.setObjectName(QStringLiteral("hostLabel"));
    QPushButton button(QStringLiteral("button"));
    label.show();
    button.show();
    label.ensurePolished();
    button.ensurePolished();
    QVERIFY2(!log.contains(QStringLiteral("Could not parse")),
        qPrintable(log.messages().join(QLatin1Char('\n'))));
    QVERIFY(QApplication::font().styleStrategy() & QFont::PreferAntialias);
    // The host's rule applied: its minimum height is the scaled menu height.
    QCOMPARE(label.minimumHeight(), int(18 * DPIRatio()));
    // The sheet belongs to the whole application, so it is cleared for the cases that follow.
    qApp->setStyleSheet(QString());
}

// Run under Xvfb with QT_FONT_DPI=120: a UI scale of 1.25.
void TestAppLanguage::sheetFollowsTheUiScale()
{
    REQUIRE_X11();
    // A run at another scale stops here with the actual ratio. 120 DPI over the usual 96 gives
    // 1.25.
    QCOMPARE(DPIRatio(), 1.25);
    const QString file
        = sheetFile(QStringLiteral("scaled.qss"), "QMenu::item{height: %menu_item_height;}");
    app()->setMainQss({ file });
    // 18 times 1.25 is 22.5; the fraction stays in the sheet and is not rounded.
    QVERIFY2(qApp->styleSheet().contains(QStringLiteral("height:22.5;")),
        qPrintable(qApp->styleSheet()));
    qApp->setStyleSheet(QString());
}

APP_TEST_MAIN(TestAppLanguage)

#include "tst_applanguage.moc"
