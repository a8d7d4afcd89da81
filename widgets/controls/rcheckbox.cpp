/*
 * Hands the label and the parent to QCheckBox, nothing more.
 */
#include "widgets/controls/rcheckbox.h"

RCheckBox::RCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{ }
