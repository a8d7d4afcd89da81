#pragma once

#include <QColor>
#include <QString>

namespace reelkit {

// Fills the placeholders of the library style sheets; the style-sheet loader
// runs every sheet through this before applying it, because Qt drops a whole
// application sheet that still holds one (it no longer parses).
//
// Replaced case-sensitively, every occurrence:
//   " %menu_item_height"  dpiRatio * 18 ('g', 6 digits); the leading blank goes
//                         too, so "min-height: %menu_item_heightpx" reads
//                         "min-height:17.28px" at a ratio of 0.96
//   "%primary_color"      primary.name()
//   "%forground_color"    forground.name()
//   "%windows_color"      primary.name() as well
QString fillStyleSheetPlaceholders(
    QString sheet, qreal dpiRatio, const QColor& primary, const QColor& forground);

} // namespace reelkit
