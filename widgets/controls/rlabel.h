#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QFont>
#include <QLabel>

// The kit's label: reports left clicks, carries a text colour (as its own
// style sheet) and a custom font, and can elide its text to its width.
//
// A label made with RLabel(QWidget*) is transparent for mouse events, so
// clicks on it reach its parent and it emits nothing; one made with a text
// takes presses itself and never passes them on.
class REELKIT_EXPORT RLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RLabel(const QString& text, QWidget* parent = nullptr);
    explicit RLabel(QWidget* parent = nullptr);

    // Stores the colour and sets the sheet "color: #rrggbb;" (alpha dropped).
    // This replaces any other style sheet on the label.
    void setTextColor(const QColor& color);
    QColor textColor() const;

    void setCustomFont(const QFont& font);
    QFont customFont() const;

    // When the text is wider than 0.92 of the label's width, it is replaced
    // by its elided form for that width and the full text becomes the tool
    // tip. The full text is not kept: eliding again works on the elided text.
    void setElidedText(Qt::TextElideMode mode);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_textColor = Qt::black;
    QFont m_customFont;
};
