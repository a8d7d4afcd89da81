/*
 * Feeds the box's own text signal into signalValueChanged and takes its style sheet from the
 * theme, at construction and again at each themeChanged. The silent setter mutes both signals,
 * since the second is sent from a slot on the first.
 */
#include "widgets/controls/rspinbox.h"

#include "widgets/controls/spinboxstyle_p.h"
#include "widgets/rapptheme.h"

#include <QWheelEvent>

RSpinBox::RSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    // Leaves out the focus by wheel that QSpinBox has by default: a turn over the box would
    // otherwise focus it and get past the test in wheelEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setMinimumHeight(28);
    // textChanged carries the same text as the deprecated
    // valueChanged(QString), at the same moment.
    connect(this, &QSpinBox::textChanged, this, &RSpinBox::slotValueChanged);
    applyTheme();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, &RSpinBox::applyTheme);
}

void RSpinBox::setValue(int value, bool emitSignals)
{
    if (emitSignals) {
        QSpinBox::setValue(value);
        return;
    }
    const bool wasBlocked = blockSignals(true);
    QSpinBox::setValue(value);
    blockSignals(wasBlocked);
}

void RSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus() || !ignoreWheel) {
        QSpinBox::wheelEvent(event);
        return;
    }
    event->ignore();
}

void RSpinBox::slotValueChanged(QString value)
{
    emit signalValueChanged(value);
}

void RSpinBox::applyTheme()
{
    setStyleSheet(reelkit::spinBoxStyleSheet(
        QStringLiteral("QSpinBox"), reelkit::SpinArrowRule::HoverImage, RAppTheme::instance()));
}
