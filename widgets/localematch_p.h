#pragma once

#include "widgets/localemapping.h"

#include <array>

// The language table and the matching of a locale against it, kept apart
// from QLocale so that every language and country can be tried, also the
// pairs Qt never makes a locale of.
namespace reelkit {

constexpr int kLocaleRows = 23;

// The table, in its fixed order.
const std::array<LocaleMapping, kLocaleRows>& localeTable();

// The row for a QLocale language and country: rows are tried in order, a
// row without the match-country flag matching on the language alone; 0 when
// none matches.
int localeRowFor(int language, int country);

} // namespace reelkit
