#pragma once

#include "reelkit_export.h"

#include <QWidget>

class QHBoxLayout;
class RDropDownList;

// The pop-up window of an RDropDownList: a Qt::Popup that hosts whatever
// widget the list was given, and knows whether it is showing (set when it
// is shown, cleared when Qt closes it on a click outside, or when the list
// hides it).
class REELKIT_EXPORT RDropDownListPopPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RDropDownListPopPanel(QWidget* parent = nullptr);

    // Appends a non-null widget to the panel's row.
    void setDropDownPanel(QWidget* widget);
    bool isShowing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class RDropDownList;

    bool m_showing = false;
    QHBoxLayout* m_layout = nullptr;
};
