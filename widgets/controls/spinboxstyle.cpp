/*
 * Builds a style sheet as text, with the caller's selector in front of each rule. Two kinds of
 * placeholder share the %1 notation: those in the button and arrow templates are filled as the
 * rule is added, while %1 to %10 of the field rules stay open until the joined text takes the
 * theme's colours. The colours end up as plain text, so the sheet has to be built again after a
 * theme change.
 */
#include "widgets/controls/spinboxstyle_p.h"

#include "widgets/rapptheme.h"

#include <QStringList>

#include <utility>

namespace reelkit {

namespace {

struct Rule
{
    const char* subject;
    const char* declarations;
};

// Between rules of equal weight the later one wins, so the order counts: a focused field under the
// mouse takes the border and background of :focus, not of :hover.
const Rule kField[] = {
    { "",
        "background-color: %1; color: %2; border: 1px solid %3; border-radius: 4px; "
        "padding: 4px 6px; padding-right: 4px; selection-background-color: %6; "
        "selection-color: white;" },
    { ":hover", "border-color: %4; background-color: %7;" },
    { ":focus", "border-color: %5; border-width: 2px; background-color: %1; outline: none;" },
    { ":disabled", "background-color: %8; color: %9; border-color: %10; opacity: 0.6;" },
};

// The edge "top" gives the position "top right" and border-top-right-radius.
const char* const kButton = "subcontrol-origin: border; subcontrol-position: %1 right; "
                            "width: 24px; border: none; border-%1-right-radius: 4px; "
                            "background-color: transparent;";
const char* const kButtonHover = "background-color: rgba(0, 0, 0, 0.03); border-radius: 4px;";
const char* const kButtonPressed = "background-color: rgba(0, 0, 0, 0.08); border-radius: 4px;";
const char* const kArrow = "image: url(:/Skin/Control/%1_arrow.svg); width: 22px; height: 18px;";
const char* const kArrowHover = "image: url(:/Skin/Control/%1_arrow-hover.svg);";
const char* const kArrowDisabled = "opacity: 0.5;";

} // namespace

QString spinBoxStyleSheet(const QString& selector, SpinArrowRule arrows, const RAppTheme* theme)
{
    QStringList rules;
    const auto add = [&](const QString& subject, const QString& declarations) {
        rules << selector + subject + QStringLiteral(" { ") + declarations + QStringLiteral(" }");
    };
    for (const Rule& rule : kField)
        add(QLatin1String(rule.subject), QLatin1String(rule.declarations));
    for (const auto& [button, edge] : { std::pair("up", "top"), std::pair("down", "bottom") }) {
        const QString name = QLatin1String(button);
        // Names and edges must be filled in here; a %1 left open would receive the field colour at
        // the end.
        add(QStringLiteral("::%1-button").arg(name),
            QString::fromLatin1(kButton).arg(QLatin1String(edge)));
        add(QStringLiteral("::%1-button:hover").arg(name), QLatin1String(kButtonHover));
        add(QStringLiteral("::%1-button:pressed").arg(name), QLatin1String(kButtonPressed));
        add(QStringLiteral("::%1-arrow").arg(name), QString::fromLatin1(kArrow).arg(name));
        if (arrows == SpinArrowRule::HoverImage)
            add(QStringLiteral("::%1-arrow:hover").arg(name),
                QString::fromLatin1(kArrowHover).arg(name));
        else
            add(QStringLiteral("::%1-arrow:disabled").arg(name), QLatin1String(kArrowDisabled));
    }

    // %1 to %9 are field, text, border, hovered border, selected border, accent, hovered field,
    // disabled background and disabled text. %10 is filled by a second arg() call, once it is the
    // lowest number left; it equals %8, so a disabled field's border merges with its background.
    const QColor field = theme->forgroundColor();
    const QColor border = theme->borderColor();
    const QColor text = theme->textColor();
    // One multi-argument arg(): the colours' names hold no '%', and %1 is
    // never read as the start of %10.
    return rules.join(QLatin1Char('\n'))
        .arg(field.name(), text.name(), border.name(), theme->borderHoverColor().name(),
            theme->borderSelectedColor().name(), theme->accentColor().name(),
            theme->hoverColor(field, true).name(), theme->hoverColor(border, false).name(),
            theme->hoverColor(text, false).name())
        .arg(theme->hoverColor(border, false).name());
}

} // namespace reelkit
