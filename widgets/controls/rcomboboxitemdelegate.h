#pragma once

#include "reelkit_export.h"

#include <QStyledItemDelegate>

// Paints the rows of RComboBox's pop-up: a rounded background (the palette's
// highlight for the selected row, its base otherwise), the text inset by 10
// pixels and a faint hover tint; each row is 6 pixels taller than the
// standard one.
class REELKIT_EXPORT RComboBoxItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
