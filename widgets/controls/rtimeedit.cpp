/*
 * Sends the field's timeChanged on as signalTimeChanged and builds its style sheet from the theme,
 * at construction and on each themeChanged. Since the one signal is sent from a slot on the other,
 * blocking the field in setTime silences both.
 */
#include "widgets/controls/rtimeedit.h"

#include "widgets/controls/spinboxstyle_p.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QWheelEvent>

RTimeEdit::RTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
{
    // Leaves out the wheel focus a QTimeEdit has by default; with it, a turn of the wheel would
    // focus the field before wheelEvent asks.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setDisplayFormat(QStringLiteral("hh:mm:ss"));
    setMinimumHeight(int(24 * DPIRatio()));
    QTimeEdit::setTime(QTime::currentTime());
    connect(this, &QTimeEdit::timeChanged, this, &RTimeEdit::slotTimeChanged);
    applyTheme();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, &RTimeEdit::applyTheme);
}

RTimeEdit::RTimeEdit(const QTime& time, QWidget* parent)
    : RTimeEdit(parent)
{
    QTimeEdit::setTime(time);
}

void RTimeEdit::setTime(const QTime& time, bool emitSignals)
{
    if (emitSignals) {
        QTimeEdit::setTime(time);
        return;
    }
    // The field still takes and shows the new time; just its signals are held back.
    const bool wasBlocked = blockSignals(true);
    QTimeEdit::setTime(time);
    blockSignals(wasBlocked);
}

void RTimeEdit::wheelEvent(QWheelEvent* event)
{
    if (hasFocus() || !ignoreWheel) {
        QTimeEdit::wheelEvent(event);
        return;
    }
    event->ignore();
}

void RTimeEdit::slotTimeChanged(QTime time)
{
    emit signalTimeChanged(time);
}

void RTimeEdit::applyTheme()
{
    const QString sheet = reelkit::spinBoxStyleSheet(QStringLiteral("QTimeEdit"),
        reelkit::SpinArrowRule::DisabledOpacity, RAppTheme::instance());
    // Each set re-polishes the field.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}
