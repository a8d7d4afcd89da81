/*
 * Offers the language table as a filled combo box and picks the row for the default locale.
 */
#include "widgets/localemapping.h"

#include "widgets/controls/rcombobox.h"
#include "widgets/localematch_p.h"
#include "widgets/uiscale.h"

#include <QIcon>
#include <QLocale>

RComboBox* GetLangCombox(QWidget* parent)
{
    auto* box = new RComboBox(parent);
    for (const LocaleMapping& row : reelkit::localeTable())
        box->addItem(QIcon(), row.name, row.code + QStringLiteral(".qm"));
    box->setFixedHeight(int(25 * DPIRatio()));
    return box;
}

const LocaleMapping getDefaultUILang()
{
    const QLocale locale;
    const int row = reelkit::localeRowFor(int(locale.language()), int(locale.country()));
    // The returned row number serves as a position, which works because index and place in the
    // table agree.
    return reelkit::localeTable().at(size_t(row));
}
