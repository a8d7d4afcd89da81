#pragma once

#include "reelkit_export.h"

#include <QLineEdit>

// A line edit with a fixed light look of its own (border, background, text
// and selection colours for the normal, focused, hovered and disabled
// states), whatever the theme or the application sheet says: a widget's own
// sheet wins over the application's. Calling setStyleSheet replaces the look.
class REELKIT_EXPORT RLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit RLineEdit(const QString& text, QWidget* parent = nullptr);
    explicit RLineEdit(QWidget* parent = nullptr);
};
