#include "widgets/controls/rdoublespinbox.h"

#include "widgets/controls/spinboxstyle_p.h"
#include "widgets/rapptheme.h"

#include <QWheelEvent>

RDoubleSpinBox::RDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setDecimals(1);
    setMinimumHeight(28);
    // textChanged carries the same text as the deprecated
    // valueChanged(QString), at the same moment.
    connect(this, &QDoubleSpinBox::textChanged, this, &RDoubleSpinBox::slotValueChanged);
    applyTheme();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, &RDoubleSpinBox::applyTheme);
}

RDoubleSpinBox::RDoubleSpinBox(double min, double max, QWidget* parent)
    : RDoubleSpinBox(parent)
{
    setRange(min, max);
}

void RDoubleSpinBox::setValue(double value, bool emitSignals)
{
    if (emitSignals) {
        QDoubleSpinBox::setValue(value);
        return;
    }
    const bool wasBlocked = blockSignals(true);
    QDoubleSpinBox::setValue(value);
    blockSignals(wasBlocked);
}

void RDoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus() || !ignoreWheel) {
        QDoubleSpinBox::wheelEvent(event);
        return;
    }
    event->ignore();
}

void RDoubleSpinBox::slotValueChanged(QString)
{
    // The box's value is already the new one when its text is announced,
    // and lies in its range. Reading the text back instead would go through
    // QString::toDouble, which knows only the C locale ("2,5" reads as 0)
    // and no prefix.
    emit signalValueChanged(value());
}

void RDoubleSpinBox::applyTheme()
{
    setStyleSheet(reelkit::spinBoxStyleSheet(QStringLiteral("QDoubleSpinBox"),
        reelkit::SpinArrowRule::HoverImage, RAppTheme::instance()));
}
