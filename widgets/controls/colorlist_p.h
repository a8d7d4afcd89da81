#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The named-colour list that fills the colour picker's grid
// (":/Skin/color.txt", one "#RRGGBB|Name|display name" a line), read line by
// line apart from the widget so that its rules can be checked on their own.
namespace reelkit {

struct ColorListEntry
{
    QColor color;
    // The name the swatch and the picker's button show (the second field).
    QString text;
};

// The line split at "|", empty parts dropped: exactly three parts, the first
// (trimmed) a colour QColor understands, give the colour and the second part
// trimmed. Anything else is a line to skip (nothing).
std::optional<ColorListEntry> parseColorListLine(const QString& line);

} // namespace reelkit
