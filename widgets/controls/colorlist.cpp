/*
 * Parses a colour list line by part count, then by colour; the third part is required but not
 * kept.
 */
#include "widgets/controls/colorlist_p.h"

#include <QStringList>

namespace reelkit {

std::optional<ColorListEntry> parseColorListLine(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    const QColor color(parts.at(0).trimmed());
    if (!color.isValid())
        return std::nullopt;
    return ColorListEntry { color, parts.at(1).trimmed() };
}

} // namespace reelkit
