#pragma once

#include "reelkit_export.h"

#include <QMenu>

class QWidget;

// The kit's pop-up menu: frameless, without the system's drop shadow and
// with a translucent background that the style sheet paints, so that the
// library sheet (or a caller's background and padding) gives every menu the
// same look.
class REELKIT_EXPORT RMenu : public QMenu
{
    Q_OBJECT

public:
    explicit RMenu(const QString& title, QWidget* parent = nullptr);
    explicit RMenu(QWidget* parent = nullptr);

    // Adds the widget as an entry of its own and returns its action (a child
    // of the menu), which can be hidden or disabled like any other. A null
    // widget adds nothing: a warning, and null.
    QAction* addWidget(QWidget* widget);

    // Fits the minimum width to the widest action text (as written, "&"
    // included) plus 25 x DPIRatio().
    void adjust_width();

    // The first top-level action whose dynamic property propertyName, as
    // text, is exactly value; an action without the property reads as "".
    QAction* getActionById(const QString& propertyName, const QString& value) const;

    // Each replaces the menu's whole style sheet, so the later call wins.
    // The colour is any style-sheet colour text ("#223344", "rgba(...)").
    void setBackgroundColor(const QString& colour);
    void setPadding(float left, float top, float right, float bottom);

private:
    void setUpWindow();
};
