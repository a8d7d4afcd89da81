/*
 * Runs four text replacements in turn over its own copy of the sheet; colours are written as
 * #rrggbb, so any alpha is dropped.
 */
#include "resources/stylesheetplaceholders_p.h"

namespace reelkit {

QString fillStyleSheetPlaceholders(
    QString sheet, qreal dpiRatio, const QColor& primary, const QColor& forground)
{
    sheet.replace(QStringLiteral(" %menu_item_height"), QString::number(dpiRatio * 18, 'g', 6));
    sheet.replace(QStringLiteral("%primary_color"), primary.name());
    sheet.replace(QStringLiteral("%forground_color"), forground.name());
    sheet.replace(QStringLiteral("%windows_color"), primary.name());
    return sheet;
}

} // namespace reelkit
