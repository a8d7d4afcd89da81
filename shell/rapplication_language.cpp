/*
 * Chooses a translation file, loads it and makes it the library's single installed translator.
 * setupLanguage takes a file name or falls back to the stored one, and hands the loaded object to
 * replaceTranslator, which owns it from then on. Installer language names take a separate path:
 * get_setup_lang turns them into file names through a fixed table.
 */
#include "shell/rapplication.h"

#include "foundation/folders.h"
#include "foundation/formatting.h"
#include "foundation/rsettings.h"
#include "foundation/textfiles.h"

#include <QDebug>
#include <QFile>
#include <QTranslator>

namespace {

// The closing slash is needed because setupLanguage appends the file name directly: "de.qm" gives
// ":/resource/lang/de.qm".
const QString kLangFolder = QStringLiteral(":/resource/lang/");
const QString kSecondLangFolder = QStringLiteral(":/lang/");
const QString kDefaultLang = QStringLiteral("en.qm");

// Several names may share one file, as "Israel" and "Hebrew" do with he.qm.
struct InstallerLanguage
{
    const char* name;
    const char* file;
};

// Compared in this order; the first match wins.
constexpr InstallerLanguage kInstallerLanguages[] = {
    { "Japanese", "ja.qm" },
    { "Chinese", "zh-CN.qm" },
    { "Taiwan", "zh-TW.qm" },
    { "ChineseTraditional", "zh-TW.qm" },
    { "HongKong", "zh-TW.qm" },
    { "German", "de.qm" },
    { "French", "fr.qm" },
    { "Spanish", "es.qm" },
    { "Israel", "he.qm" },
    { "Hebrew", "he.qm" },
    { "Italiano", "it.qm" },
    { "Italian", "it.qm" },
    { "Portuguese", "pt.qm" },
    { "BrazilianPortuguese", "pt.qm" },
    { "Russian", "ru.qm" },
    { "Poland", "pl.qm" },
    { "Polish", "pl.qm" },
    { "Dutch", "nl.qm" },
    { "Korean", "ko.qm" },
    { "Basque", "eu.qm" },
    { "Catalan", "ca.qm" },
    { "Corsican", "co.qm" },
    { "Czech", "cs.qm" },
    { "Danish", "da.qm" },
    { "EnglishBritish", "en.qm" },
    { "Finnish", "fi.qm" },
    { "Greek", "el.qm" },
    { "Hungarian", "hu.qm" },
    { "Norwegian", "no.qm" },
    { "ScottishGaelic", "gd.qm" },
    { "SerbianCyrillic", "sr.qm" },
    { "SerbianLatin", "sr.qm" },
    { "Slovak", "sk.qm" },
    { "Slovenian", "sl.qm" },
    { "Turkish", "tr.qm" },
    { "Ukrainian", "uk.qm" },
};

} // namespace

void RApplication::setupLanguage(const QString& language)
{
    QString lang = language.isEmpty() ? get_app_settings()->get_lang(true) : language;
    // A name missing from the first folder is replaced by en.qm before anything is loaded.
    if (!QFile::exists(kLangFolder + lang))
        lang = kDefaultLang;
    auto* translator = new QTranslator;
    if (!translator->load(lang, kLangFolder) && !translator->load(lang, kSecondLangFolder)) {
        qWarning() << "Load Lang Failed:" << lang;
        // The result is not checked: the translator is installed even when this load fails, and
        // texts then appear in their source form.
        translator->load(kDefaultLang, kLangFolder);
    }
    // The new translator goes in before the old one comes out, so a window
    // never shows a moment of source texts between two languages. Keeping the
    // old one would let texts the new language lacks fall through to it (and
    // leak one translator per change).
    replaceTranslator(translator);
    writeAppPath();
    qInfo() << "Program Language:" << lang;
}

void RApplication::replaceTranslator(QTranslator* translator)
{
    // Qt asks the most recently installed translator first, so the new language already wins while
    // both are installed.
    QCoreApplication::installTranslator(translator);
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = translator;
}

QString RApplication::get_lang_setting()
{
    const QString lang = get_app_settings()->get_lang(false);
    if (lang.isEmpty())
        return kDefaultLang;
    // Qt resource paths are case-sensitive, so the lower-case names would not find files stored as
    // zh-CN.qm and zh-TW.qm.
    if (lang == QLatin1String("zh-cn.qm"))
        return QStringLiteral("zh-CN.qm");
    if (lang == QLatin1String("zh-tw.qm"))
        return QStringLiteral("zh-TW.qm");
    return lang;
}

QString RApplication::get_setup_lang(const QString& installerName)
{
    for (const InstallerLanguage& row : kInstallerLanguages) {
        if (StrEquals(installerName, QLatin1String(row.name)))
            return QLatin1String(row.file);
    }
    return kDefaultLang;
}

// Runs at each setupLanguage call, so the stored path follows an executable that has moved. The
// file name is joined without a separator and relies on the folder text ending in one.
void RApplication::writeAppPath()
{
    SaveFile(QCoreApplication::applicationFilePath(),
        getAppDataFolder(QString()) + QStringLiteral("app_path.txt"));
}
