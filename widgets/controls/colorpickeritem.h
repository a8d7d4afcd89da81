#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QFrame>
#include <QString>

// One swatch of a ColorPickerPopup: a small framed square of its colour,
// named by its tool tip. A press or a move over it takes the keyboard
// focus (a black outline); a release marks it selected (a gray outline) and
// emits selected().
class REELKIT_EXPORT ColorPickerItem : public QFrame
{
    Q_OBJECT

public:
    ColorPickerItem(const QColor& color, const QString& text, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QString text() const { return m_text; }
    bool isSelected() const { return m_selected; }
    // Marks or unmarks the swatch; the caller repaints.
    void setSelected(bool selected) { m_selected = selected; }

signals:
    // Declared for hosts that connect it; the library does not emit it.
    void clicked();
    void selected();

public slots:
    // Stores both (the text is also the tool tip) and repaints.
    void setColor(QColor color, QString text);
    void setColor(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_text;
    bool m_selected = false;
};
