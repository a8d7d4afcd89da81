/*
 * Builds a label centred by stretches above and below it, then hands RWidget the colours and
 * corner radii for the background.
 */
#include "widgets/controls/rthreestatebutton.h"

#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QLabel>

RThreeStateButton::RThreeStateButton(const QString& text, QWidget* parent)
    : RWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    QBoxLayout* layout = getBoxLayout(Qt::Vertical);
    layout->addStretch();
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addStretch();
    set_three_state(true);
    set_trans_event_to_parent(true);

    const RAppTheme* theme = RAppTheme::instance();
    // Button colours 2 serve as the normal state and 1 as the selected one; the hover colour is
    // derived from the normal one.
    const QColor normal = theme->buttonColors(2).background;
    setBackgroundColor(
        normal, theme->hoverColor(normal, true), theme->buttonColors(1).background, true);
    // Scaled, then cut to whole pixels: a ratio of 1.5 gives 3.
    const int radius = int(2 * DPIRatio());
    setRadius(radius, radius, radius, radius, true);
    setFocusPolicy(Qt::StrongFocus);
}

void RThreeStateButton::setTopCornerRadius(int r)
{
    // r is used as given, without DPIRatio().
    setRadius(r, r, 0, 0, true);
}
