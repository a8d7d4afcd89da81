#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QPointer>

class QLabel;
class RDropDownListPopPanel;

// A one-line field (optional icon, text elided in the middle, arrow image)
// that opens a pop-up window hosting any widget the caller gives it, below
// the field or, with setShowInTop, above it.
class REELKIT_EXPORT RDropDownList : public RWidget
{
    Q_OBJECT

public:
    explicit RDropDownList(QWidget* parent = nullptr);

    // Keeps the text trimmed and shows it elided to the label's width.
    void setText(const QString& text);
    QString getText() const;
    // Images scaled into their labels; a path that loads nothing is logged.
    void setIcon(const QString& path);
    // An empty path hides the arrow.
    void setLastIcon(const QString& path);
    // Replaces the list's style sheet: the colour (with its alpha) and the
    // corner radius, labels and edits inside it left transparent.
    void setBackgroundColor(const QColor& color, int radius);
    // The widget the pop-up hosts; null is ignored. The panel takes the
    // widget's current size as its fixed size, so size the widget first (an
    // unsized child is 100 x 30, an unsized window 640 x 480). A later call
    // takes the previous widget out of the panel and hides it; it stays the
    // panel's child.
    void setDropDownPanel(QWidget* widget);
    void setShowInTop(bool top);
    // Stored only: the list has no actions.
    void setActionCheckable(bool checkable);
    void hidePopup();

signals:
    // After every left press that found a panel, whether it opened or
    // closed it. A press on the list while its panel is open usually reaches
    // only the panel (Qt closes a pop-up on a click outside it and eats that
    // click), so in practice it comes on opening presses.
    void signalPopup();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showElided();

    bool m_actionCheckable = true;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_arrowLabel = nullptr;
    bool m_showInTop = false;
    QString m_text;
    QPointer<QWidget> m_content;
    RDropDownListPopPanel* m_popPanel = nullptr;
};
