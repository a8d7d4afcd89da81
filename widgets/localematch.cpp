/*
 * Holds the table of interface languages and finds the row for a language and country number. The
 * search runs from the top and the first fitting row wins, so the order of the rows is part of the
 * rule. The static_asserts tie the bare numbers to Qt's enums: a Qt that numbers them differently
 * stops the build instead of matching wrong languages.
 */
#include "widgets/localematch_p.h"

#include <QLocale>

// The table names Qt's enums by number; they must stay Qt's.
static_assert(
    QLocale::English == 31 && QLocale::UnitedStates == 225 && QLocale::UnitedKingdom == 224,
    "English rows");
static_assert(QLocale::German == 42 && QLocale::French == 37 && QLocale::Italian == 58
        && QLocale::Spanish == 111,
    "German to Spanish");
static_assert(QLocale::Japanese == 59 && QLocale::Japan == 108 && QLocale::Korean == 66
        && QLocale::SouthKorea == 114,
    "Japanese and Korean");
static_assert(QLocale::Portuguese == 91 && QLocale::Russian == 96 && QLocale::Dutch == 30
        && QLocale::Polish == 90,
    "Portuguese to Polish");
// Hebrew has two rows: 48 with 105 gives row 12, while 48 with another country passes it and gives
// row 13. In the reverse order row 13 would take both.
static_assert(QLocale::Hebrew == 48 && QLocale::Israel == 105, "Hebrew rows");
static_assert(QLocale::Finnish == 36 && QLocale::Danish == 29 && QLocale::Irish == 57
        && QLocale::Czech == 28 && QLocale::Swedish == 114 && QLocale::Arabic == 8,
    "Finnish to Arabic");
static_assert(QLocale::Chinese == 25 && QLocale::China == 44 && QLocale::Taiwan == 208
        && QLocale::HongKong == 97,
    "Chinese rows");

namespace reelkit {

// Built at the first call and shared from then on. Each index must equal the row's place, because
// getDefaultUILang() passes the index it gets to at(). More rows than kLocaleRows do not compile;
// fewer would leave blank rows at the end.
const std::array<LocaleMapping, kLocaleRows>& localeTable()
{
    // Row 9 starts with a Latin "P"; row 13 carries hiriq points (U+05B4)
    // after its first and third letters. Both are kept as shipped.
    static const std::array<LocaleMapping, kLocaleRows> table { {
        { 31, 225, 0, true, QStringLiteral("English (US)"), QStringLiteral("en") },
        { 31, 224, 1, true, QStringLiteral("English (UK)"), QStringLiteral("en") },
        { 42, 0, 2, false, QStringLiteral("Deutsche"), QStringLiteral("de") },
        { 37, 0, 3, false, QStringLiteral("Français"), QStringLiteral("fr") },
        { 58, 0, 4, false, QStringLiteral("Italiano"), QStringLiteral("it") },
        { 111, 0, 5, false, QStringLiteral("Español"), QStringLiteral("es") },
        { 59, 108, 6, false, QStringLiteral("日本語"), QStringLiteral("ja") },
        { 66, 114, 7, false, QStringLiteral("한국어"), QStringLiteral("ko") },
        { 91, 0, 8, false, QStringLiteral("Português"), QStringLiteral("pt") },
        { 96, 0, 9, false, QStringLiteral("Pусский"), QStringLiteral("ru") },
        { 30, 0, 10, false, QStringLiteral("Nederlands"), QStringLiteral("nl") },
        { 90, 0, 11, false, QStringLiteral("Polskie"), QStringLiteral("pl") },
        { 48, 105, 12, true, QStringLiteral("ישראל"), QStringLiteral("he") },
        { 48, 0, 13, false, QStringLiteral("עִברִית"), QStringLiteral("iw") },
        { 36, 0, 14, false, QStringLiteral("Suomi"), QStringLiteral("fi") },
        { 29, 0, 15, false, QStringLiteral("Danmark"), QStringLiteral("da") },
        { 57, 0, 16, false, QStringLiteral("Éireann"), QStringLiteral("ga") },
        { 28, 0, 17, false, QStringLiteral("Czech"), QStringLiteral("cs") },
        { 114, 0, 18, false, QStringLiteral("Swedish"), QStringLiteral("sv") },
        { 8, 0, 19, false, QStringLiteral("عربي"), QStringLiteral("ar") },
        { 25, 44, 20, true, QStringLiteral("简体中文"), QStringLiteral("zh-CN") },
        { 25, 208, 21, true, QStringLiteral("繁体中文 (台湾)"), QStringLiteral("zh-TW") },
        { 25, 97, 22, true, QStringLiteral("繁体中文 (香港)"), QStringLiteral("zh-TW") },
    } };
    return table;
}

int localeRowFor(int language, int country)
{
    for (const LocaleMapping& row : localeTable()) {
        if (row.language != language)
            continue;
        // The Japanese and Korean rows name a country but do not require it, so 59 with any
        // country gives row 6.
        if (!row.matchCountry || row.country == country)
            return row.index;
    }
    // Chinese with a country other than 44, 208 or 97 also ends here, as its three rows all
    // require theirs.
    return 0;
}

} // namespace reelkit
