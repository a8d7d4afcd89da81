#pragma once

#include "reelkit_export.h"

#include <QString>

class QWidget;
class RComboBox;

// One row of the kit's table of 23 user-interface languages.
struct LocaleMapping
{
    // A QLocale::Language value.
    int language = 0;
    // A QLocale::Country value; 0 where the row names none.
    int country = 0;
    // The row's position in the table.
    int index = 0;
    // Whether the row matches only when the country matches too.
    bool matchCountry = false;
    // The text the language box shows.
    QString name;
    // The language code: the base name of the translation file ("de" for
    // "de.qm").
    QString code;
};

// A new language box owned by parent: one item per row in table order, the
// native name as text and code + ".qm" as Qt::UserRole data (the two
// traditional Chinese rows both carry "zh-TW.qm"), 25 x DPIRatio() pixels
// high. The box's default item stays current.
REELKIT_EXPORT RComboBox* GetLangCombox(QWidget* parent);

// The row that suits the default QLocale (the system's unless the
// application set another): the first row whose language matches and, for
// rows that require it, whose country matches too; row 0 ("English (US)",
// "en") when none does.
REELKIT_EXPORT const LocaleMapping getDefaultUILang();
