/*
 * Turns a left press into clicked(), carries the text colour in the label's own style sheet, and
 * shortens text to the current width on request. The stored colour and font only serve the
 * getters; what shows on screen comes from the style sheet and setFont().
 */
#include "widgets/controls/rlabel.h"

#include <QFontMetrics>
#include <QMouseEvent>

RLabel::RLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_customFont(font())
{ }

RLabel::RLabel(QWidget* parent)
    : QLabel(parent)
    , m_customFont(font())
{
    setAttribute(Qt::WA_StyledBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void RLabel::setTextColor(const QColor& color)
{
    m_textColor = color;
    // Each set re-polishes the label: only when the sheet changes.
    const QString sheet = QStringLiteral("color: %1;").arg(color.name());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

QColor RLabel::textColor() const
{
    return m_textColor;
}

void RLabel::setCustomFont(const QFont& font)
{
    m_customFont = font;
    setFont(font);
}

QFont RLabel::customFont() const
{
    return m_customFont;
}

void RLabel::setElidedText(Qt::TextElideMode mode)
{
    const QFontMetrics metrics(font());
    const QString full = text();
    // The width is read now, so call this once the label has its size: 200 pixels give a limit of
    // 184, and text measuring exactly 184 stays whole.
    const qreal limit = width() * 0.92;
    if (metrics.horizontalAdvance(full) <= limit)
        return;
    setText(metrics.elidedText(full, mode, int(limit)));
    setToolTip(full);
}

void RLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepted whatever the button, so the press never reaches the parent.
    event->accept();
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
}
