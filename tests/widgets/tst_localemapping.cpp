// The language table, the default language for a locale and the language box.

#include "widgets/comboboxvalue.h"
#include "widgets/controls/rcombobox.h"
#include "widgets/localemapping.h"
#include "widgets/localematch_p.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"
#include "widgettest.h"

#include <QLocale>

namespace {

// One expected table row. The row number is not stored, because the position in the vector stands
// for it.
struct Expected
{
    const char* code;
    QString name;
};

// The rows as shipped, written out in escapes so that the source file's
// own encoding cannot hide a wrong character.
QVector<Expected> shippedRows()
{
    // The order is part of the expectation, since position is compared with each row's index.
    // Codes do not identify a row: "en" stands at 0 and 1, and "zh-TW" at 21 and 22. A row
    // inserted in the middle shifts the numbers used by the tests below.
    return {
        { "en", QStringLiteral("English (US)") },
        { "en", QStringLiteral("English (UK)") },
        { "de", QStringLiteral("Deutsche") },
        { "fr", QStringLiteral("Fran\u00E7ais") },
        { "it", QStringLiteral("Italiano") },
        { "es", QStringLiteral("Espa\u00F1ol") },
        { "ja", QStringLiteral("\u65E5\u672C\u8A9E") },
        { "ko", QStringLiteral("\uD55C\uAD6D\uC5B4") },
        { "pt", QStringLiteral("Portugu\u00EAs") },
        { "ru", QStringLiteral("P\u0443\u0441\u0441\u043A\u0438\u0439") },
        { "nl", QStringLiteral("Nederlands") },
        { "pl", QStringLiteral("Polskie") },
        { "he", QStringLiteral("\u05D9\u05E9\u05E8\u05D0\u05DC") },
        { "iw", QStringLiteral("\u05E2\u05B4\u05D1\u05E8\u05B4\u05D9\u05EA") },
        { "fi", QStringLiteral("Suomi") },
        { "da", QStringLiteral("Danmark") },
        { "ga", QStringLiteral("\u00C9ireann") },
        { "cs", QStringLiteral("Czech") },
        { "sv", QStringLiteral("Swedish") },
        { "ar", QStringLiteral("\u0639\u0631\u0628\u064A") },
        { "zh-CN", QStringLiteral("\u7B80\u4F53\u4E2D\u6587") },
        { "zh-TW", QStringLiteral("\u7E41\u4F53\u4E2D\u6587 (\u53F0\u6E7E)") },
        { "zh-TW", QStringLiteral("\u7E41\u4F53\u4E2D\u6587 (\u9999\u6E2F)") },
    };
}

} // namespace

class TestLocaleMapping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tableAsShipped();
    void defaultForLocale_data();
    void defaultForLocale();
    void pairsWithoutALocale_data();
    void pairsWithoutALocale();
    void languageBox();

private:
    // The default locale as it stood before the current test function or data row.
    QLocale m_saved;
};

// QtTest calls this before each test function and each data row. A default-constructed QLocale is
// a copy of the current default, so this records what cleanup() has to put back.
void TestLocaleMapping::init()
{
    m_saved = QLocale();
}

// Runs after a failed row too, so a locale set by defaultForLocale() does not reach the next one.
void TestLocaleMapping::cleanup()
{
    QLocale::setDefault(m_saved);
}

void TestLocaleMapping::tableAsShipped()
{
    const auto& table = reelkit::localeTable();
    const QVector<Expected> rows = shippedRows();
    // Comparing the sizes first keeps the loop in range, because a failed QCOMPARE returns from
    // the function. The cast is needed as QCOMPARE wants the same type on both sides.
    QCOMPARE(int(table.size()), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // The index has to equal the position; defaultForLocale() relies on this when it uses a
        // row number to look up the name.
        QCOMPARE(table.at(size_t(i)).index, i);
        QCOMPARE(table.at(size_t(i)).code, QString::fromLatin1(rows.at(i).code));
        QCOMPARE(table.at(size_t(i)).name, rows.at(i).name);
    }
    // A Latin P before the Cyrillic letters; hiriq after the first and
    // third Hebrew letters.
    QCOMPARE(table.at(9).name.at(0).unicode(), ushort(0x0050));
    QCOMPARE(table.at(9).name.at(1).unicode(), ushort(0x0443));
    QCOMPARE(table.at(13).name.at(1).unicode(), ushort(0x05B4));
    QCOMPARE(table.at(13).name.at(4).unicode(), ushort(0x05B4));
    QCOMPARE(table.at(13).name.count(QChar(0x05B4)), 2);
    // The rows that require their country.
    QList<int> countryBound;
    // Rows without this flag can match on language alone, which is why de_AT is expected to reach
    // row 2 below.
    for (const LocaleMapping& row : table)
        if (row.matchCountry)
            countryBound << row.index;
    // These are both English rows, the first Hebrew row and the three Chinese rows. Row 13 is not
    // bound to a country, so it can take Hebrew outside Israel, which row 12 turns down.
    QCOMPARE(countryBound, QList<int>({ 0, 1, 12, 20, 21, 22 }));
    QCOMPARE(table.at(6).country, int(QLocale::Japan));
    QCOMPARE(table.at(7).country, int(QLocale::SouthKorea));
    QCOMPARE(table.at(18).language, int(QLocale::Swedish));
}

// Both row and code are listed because a code can belong to two rows. Row 0 is also the fallback:
// zh_SG finds a language match in rows 20 to 22, but each is bound to another country, so the
// result is 0.
void TestLocaleMapping::defaultForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::newRow("en_US") << "en_US" << 0 << "en";
    QTest::newRow("en_GB") << "en_GB" << 1 << "en";
    QTest::newRow("en_AU: both English rows need their country") << "en_AU" << 0 << "en";
    QTest::newRow("he_IL") << "he_IL" << 12 << "he";
    QTest::newRow("zh_CN") << "zh_CN" << 20 << "zh-CN";
    QTest::newRow("zh_TW") << "zh_TW" << 21 << "zh-TW";
    QTest::newRow("zh_HK") << "zh_HK" << 22 << "zh-TW";
    QTest::newRow("zh_SG falls back") << "zh_SG" << 0 << "en";
    QTest::newRow("ja_JP") << "ja_JP" << 6 << "ja";
    QTest::newRow("de_AT: language alone") << "de_AT" << 2 << "de";
    QTest::newRow("sv_SE") << "sv_SE" << 18 << "sv";
    QTest::newRow("ko_KR") << "ko_KR" << 7 << "ko";
    QTest::newRow("ga_IE") << "ga_IE" << 16 << "ga";
    QTest::newRow("C") << "C" << 0 << "en";
}

void TestLocaleMapping::defaultForLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, row);
    QFETCH(QString, code);
    // getDefaultUILang() takes no argument and follows the application's default locale, so that
    // must be set before the call.
    QLocale::setDefault(QLocale(locale));
    const LocaleMapping chosen = getDefaultUILang();
    QCOMPARE(chosen.index, row);
    QCOMPARE(chosen.code, code);
    // The name tells apart rows that share a code, such as the two English ones.
    QCOMPARE(chosen.name, reelkit::localeTable().at(size_t(row)).name);
}

// Qt turns Hebrew and Japanese for other countries into he_IL and ja_JP,
// so these rows are reached only here.
void TestLocaleMapping::pairsWithoutALocale_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("country");
    QTest::addColumn<int>("row");
    QTest::newRow("Hebrew, United States")
        << int(QLocale::Hebrew) << int(QLocale::UnitedStates) << 13;
    // Israel satisfies the country-bound row 12, which comes ahead of the unbound row 13; the
    // United States pair above skips 12 and ends at 13.
    QTest::newRow("Hebrew, Israel") << int(QLocale::Hebrew) << int(QLocale::Israel) << 12;
    QTest::newRow("Japanese, United States")
        << int(QLocale::Japanese) << int(QLocale::UnitedStates) << 6;
    QTest::newRow("Korean, North Korea") << int(QLocale::Korean) << int(QLocale::NorthKorea) << 7;
    // Country 0 is QLocale::AnyCountry. It fits neither English row's own country, so row 0 comes
    // from the fallback.
    QTest::newRow("English, any country") << int(QLocale::English) << 0 << 0;
    QTest::newRow("Chinese, Macau") << int(QLocale::Chinese) << int(QLocale::Macau) << 0;
    // Welsh shares its country with row 1 but not its language, and the expected 0 shows that a
    // country match alone is not enough.
    QTest::newRow("Welsh") << int(QLocale::Welsh) << int(QLocale::UnitedKingdom) << 0;
}

void TestLocaleMapping::pairsWithoutALocale()
{
    QFETCH(int, language);
    QFETCH(int, country);
    QFETCH(int, row);
    // The pair goes straight to the lookup, without passing through QLocale, which would replace
    // some of these countries.
    QCOMPARE(reelkit::localeRowFor(language, country), row);
}

void TestLocaleMapping::languageBox()
{
    QWidget parent;
    // The box is a child of the stack widget and is destroyed with it, so the test does not delete
    // it.
    RComboBox* box = GetLangCombox(&parent);
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), &parent);
    const QVector<Expected> rows = shippedRows();
    QCOMPARE(box->count(), 23);
    QStringList data;
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(box->itemText(i), rows.at(i).name);
        QVERIFY(box->itemIcon(i).isNull());
        // The user data is the file name made from the code, for example "de" gives "de.qm"; the
        // data is gathered for the duplicate check after the loop.
        data << box->itemData(i, Qt::UserRole).toString();
        QCOMPARE(data.last(), QString::fromLatin1(rows.at(i).code) + QStringLiteral(".qm"));
    }
    // Both Traditional Chinese rows carry the same data, so a stored value alone cannot tell row
    // 21 from row 22.
    QCOMPARE(data.count(QStringLiteral("zh-TW.qm")), 2);
    // The product is truncated, so a ratio of 1.5 gives 37, not 38. Equal minimum and maximum
    // heights show that the height is fixed, not just the current one.
    QCOMPARE(box->height(), int(25 * DPIRatio()));
    QCOMPARE(box->minimumHeight(), box->maximumHeight());
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(getItemVal(box).toString(), QStringLiteral("en.qm"));

    // As a settings page presets it.
    SetComboxByData(box, QStringLiteral("de.qm"), 0, false);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(getItemVal(box).toString(), QStringLiteral("de.qm"));
    // Two entries match this value and the first of them, row 21, is selected.
    SetComboxByData(box, QStringLiteral("zh-TW.qm"), 0, false);
    QCOMPARE(box->currentIndex(), 21);
}

WIDGET_TEST_MAIN(TestLocaleMapping)
#include "tst_localemapping.moc"
