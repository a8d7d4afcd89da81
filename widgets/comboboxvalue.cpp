/*
 * Reads the current item's data after checking both box and index.
 */
#include "widgets/comboboxvalue.h"

#include <QComboBox>

QVariant getItemVal(const QComboBox* box)
{
    if (!box || box->currentIndex() < 0)
        return QVariant();
    return box->currentData(Qt::UserRole);
}
