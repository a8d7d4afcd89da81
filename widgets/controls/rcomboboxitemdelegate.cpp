/*
 * Draws rows without the standard item painting: only the display text is taken from the model, so
 * icons, check marks and an item's own colours do not appear.
 */
#include "widgets/controls/rcomboboxitemdelegate.h"

#include <QPainter>

void RComboBoxItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses the same painter for the following rows, so pen, brush and render hint are put
    // back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background
        = selected ? option.palette.highlight().color() : option.palette.base().color();
    const QColor text
        = selected ? option.palette.highlightedText().color() : option.palette.text().color();

    const QRect cell = option.rect.adjusted(2, 1, -2, -1);
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(cell, 4, 4);

    painter->setPen(text);
    // Text too long for the row is cut off at this rectangle, without an ellipsis.
    painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
        index.data(Qt::DisplayRole).toString());

    if ((option.state & QStyle::State_MouseOver) && !selected) {
        QColor tint = background;
        tint.setAlpha(30);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(cell, 4, 4);
    }
    painter->restore();
}

QSize RComboBoxItemDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(size.height() + 6);
    return size;
}
