/*
 * Presets a time field's display format and its current section.
 */
#include "widgets/controls/rduartionedit.h"

#include "widgets/displayformats_p.h"

RDuartionEdit::RDuartionEdit(QWidget* parent)
    : QTimeEdit(parent)
{
    setDisplayFormat(QLatin1String(reelkit::kTimeMsFormat));
    setCurrentSectionIndex(2);
}
