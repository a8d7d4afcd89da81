/*
 * Draws a colour swatch and handles its mouse input. Press and move take the focus, and release
 * marks the item as selected before it emits the signal, so directly connected slots find the mark
 * set.
 */
#include "widgets/controls/colorpickeritem.h"

#include <QPainter>

ColorPickerItem::ColorPickerItem(const QColor& color, const QString& text, QWidget* parent)
    : QFrame(parent)
    , m_color(color)
    , m_text(text)
{
    setToolTip(text);
}

void ColorPickerItem::setColor(QColor color, QString text)
{
    m_color = color;
    m_text = text;
    setToolTip(text);
    update();
}

void ColorPickerItem::setColor(QColor color)
{
    m_color = color;
    update();
}

void ColorPickerItem::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    setFocus();
    update();
}

void ColorPickerItem::mouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    setFocus();
    update();
}

void ColorPickerItem::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_selected = true;
    emit selected();
}

void ColorPickerItem::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(QPen(Qt::gray, 0));
    if (m_selected)
        painter.drawRect(1, 1, w - 3, h - 3);
    painter.setPen(QPen(Qt::black, 0));
    // An outline reaches one pixel beyond the size given: at w = 20 it runs from 3 to 16, and the
    // fill covers 4 to 15 inside it.
    painter.drawRect(3, 3, w - 7, h - 7);
    painter.fillRect(4, 4, w - 8, h - 8, m_color);
    if (hasFocus())
        painter.drawRect(0, 0, w - 1, h - 1);
}
